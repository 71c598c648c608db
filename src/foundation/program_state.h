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
    std::uint8_t Logo = 0;  // also the header lines
    std::uint8_t Title = 0;
    std::uint8_t Rest = 0;  // notes, separator, file rows and the date on the title line
};

// Written by the command line, the settings keys (F3 to F7) and the special setups.
struct Settings {
    bool SoundPrompts = false;
    bool PrintDate = true;
    bool SortFiles = true;
    bool StackFiles = true;
    tabry::DisplayMode DisplayMode = tabry::DisplayMode::Cga;
    tabry::PrinterModel PrinterModel = tabry::DefaultFamily().model;
    char HorizontalRule = '\xC4';
    char VerticalRule = '\xB3';
    tabry::PrintColours PrintColours;
};

// One-shot choices from the command line: each menu uses its preset once, then clears it.
struct Presets {
    tabry::LabelSize PresetSize = tabry::LabelSize::None;
    std::string PresetDrive;
    tabry::LabelType PresetLabelType = tabry::LabelType::None;
};

// Written by the selection menus, with the layout values the main loop derives from them.
struct MenuChoices {
    tabry::LabelSize LabelSize = tabry::LabelSize::None;
    tabry::DriveChoice DriveChoice = tabry::DriveChoice::None;
    tabry::LabelType LabelType = tabry::LabelType::None;
    int LabelWidth = 66;
    std::uint8_t PageLength = 12;
    int TableRow = 0;
    int LogoSpan = 0;
    int NoteLineCount = 0;
    int FileRowCount = 0;
    int MaxFiles = 0;
    int DriveMenuEscaped = 0;
};

// What the label says: written by the main loop and the title dialog. LabelTitle is the title
// as typed (or as the disk names it); the printed title line is composed from it at print time.
struct LabelContent {
    std::string CapacitySummary;
    std::string VolumeLabel;
    std::string LabelTitle;
    std::string LibraryCode;
    std::string DefaultLibraryCode;
};

// Written by the label-count dialog and the print run.
struct PrintCounters {
    double LabelsRequested = 0;
    int LabelsPrinted = 0;
    bool ContinuationLabels = false;
    // The master question's answer: the first label of a run is marked " M ", else " * ".
    bool MasterLabel = false;
};

struct ProgramState {
    Settings settings;
    Presets presets;
    MenuChoices menu;
    LabelContent label;
    PrintCounters print;
};

}  // namespace tabry
