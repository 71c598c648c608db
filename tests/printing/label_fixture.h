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
        LoadTables(ctx.tables);
        ArmFunctionKeys(ctx);
        ctx.functionKeys.Arm(FunctionKey::F1, [&] { DoNothing(ctx); });
        for (int k = 1; k <= LogoLineTotal; ++k) ctx.logoLines[k] = "LOGO " + std::to_string(k);
        DiskCatalogue& c = ctx.catalogue;
        c.DirCount = 3;
        c.FileCount = 42;
        c.TotalBytes = 362496;
        c.FreeBytes = 120832;
        c.NoteLines[1] = "Backups of March";
        c.NoteLines[2] = "Keep dry";
        c.NoteLines[3] = "Third note";
        c.NoteLines[4] = "Fourth note";
        c.FileLines[1] = "AUTOEXEC.BAT" BAR "CONFIG.SYS";
        c.FileLines[2] = "LETTER.TXT";
        c.FileLines[3] = "README.DOC";
        // The title, the library code and the master answer: the title line is composed from
        // them as each label prints.
        ctx.state.label.LabelTitle = "WORK DISK";
        ctx.state.label.LibraryCode = "LIB001";
        ctx.state.print.MasterLabel = true;
        ctx.state.print.LabelsRequested = 1;
        ChooseLabel(PrinterModel::Fx, 2, 1);
    }

    // What the type step derives from the menu choices.
    void ChooseLabel(PrinterModel model, int size, int type) {
        ProgramState& s = ctx.state;
        s.settings.PrinterModel = model;
        s.menu.LabelSize = LabelSizeOf(size);
        s.menu.LabelType = LabelTypeOf(type);
        s.menu.LabelWidth = LabelWidthOf(s.menu.LabelSize);
        s.menu.PageLength = static_cast<std::uint8_t>(PageLengthOf(s.menu.LabelSize));
        s.menu.TableRow = TableRowOf(model, s.menu.LabelSize);
        s.menu.LogoSpan = Capacity(ctx.tables.LogoTable, s.menu.TableRow, s.menu.LabelType);
        s.menu.NoteLineCount = Capacity(ctx.tables.NoteTable, s.menu.TableRow, s.menu.LabelType);
        s.menu.FileRowCount = Capacity(ctx.tables.FileRowTable, s.menu.TableRow, s.menu.LabelType);
    }

    // Numbered file lines "LINE 1" ... for a long file list.
    void FillFileLines(int files) {
        ctx.catalogue.FileCount = files;
        for (int k = 1; k <= FileLineCount; ++k)
            ctx.catalogue.FileLines[k] = "LINE " + std::to_string(k);
    }

    // Makes the next key group arrive while the printer receives `text`.
    void ReleaseKeysWhenPrinted(std::string text) {
        tp.printer.onWrite = [this, text, released = false]() mutable {
            if (released || tp.printer.bytes.find(text) == std::string::npos) return;
            released = true;
            tp.keyboard.ReleaseNext();
        };
    }

    // The printer bytes cut at every CR LF (the line end itself dropped).
    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        std::string_view rest = tp.printer.bytes;
        for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;
             rest.remove_prefix(end + 2)) {
            lines.emplace_back(rest.substr(0, end));
        }
        if (!rest.empty()) lines.emplace_back(rest);
        return lines;
    }

    TestPlatform tp;
    Context ctx{tp.platform};
};

inline std::string Rule(int width) {
    return std::string(static_cast<std::size_t>(width), '\xC4');
}

inline bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace tabry::test
