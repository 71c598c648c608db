#pragma once
// What every screen is handed: the screen model, the keys (waiting keys and the function keys
// that act among them), the display's colour mode and the sound switch, the help page of the
// step under way, and the screen context that the function-key actions put back. The program
// owns one; screens see nothing else of it.

#include <deque>

#include "foundation/events.h"
#include "foundation/program_state.h"
#include "platform/key.h"
#include "platform/platform.h"
#include "platform/screen_model.h"

namespace tabry {

// The page F1 shows: the title's, the notes' (after the title, and for the notes) or the
// printing page. None is the start value, shown as the title's page.
enum class HelpPage { None = 0, Title = 1, LibraryCode = 2, Notes = 3, Printing = 4 };

// Where and how an entry field (or a menu) is shown: the cell of its first character, its
// width in cells and its colours.
struct EntryField {
    int row = 1;
    int col = 1;
    int width = 1;
    Colours colours{7, 0};

    // Screen column of the field's cell p (1-based); p = width + 1 is the cell past the end.
    int Column(int p) const { return col + p - 1; }
};

// The colours and the place of the field open (or of the step's writing place), which the
// function-key actions select again after they drew.
struct ScreenContext {
    int currentFg = 0;
    int currentBg = 0;
    int inputRow = 1;
    int inputCol = 1;
};

class Ui {
  public:
    Ui(Screen& shown, const Platform& platform, const Settings& settings)
        : screen(shown),
          display(platform.display),
          keyboard(platform.keyboard),
          clock(platform.clock),
          speaker(platform.speaker),
          settings_(settings) {}
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    Screen& screen;
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;

    // Keys taken from the keyboard and not yet read; function keys never stay here.
    std::deque<Key> pendingKeys;
    FunctionKeys functionKeys;
    // Counts the function-key actions run, so a waiting screen can tell that one ran.
    unsigned actionsServed = 0;
    HelpPage helpPage = HelpPage::None;

    // Every screen chooses its colours by this.
    bool Monochrome() const { return settings_.displayMode == DisplayMode::Mono; }
    bool SoundPrompts() const { return settings_.soundPrompts; }
    // Shows the screen model on the display.
    void Present() { display.Present(screen); }

    const ScreenContext& Kept() const { return context_; }
    // An entry field opens: its place and colours become the screen context.
    void KeepField(const EntryField& field) {
        KeepColours(field.colours);
        KeepPlace(field.row, field.col);
    }
    void KeepColours(Colours colours) {
        context_.currentFg = colours.fg;
        context_.currentBg = colours.bg;
    }
    void KeepPlace(int row, int col) {
        context_.inputRow = row;
        context_.inputCol = col;
    }
    Colours KeptColours() const { return {context_.currentFg, context_.currentBg}; }
    // Selects the kept colours and puts the cursor on the kept place: what an action does
    // after it drew.
    void RestoreContext() {
        screen.SelectColours(KeptColours());
        screen.Locate(context_.inputRow, context_.inputCol);
    }

  private:
    const Settings& settings_;
    ScreenContext context_;
};

}  // namespace tabry
