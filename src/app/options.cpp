/*
 * Reads the option string by position: printer or rules letter, size digit, drive, sort letter and
 * type digit follow the slash in that order. A short string stops early and leaves the later
 * settings as they were. For example, "/R7BU3" sets the rule characters, turns sound off with size
 * 2, presets drive B, turns sorting and stacking off and presets type 3.
 */
#include "app/options.h"

#include <cctype>
#include <string>

#include "escp/printer_model.h"
#include "foundation/context.h"

namespace tabry {

namespace {

// A digit where one is expected; anything else, or nothing, counts as 0.
int DigitAt(std::string_view tail, std::size_t pos) {
    // Positions count from 1, so one past the end gives 0 instead of reading outside the text.
    if (pos < 1 || pos > tail.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(tail[pos - 1]);
    return std::isdigit(c) ? c - '0' : 0;
}

char CharAt(std::string_view tail, std::size_t pos) {
    if (pos < 1 || pos > tail.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(tail[pos - 1])));
}

void ApplyPrinterOrRules(char c, ProgramState& s) {
    if (const PrinterFamily* family = FamilyOfLetter(c)) s.settings.printerModel = family->model;
    if (c == 'R') {
        s.settings.horizontalRule = '-';
        s.settings.verticalRule = '|';
    }
}

void ApplySizeDigit(int d, ProgramState& s) {
    if (d >= 5) {
        // One digit carries two choices: 7 means no sound and size 2, while 2 is the same size
        // with sound left alone.
        s.settings.soundPrompts = false;
        d -= 5;
    }
    s.presets.presetSize = LabelSizeOf(d);  // 0 to 4
}

void ApplySortLetter(char c, ProgramState& s) {
    if (c == 'U' || c == 'X') s.settings.sortFiles = false;
    if (c == 'U' || c == 'Z') s.settings.stackFiles = false;
}

}  // namespace

void ApplyOptions(std::string_view tail, ProgramState& s) {
    const std::size_t slash = tail.find('/');
    const std::size_t p = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t length = tail.size();

    ApplyPrinterOrRules(CharAt(tail, p + 1), s);
    if (length == 2) return;
    ApplySizeDigit(DigitAt(tail, p + 2), s);
    if (length == 3) return;
    s.presets.presetDrive = p + 3 <= length ? std::string(1, tail[p + 2]) : std::string();
    if (length == 4) return;
    ApplySortLetter(CharAt(tail, p + 4), s);
    if (length == 5) return;
    const int type = DigitAt(tail, p + 5);
    // Digits 8 and 9 count as 7.
    s.presets.presetLabelType = LabelTypeOf(type > 7 ? 7 : type);
}

void ReadCommandLine(Context& ctx) {
    ApplyOptions(ctx.platform.system.CommandTail(), ctx.state);
}

}  // namespace tabry
