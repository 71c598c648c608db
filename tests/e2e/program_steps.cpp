/*
 * Drives the program's dialogs from a terminal session, one method for each dialog and longer
 * paths built from them. A step waits for its screen before it sends keys, so that keys do not
 * reach a dialog that is not there yet; if the screen does not come, the step returns that failure
 * and the path stops there. ToRun chains the menus, ToReadiness and GoAhead, and
 * ToClosingQuestions then waits for the end of the run. The steps keep no state of their own, so
 * they must be called in the order in which the program shows its dialogs.
 */
#include "e2e/program_steps.h"

namespace tabry::e2e {

namespace {

// Field widths in cells. Title and Library compare the typed text with them to decide whether
// Enter is still needed.
constexpr std::size_t TitleWidth = 18;
constexpr std::size_t CodeWidth = 6;

// Row, column and text of each question; the text must match what the program draws.
const ScreenText GraphicsQuestion = {6, 16, "Does your printer do the extended graphics?"};
const ScreenText ConfirmColours = {16, 16, "Are the colors shown what you want?"};
const ScreenText TitleQuestion = {12, 15, "Is this the TITLE you want to use? (Y/N)"};
const ScreenText LibraryQuestion = {14, 15, "Do you want a library reference on the label?"};
const ScreenText CodeField = {16, 15, "Use what 6 Alphanumeric characters ? "};
const ScreenText CodeQuestion = {18, 15, "Is this the CODE you want to use? (Y/N)"};
const ScreenText MasterQuestion = {12, 17, "Is one label for the original Master Disk? (Y/N)"};
const ScreenText FileLabelsQuestion = {14, 17, "Do you want file labels for"};
const ScreenText DifferentDiskQuestion = {18, 17,
                                          "Would you like to print Labels for a different disk ?"};
const ScreenText DateOff = {24, 65, "Date Off"};

// A colour question and the picker beside it: the question at `row`, the picker's frame from
// the row above.
struct ColourPicker {
    ScreenText question;
    // How many times Down is pressed from the first item; a negative number leaves the picker with
    // Escape.
    int colour;
};

std::string YesNo(bool yes) {
    return yes ? "y" : "n";
}

}  // namespace

// A negative n gives an empty list; cast to size_t without the max, it would ask for a huge one.
std::vector<std::string> Repeat(const std::string& name, int n) {
    return std::vector<std::string>(static_cast<std::size_t>(std::max(n, 0)), name);
}

::testing::AssertionResult Steps::Answer(const ScreenText& question, const std::string& key) const {
    // The key is not typed when the question is missing, so the failure is reported at this step
    // and not at a later one.
    if (auto shown = Await({question}); !shown) return shown;
    t_.Type(key);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::ChooseSize(int size) const {
    if (auto shown = Await({SizeMenuReady}); !shown) return shown << " (size menu)";
    // Items count from 1 and the steps start from the first: size 3 sends Down, Down, Enter, and
    // size 1 only Enter.
    auto keys = Repeat("Down", size - 1);
    keys.push_back("Enter");
    t_.Keys(keys);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::ChooseDrive(int item) const {
    if (auto shown = Await({DriveMenuReady}); !shown) return shown << " (drive menu)";
    auto keys = Repeat("Down", item - 1);
    keys.push_back("Enter");
    t_.Keys(keys);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::ChooseType(int type) const {
    if (auto shown = Await({TypeMenuReady}); !shown) return shown << " (type menu)";
    auto keys = Repeat("Down", type - 1);
    keys.push_back("Enter");
    t_.Keys(keys);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::SpecialSetups(bool extendedGraphics,
                                                const std::optional<InkColours>& colours) const {
    // The special setups are reached through the fourth item of the drive menu.
    if (auto chosen = ChooseDrive(4); !chosen) return chosen;
    if (auto shown = Answer(GraphicsQuestion, YesNo(extendedGraphics)); !shown) return shown;
    // Without colours the step ends here and expects no picker.
    if (!colours) return ::testing::AssertionSuccess();
    const ColourPicker pickers[] = {
        {{8, 16, "What color print for the logo?"}, colours->logo},
        {{10, 16, "What color print for the title?"}, colours->title},
        {{12, 16, "What color print for the rest?"}, colours->rest},
    };
    for (const ColourPicker& p : pickers) {
        // The logo question at row 8 has its frame at row 7, so Black is awaited at row 8 and
        // Green at row 14. Waiting for both the first and the last item makes sure that the whole
        // picker is drawn before keys go to it.
        const int frameRow = p.question.row - 1;
        const ScreenText firstItem = {frameRow + 1, 58, "<═║  Black  ║"};
        const ScreenText lastItem = {frameRow + 7, 60, "║  Green  ║"};
        if (auto shown = Await({p.question, firstItem, lastItem}); !shown) return shown;
        if (p.colour < 0) {
            t_.Keys({"Escape"});
            continue;
        }
        // Colours count from 0, unlike the menu items: 0 sends only Enter and takes Black, 2 sends
        // Down twice first.
        auto keys = Repeat("Down", p.colour);
        keys.push_back("Enter");
        t_.Keys(keys);
    }
    return Answer(ConfirmColours, "y");
}

::testing::AssertionResult Steps::Title(const std::optional<std::string>& newTitle) const {
    if (auto shown = Await({TitleFieldReady}); !shown) return shown << " (title dialog)";
    // Without a new title the one in the field is accepted with Enter alone.
    if (newTitle) {
        t_.Keys({"M-c"});
        t_.Type(*newTitle);
    }
    // Typing into the field's last cell ends the entry by itself.
    if (!newTitle || CellCount(*newTitle) < static_cast<int>(TitleWidth)) t_.Keys({"Enter"});
    return Answer(TitleQuestion, "y");
}

::testing::AssertionResult Steps::Library(const std::optional<std::string>& code,
                                          bool keepDefault) const {
    // Three cases: a code is typed over the default, no code with keepDefault accepts the default,
    // and neither answers "n", after which no code is asked for. A given code wins whatever
    // keepDefault says.
    if (!code && !keepDefault) return Answer(LibraryQuestion, "n");
    if (auto shown = Answer(LibraryQuestion, "y"); !shown) return shown;
    if (auto shown = Await({CodeField}); !shown) return shown;
    if (code) {
        t_.Keys({"M-c"});
        t_.Type(*code);
    }
    // As for the title: a code of 6 characters ends the entry itself, and an Enter after it would
    // go to the next question. A shorter one such as "AB1" needs the Enter.
    if (!code || CellCount(*code) < static_cast<int>(CodeWidth)) t_.Keys({"Enter"});
    return Answer(CodeQuestion, "y");
}

::testing::AssertionResult Steps::Notes(int lines, const std::vector<std::string>& typed) const {
    // With no note lines the dialog is not expected, so waiting for it would fail.
    if (lines == 0) return ::testing::AssertionSuccess();
    if (auto shown = Await({NotesReady}); !shown) return shown << " (notes dialog)";
    for (int k = 0; k < lines; ++k) {
        // Lines beyond the typed texts get only Enter, and texts beyond `lines` are ignored: 3
        // lines with 2 texts type two notes and pass over the third.
        if (k < static_cast<int>(typed.size())) {
            t_.Keys({"M-c"});
            t_.Type(typed[static_cast<std::size_t>(k)]);
        }
        t_.Keys({"Enter"});
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::Count(int count, bool master,
                                        const std::optional<bool>& fileLabels) const {
    if (auto shown = Await({CountReady}); !shown) return shown << " (label count)";
    t_.Type(std::to_string(count));
    // Two digits fill the field and end the entry: 5 is sent as "5" and Enter, 12 as "12" alone.
    if (count < 10) t_.Keys({"Enter"});
    if (auto shown = Answer(MasterQuestion, YesNo(master)); !shown) return shown;
    // An empty fileLabels means that the question is not expected, which differs from false, the
    // answer "n".
    if (fileLabels) return Answer(FileLabelsQuestion, YesNo(*fileLabels));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::GoAhead() const {
    if (auto shown = Await({ReadyPrompt}); !shown) return shown << " (readiness prompt)";
    t_.Keys({"Space"});
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Steps::ToNotes(int size, int type) const {
    // Takes the first drive item, keeps the default title and declines the library reference; it
    // stops with the notes dialog open and nothing typed there.
    if (auto done = ChooseSize(size); !done) return done;
    if (auto done = ChooseDrive(1); !done) return done;
    if (auto done = ChooseType(type); !done) return done;
    if (auto done = Title(std::nullopt); !done) return done;
    if (auto done = Library(std::nullopt, false); !done) return done;
    return Await({NotesReady});
}

::testing::AssertionResult Steps::ToReadiness(const LabelFlow& flow) const {
    if (auto done = Title(flow.newTitle); !done) return done;
    if (auto done = Library(flow.code, flow.keepDefaultCode); !done) return done;
    if (auto done = Notes(flow.noteLines, flow.notes); !done) return done;
    // F6 is pressed while the count is being asked for, and the change is awaited before the count
    // is typed. Count then waits for the same field again.
    if (flow.dateOff) {
        if (auto shown = Await({CountReady}); !shown) return shown;
        t_.Keys({"F6"});
        if (auto shown = Await({DateOff}); !shown) return shown;
    }
    if (auto done = Count(flow.count, flow.master, flow.fileLabels); !done) return done;
    // Stops at the prompt without answering it, so that a test can look at the screen or change
    // something before GoAhead.
    return Await({ReadyPrompt});
}

::testing::AssertionResult Steps::ToClosingQuestions(const LabelFlow& flow) const {
    // Returns once the first closing question shows, still unanswered;
    // LeaveThroughClosingQuestions can go on from there.
    if (auto done = ToRun(flow); !done) return done;
    return Await({ClosingReady});
}

::testing::AssertionResult Steps::ToRun(const LabelFlow& flow) const {
    // Zero for size, drive or type skips that menu, for a flow that starts with the program
    // already past it.
    if (flow.size > 0) {
        if (auto done = ChooseSize(flow.size); !done) return done;
    }
    if (flow.drive > 0) {
        if (auto done = ChooseDrive(flow.drive); !done) return done;
    }
    if (flow.type > 0) {
        if (auto done = ChooseType(flow.type); !done) return done;
    }
    if (auto done = ToReadiness(flow); !done) return done;
    return GoAhead();
}

// Gives the program's exit status; nullopt means that one of the closing screens did not come, and
// the reason is dropped.
std::optional<int> Steps::LeaveThroughClosingQuestions() const {
    if (!Answer(ClosingReady, "n")) return std::nullopt;
    if (!Answer(DifferentDiskQuestion, "n")) return std::nullopt;
    if (!Await({ClosingScreenReady})) return std::nullopt;
    // The closing screen waits for a key, so the program is awaited only after this Enter.
    t_.Keys({"Enter"});
    return t_.WaitForExit();
}

}  // namespace tabry::e2e
