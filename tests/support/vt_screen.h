#pragma once
// A terminal of the xterm kind, as far as full-screen programs use one: cursor moves, erasing
// (in the current background), scroll regions, inserted and deleted lines, attributes, the 256
// colours and the line-drawing set, with xterm's pending wrap at the last column. It reads
// bytes as the terminal would and holds the cells they leave, so that tests can check what a
// writer draws and the benchmarks can count what successive screens differ by.

#include <string>
#include <string_view>
#include <vector>

namespace tabry::test {

// The glyph a VT100's line-drawing set shows for a letter, as UTF-8 (any other character shows
// as itself).
std::string LineDrawingGlyph(char letter);

struct VtCell {
    static constexpr int DefaultColour = -1;
    std::string glyph = " ";  // UTF-8; line-drawing letters as the glyphs they draw
    int fg = DefaultColour;
    int bg = DefaultColour;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const VtCell&) const = default;
    // The same to the eye: a blank's foreground, bold and blinking do not show.
    bool LooksLike(const VtCell& other) const;
};

class VtScreen {
  public:
    VtScreen(int rows, int columns);

    void Feed(std::string_view bytes);
    // Writing the last column wraps at once, as on a terminal without xenl.
    void WrapAtOnce(bool eager) { eagerWrap_ = eager; }

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // 0-based.
    const VtCell& At(int row, int col) const;
    int CursorRow() const { return row_; }
    int CursorCol() const { return col_; }
    bool CursorVisible() const { return cursorVisible_; }
    // Sequences it did not understand (and so ignored), as read.
    const std::vector<std::string>& Unknown() const { return unknown_; }

  private:
    void Put(std::string glyph);
    void Control(char c);
    void Escape(char c, char intermediate);
    void Csi(std::string_view params, char final);
    void LineFeed();
    void ReverseLineFeed();
    void ScrollUp(int top, int bottom, int count);
    void ScrollDown(int top, int bottom, int count);
    void Erase(int row, int from, int to);
    VtCell Blank() const;
    void Sgr(std::string_view params);

    int rows_;
    int columns_;
    std::vector<VtCell> cells_;
    int row_ = 0;
    int col_ = 0;
    bool wrapPending_ = false;
    bool eagerWrap_ = false;
    bool autoWrap_ = true;
    int top_ = 0;
    int bottom_;
    VtCell pen_;
    bool g0LineDrawing_ = false;
    bool g1LineDrawing_ = false;
    bool shiftOut_ = false;
    bool cursorVisible_ = true;
    int savedRow_ = 0;
    int savedCol_ = 0;
    std::string pending_;  // an unfinished sequence or UTF-8 character
    std::vector<std::string> unknown_;
};

}  // namespace tabry::test
