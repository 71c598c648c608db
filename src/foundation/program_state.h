#pragma once
// ProgramState: the program-wide record of settings, menu choices, derived layout values, label
// content, print counters and the screen context. Every field starts at its start value; a
// restart drops the whole record and builds a new one.

#include <array>
#include <cstdint>
#include <string>

#include "escp/printer_model.h"

namespace tabry {

enum class EntryResult { Forward = 0, Back = 1, Escape = 2 };

enum class DisplayMode { Cga, Ega, Mono };

// The three print colours (bytes 0..6 for the select-colour code), sent to LQ printers only.
struct PrintColours {
    std::uint8_t Logo = 0;  // also the header lines
    std::uint8_t Title = 0;
    std::uint8_t Rest = 0;  // notes, separator, file rows and the date on the title line
};

struct ProgramState {
    // Settings.
    bool SoundPrompts = false;
    bool PrintDate = true;
    bool SortFiles = true;
    bool StackFiles = true;
    tabry::DisplayMode DisplayMode = tabry::DisplayMode::Cga;
    tabry::PrinterModel PrinterModel = tabry::PrinterModel::Fx;
    char HorizontalRule = '\xC4';
    char VerticalRule = '\xB3';
    tabry::PrintColours PrintColours;

    // One-shot presets from the command line.
    int PresetSize = 0;
    std::string PresetDrive;
    int PresetLabelType = 0;

    // Menu choices and the layout values derived from them.
    int LabelSize = 0;
    int DriveChoice = 0;
    int LabelType = 0;
    int LabelWidth = 66;
    std::uint8_t PageLength = 12;
    int TableRow = 0;
    int LogoSpan = 0;
    int NoteLineCount = 0;
    int FileRowCount = 0;
    int MaxFiles = 0;

    // Label content.
    std::string CapacitySummary;
    std::string VolumeLabel;
    std::string LabelTitle;
    std::string LibraryCode;
    std::string DefaultLibraryCode;
    std::string SavedTitle;
    int TitleMarked = 1;
    int HelpPage = 0;
    int DriveMenuEscaped = 0;

    // Print counters and the continuation-label choice.
    double LabelsRequested = 0;
    int LabelsPrinted = 0;
    bool ContinuationLabels = false;

    // Screen context of the current input field, restored by the function-key actions.
    int CurrentFg = 0;
    int CurrentBg = 0;
    int InputRow = 1;
    int InputCol = 1;
};

}  // namespace tabry
