#pragma once
// The program's terminal: taken at construction, given back at destruction (and by the restore
// handlers on any other way out). ncurses reads the terminal's description, sets its modes and
// reads the keys; what is drawn goes out through the program's own writer (TerminalOutput),
// never through ncurses' refresh. The terminal decides the colour depth and keeps the program
// on screen across size changes and stops: while it is smaller than the 80 x 25 screen a
// notice stands in for it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <termios.h>

#include "platform/ega_colours.h"
#include "terminal/terminal_output.h"

struct screen;  // the ncurses session (SCREEN)

namespace tabry {

// Thrown out of the display or the keyboard when F10 is pressed while the size notice stands:
// the exit sequence needs the whole screen, so the program ends at once (status 0), the
// terminal given back as the platform goes.
struct QuitAtSizeNotice {};

// The size notice for a terminal of `rows` x `cols`: the size it has, the size it needs and how
// to get it, in lines of at most `width` characters, words kept whole (a word longer than the
// width has a line of its own).
std::vector<std::string> SizeNoticeLines(int width, int rows, int cols);

class Terminal {
  public:
    // Throws std::runtime_error when standard input and output are not a usable terminal.
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    colour::ColourDepth Depth() const { return depth_; }
    // Whether the locale's character set is UTF-8: otherwise only ASCII and the terminal's
    // line-drawing set are shown.
    bool Utf8() const { return utf8_; }
    bool BigEnough() const;
    // The writer of everything the terminal shows.
    TerminalOutput& Output() { return *output_; }
    // Sends what the writer holds.
    void Flush();

    // Shows the size notice until the terminal is at least 80 x 25; keys typed meanwhile are
    // dropped, since the screen they would act on cannot be seen, but F10 throws
    // QuitAtSizeNotice.
    void WaitUntilBigEnough();
    // After the terminal changed size: waits while it is too small, then redraws the screen.
    void Resized();
    // After a stop, once the program goes on: the screen is drawn anew (the terminal shows
    // nothing of it). Does nothing when there was no stop.
    void CheckResumed();
    // After a wait without limit came back empty: when the terminal has gone (hung up, input
    // closed) the program ends as on a hang-up, rather than reading nothing for ever.
    void CheckStillThere() const;
    // What redraws the whole screen from what was last presented.
    void OnRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }

  private:
    void ShowSizeNotice();
    void AskToGrow();
    // ncurses is never to refresh a window of its own: its windows are marked as drawn.
    static void KeepNcursesQuiet();

    ::screen* session_ = nullptr;
    std::unique_ptr<TerminalOutput> output_;
    termios shellModes_{};
    colour::ColourDepth depth_ = colour::ColourDepth::Mono;
    bool utf8_ = true;
    std::function<void()> redraw_;
};

}  // namespace tabry
