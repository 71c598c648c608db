#pragma once
// The bytes the terminal is sent, put together from its terminfo strings by the program
// itself rather than by ncurses' refresh. The writer knows where the terminal's cursor is and
// which attributes and colours are set from one update to the next, so a change costs only the
// bytes it needs: nothing is reset at the end of an update only to be set again by the next
// one, and an update goes out in one write.
//
// Rows and columns count from 0 here, as in the terminal's own strings.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal_cell.h"

namespace tabry {

// What the writer uses of the terminal's description (terminfo names). A string the terminal
// lacks is empty; padding ("$<5>") is left out, since only a real-time writer could honour it.
// The current terminal's string of terminfo name `name`, padding left out; empty when it has
// none.
std::string TerminfoString(const char* name);

struct TerminalStrings {
    // The cursor: anywhere, home, on its row, on its column, one or more steps right or left,
    // to the start of its row.
    std::string cup, home, hpa, vpa, cuf, cuf1, cub, cub1, cr;
    // Erasing characters, to the end of the line, and the whole screen (cursor home).
    std::string ech, el, clear;
    // Attributes and colours.
    std::string sgr0, sgr, bold, blink, rev, smacs, rmacs, setaf, setab, op;
    // Cursor visibility and shape.
    std::string civis, cnorm, cvvis;
    // The scroll region, and scrolling it down (reverse) or up one line or several.
    std::string csr, ri, rin, ind, indn;
    // Automatic margins off and on.
    std::string rmam, smam;
    bool am = false;    // writing the last column wraps
    bool xenl = false;  // ... only when the next character comes
    bool bce = false;   // erased cells take the current background
    bool msgr = false;  // the cursor may move while attributes are on
    // Attributes that cannot go with colours, in ncurses' bits (no_color_video).
    int ncv = 0;
    // What the terminal's line-drawing set shows for each VT100 letter the program uses,
    // written in that set ('q' a horizontal line ...); 0 where the terminal has none in ASCII.
    std::array<char, 128> acs{};

    // The current terminal's (ncurses' description, after newterm).
    static TerminalStrings Current();
};

enum class CursorMode { Hidden, Normal, Insert };

class TerminalOutput {
  public:
    // `colours`: whether colours are shown at all (the terminal's own colours are restored
    // with op).
    TerminalOutput(TerminalStrings strings, bool colours);

    const TerminalStrings& Strings() const { return s_; }

    // The terminal's size: the screen shows in its top left corner.
    void SetSize(int lineCount, int columnCount);
    int Lines() const { return lines_; }
    int Columns() const { return columns_; }

    // Something else wrote to the terminal: the next move is absolute and the next look is set
    // from scratch.
    void Forget();

    // The cursor: where the terminal has it, when known.
    bool CursorKnown() const { return row_ >= 0 && col_ >= 0; }
    int Row() const { return row_; }
    int Col() const { return col_; }
    // Bytes of the shortest way there.
    std::size_t MoveCost(int row, int col) const;
    void MoveTo(int row, int col);

    // Attributes and colours of what is written next.
    const Look& CurrentLook() const { return look_; }
    bool CurrentAcs() const { return acs_; }
    bool LookKnown() const { return lookKnown_; }
    void SetLook(const Look& look, bool acs = false);

    // One cell's bytes (UTF-8, or one byte in the line-drawing set) at the cursor, which moves
    // one cell right. The bottom right cell of the terminal is written without scrolling it.
    void Put(std::string_view cell);

    // Whether erasing in `look` shows as blanks in it: the background is the terminal's own or
    // it erases in the current one, and no reverse video (bold and blinking do not show on a
    // blank).
    bool CanErase(const Look& look) const;
    bool HasEraseChars() const { return !s_.ech.empty(); }
    bool HasClearLine() const { return !s_.el.empty(); }
    std::size_t EraseCharsCost(int count) const;
    std::size_t ClearLineCost() const { return s_.el.size(); }
    // Erases `count` cells from the cursor, which stays.
    void EraseChars(int count);
    // Erases from the cursor to the end of the line, which stays.
    void ClearLine();
    // Erases the whole terminal in the current look; the cursor goes home.
    void ClearScreen();

    // Scrolling the lines top..bottom (inclusive) `count` lines down (count > 0) or up; the
    // lines coming in are erased and the cursor is left unknown.
    bool CanScroll() const;
    void Scroll(int top, int bottom, int count);
    // What the lines coming in by a scroll show.
    Look ErasedLook() const;

    void SetCursorMode(CursorMode mode);
    // The cursor is known to be in `mode` (set by someone else).
    void AssumeCursorMode(CursorMode mode) { cursorMode_ = static_cast<int>(mode); }
    // Attributes and colours back to the terminal's own.
    void Normal();

    // What is pending and where the terminal stands, to try a way of writing and go back on it.
    struct Checkpoint {
        std::size_t size = 0;
        int row = -1;
        int col = -1;
        Look look;
        bool acs = false;
        bool lookKnown = false;
        int cursorMode = -1;
    };
    Checkpoint Mark() const {
        return {out_.size(), row_, col_, look_, acs_, lookKnown_, cursorMode_};
    }
    void Rewind(const Checkpoint& mark);

    std::size_t PendingSize() const { return out_.size(); }
    const std::string& Pending() const { return out_; }
    std::string Take();
    // Writes what is pending in one write (more only when the terminal takes less at once).
    void Flush(int fd);

  private:
    // A terminfo string with parameters filled in, padding left out.
    std::string Expand(const std::string& cap, int p1, int p2 = 0) const;
    // Expansions with one small parameter, kept once made.
    const std::string& Cached(std::vector<std::string>& cache, const std::string& cap, int p) const;
    const std::string& Setaf(int colour) const { return Cached(setaf_, s_.setaf, colour); }
    const std::string& Setab(int colour) const { return Cached(setab_, s_.setab, colour); }
    // The shortest way to (row, col) with the cursor where it is known to be.
    std::string MoveString(int row, int col) const;
    // The bytes that give `look` from the current one, and what the terminal then has.
    void AppendLook(std::string& out, const Look& look, bool acs) const;
    std::string Attributes(const Look& look, bool acs) const;
    // sgr for the attributes of `look` (and the line-drawing set), kept once made.
    const std::string& Sgr(const Look& look, bool acs) const;
    Look Masked(const Look& look) const;
    void Append(std::string_view bytes) { out_.append(bytes); }

    TerminalStrings s_;
    bool colours_;
    int lines_ = 25;
    int columns_ = 80;
    int row_ = -1;
    int col_ = -1;
    Look look_;
    bool acs_ = false;
    bool lookKnown_ = false;
    int cursorMode_ = -1;
    std::string out_;
    mutable std::vector<std::string> setaf_, setab_, hpa_, vpa_, cuf_, cub_, ech_;
    mutable std::array<std::string, 16> sgr_{};
    mutable std::array<bool, 16> sgrMade_{};
};

}  // namespace tabry
