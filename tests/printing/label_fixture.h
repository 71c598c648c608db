#pragma once
// A program context ready to print: the worked-example disk (FX, 3.5 x 1.5 label, logo + notes
// + files, 3 directories, 42 files) built directly, on the test platform.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/settings_keys.h"
#include "dialogs/print_escape.h"
#include "foundation/context.h"
#include "foundation/printer_tables.h"
#include "printing/print_job.h"
#include "support/test_platform.h"

// The vertical rule between file-name columns, byte 179.
#define BAR "\xB3"

namespace tabry::test {

inline void DoNothing(Context&) {}

class LabelFixture : public ::testing::Test {
  protected:
    LabelFixture() {
        LoadTables(ctx_.tables);
        ArmFunctionKeys(ctx_);
        ctx_.functionKeys.Arm(FunctionKey::F1, [&] { DoNothing(ctx_); });
        for (int k = 1; k <= LogoLineTotal; ++k) ctx_.logoLines[k] = "LOGO " + std::to_string(k);
        DiskCatalogue& c = ctx_.catalogue;
        c.dirCount = 3;
        c.fileCount = 42;
        c.totalBytes = 362496;
        c.freeBytes = 120832;
        c.noteLines[1] = "Backups of March";
        c.noteLines[2] = "Keep dry";
        c.noteLines[3] = "Third note";
        c.noteLines[4] = "Fourth note";
        c.fileLines[1] = "AUTOEXEC.BAT" BAR "CONFIG.SYS";
        c.fileLines[2] = "LETTER.TXT";
        c.fileLines[3] = "README.DOC";
        // The title, the library code and the master answer: the title line is composed from
        // them as each label prints.
        ctx_.state.label.labelTitle = "WORK DISK";
        ctx_.state.label.libraryCode = "LIB001";
        ctx_.state.print.masterLabel = true;
        ctx_.state.print.labelsRequested = 1;
        ChooseLabel(PrinterModel::Fx, 2, 1);
    }

    // What the type step derives from the menu choices.
    void ChooseLabel(PrinterModel model, int size, int type) {
        ProgramState& s = ctx_.state;
        s.settings.printerModel = model;
        s.menu.labelSize = LabelSizeOf(size);
        s.menu.labelType = LabelTypeOf(type);
        s.menu.labelWidth = LabelWidthOf(s.menu.labelSize);
        s.menu.pageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.labelSize));
        s.menu.tableRow = TableRowOf(model, s.menu.labelSize);
        s.menu.logoSpan = Capacity(ctx_.tables.logoTable, s.menu.tableRow, s.menu.labelType);
        s.menu.noteLineCount = Capacity(ctx_.tables.noteTable, s.menu.tableRow, s.menu.labelType);
        s.menu.fileRowCount = Capacity(ctx_.tables.fileRowTable, s.menu.tableRow, s.menu.labelType);
    }

    // Numbered file lines "LINE 1" ... for a long file list.
    void FillFileLines(int files) {
        ctx_.catalogue.fileCount = files;
        for (int k = 1; k <= FileLineCount; ++k)
            ctx_.catalogue.fileLines[k] = "LINE " + std::to_string(k);
    }

    // Makes the next key group arrive while the printer receives `text`.
    void ReleaseKeysWhenPrinted(std::string text) {
        tp_.printer.onWrite = [this, text, released = false]() mutable {
            if (released || tp_.printer.bytes.find(text) == std::string::npos) return;
            released = true;
            tp_.keyboard.ReleaseNext();
        };
    }

    // The printer bytes cut at every CR LF (the line end itself dropped).
    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        std::string_view rest = tp_.printer.bytes;
        for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
             rest.remove_prefix(end + 2)) {
            lines.emplace_back(rest.substr(0, end));
        }
        if (!rest.empty()) lines.emplace_back(rest);
        return lines;
    }

    TestPlatform tp_;
    Context ctx_{tp_.platform};
};

inline std::string Rule(int width) {
    return std::string(static_cast<std::size_t>(width), '\xC4');
}

inline bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace tabry::test
