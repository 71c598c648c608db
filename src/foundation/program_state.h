#pragma once
// ProgramState: the program-wide record, in parts by who writes them. Every field starts at its
// start value; a restart drops the whole record and builds a new one.

#include <cstdint>
#include <string>

#include "escp/printer_model.h"
#include "foundation/menu_choices.h"

namespace tabry {

enum class EntryResult { Forward = 0, Back = 1, Escape = 2 };

enum class DisplayMode { Cga, Ega, Mono };

// The three print colours (bytes 0..6 for the select-colour code), sent to LQ printers only.
struct PrintColours {
    std::uint8_t logo = 0;  // also the header lines
    std::uint8_t title = 0;
    std::uint8_t rest = 0;  // notes, separator, file rows and the date on the title line
};

// Written by the command line, the settings keys (F3 to F7) and the special setups.
struct Settings {
    bool soundPrompts = false;
    bool printDate = true;
    bool sortFiles = true;
    bool stackFiles = true;
    tabry::DisplayMode displayMode = tabry::DisplayMode::Cga;
    tabry::PrinterModel printerModel = tabry::DefaultFamily().model;
    char horizontalRule = '\xC4';
    char verticalRule = '\xB3';
    tabry::PrintColours printColours;
};

// One-shot choices from the command line: each menu uses its preset once, then clears it.
struct Presets {
    tabry::LabelSize presetSize = tabry::LabelSize::None;
    std::string presetDrive;
    tabry::LabelType presetLabelType = tabry::LabelType::None;
};

// Written by the selection menus, with the layout values the main loop derives from them.
struct MenuChoices {
    tabry::LabelSize labelSize = tabry::LabelSize::None;
    tabry::DriveChoice driveChoice = tabry::DriveChoice::None;
    tabry::LabelType labelType = tabry::LabelType::None;
    int labelWidth = 66;
    std::uint8_t pageLength = 12;
    int tableRow = 0;
    int logoSpan = 0;
    int noteLineCount = 0;
    int fileRowCount = 0;
    int maxFiles = 0;
    int driveMenuEscaped = 0;
};

// What the label says: written by the main loop and the title dialog. LabelTitle is the title
// as typed (or as the disk names it); the printed title line is composed from it at print time.
struct LabelContent {
    std::string capacitySummary;
    std::string volumeLabel;
    std::string labelTitle;
    std::string libraryCode;
    std::string defaultLibraryCode;
};

// Written by the label-count dialog and the print run.
struct PrintCounters {
    double labelsRequested = 0;
    int labelsPrinted = 0;
    bool continuationLabels = false;
    // The master question's answer: the first label of a run is marked " M ", else " * ".
    bool masterLabel = false;
};

struct ProgramState {
    Settings settings;
    Presets presets;
    MenuChoices menu;
    LabelContent label;
    PrintCounters print;
};

}  // namespace tabry
