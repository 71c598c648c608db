#pragma once
// The program's screens as a user goes through them: each step waits until its screen stands
// ready for input, then types what the user would. A step fails, naming the text it waited
// for, when its screen never appears.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/expected_labels.h"
#include "e2e/tabry_session.h"

namespace tabry::e2e {

// Texts each screen shows once it waits for its first key.
inline const ScreenText SizeMenuReady = {12, 15, "║ 5.0 x 1.5  Label ║"};
inline const ScreenText DriveMenuReady = {12, 33, "║ Special Setups      ║"};
inline const ScreenText TypeMenuReady = {14, 45, "║      View  Files      ║"};
inline const ScreenText TitleFieldReady = {10, 15, "What is the new TITLE ? "};
inline const ScreenText NotesReady = {4, 22, "  What NOTES do you want on the Label?  "};
inline const ScreenText CountReady = {10, 17, "How many labels do you want to print? (1-99)"};
inline const ScreenText ReadyPrompt = {18, 25, "    Hit ANY KEY to continue   "};
inline const ScreenText ClosingReady = {16, 17,
                                        "Would you like to print more Labels for this disk ? "};
inline const ScreenText ClosingScreenReady = {23, 27, " PRESS any key to go to DOS "};

// A pass from the size menu to the closing questions.
struct LabelFlow {
    int size = 2;                         // 0: preset, no menu
    int drive = 1;                        // drive menu item; 0: preset
    int type = 1;                         // 0: preset
    std::optional<std::string> newTitle;  // typed over the volume label
    std::optional<std::string> code;      // library code typed; nothing: no library reference
    bool keepDefaultCode = false;         // answer Y and keep the code the field offers
    std::vector<std::string> notes;       // typed over note lines 1, 2, ...; others kept
    int noteLines = 0;                    // lines the notes dialog offers
    int count = 1;
    bool master = false;
    std::optional<bool> fileLabels;  // the answer, when the question comes
    bool dateOff = false;            // F6 before the label count
};

class Steps {
  public:
    explicit Steps(const TabrySession& session) : t_(session) {}

    ::testing::AssertionResult Await(const std::vector<ScreenText>& texts) const {
        return ShowsTexts(t_, texts);
    }

    ::testing::AssertionResult ChooseSize(int size) const;
    ::testing::AssertionResult ChooseDrive(int item) const;  // 1 A, 2 B, 3 information, 4 setups
    ::testing::AssertionResult ChooseType(int type) const;
    // Special Setups, entered from the drive menu; colours only for an LQ printer (a colour
    // below 0 leaves its picker with Esc).
    ::testing::AssertionResult SpecialSetups(bool extendedGraphics,
                                             const std::optional<InkColours>& colours) const;
    ::testing::AssertionResult Title(const std::optional<std::string>& newTitle) const;
    ::testing::AssertionResult Library(const std::optional<std::string>& code,
                                       bool keepDefault) const;
    ::testing::AssertionResult Notes(int lines, const std::vector<std::string>& typed) const;
    ::testing::AssertionResult Count(int count, bool master,
                                     const std::optional<bool>& fileLabels) const;
    ::testing::AssertionResult GoAhead() const;  // the readiness prompt answered with a key

    // From the size menu to the closing questions, after the run.
    ::testing::AssertionResult ToClosingQuestions(const LabelFlow& flow) const;
    // From the size menu through the readiness prompt: the run is under way.
    ::testing::AssertionResult ToRun(const LabelFlow& flow) const;
    // From the size menu to the notes dialog, on the disk in drive A: the volume label kept as
    // title, no library code.
    ::testing::AssertionResult ToNotes(int size, int type) const;
    // From the title dialog to the readiness prompt.
    ::testing::AssertionResult ToReadiness(const LabelFlow& flow) const;
    // N to both closing questions, any key on the closing screen; the exit status.
    std::optional<int> LeaveThroughClosingQuestions() const;

  private:
    ::testing::AssertionResult Answer(const ScreenText& question, const std::string& key) const;
    const TabrySession& t_;
};

// Keys by tmux's names, `name` n times.
std::vector<std::string> Repeat(const std::string& name, int n);

}  // namespace tabry::e2e
