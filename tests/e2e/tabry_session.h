#pragma once
// The built tabry in a real terminal: a detached tmux session of exactly 80 x 25, started in a
// fresh directory that holds a WIDELOGO.TXT, with the printer port going to a file there.
// Keys go in with send-keys; the pane comes back with capture-pane, colours included. Each
// session has a tmux server of its own (its socket lives in the session's directory), so any
// number of sessions run side by side.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pane_capture.h"

namespace tabry::e2e {

// A text expected at a screen place (row and column from 1, text in UTF-8).
struct ScreenText {
    int row;
    int col;
    std::string text;
};

// 47 logo items, one a line.
std::string StandardLogo();

// How a session starts the program.
struct SessionOptions {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;              // "NAME=value", added to the program's own
    std::optional<std::string> logo = StandardLogo();  // nothing: no WIDELOGO.TXT
    std::string term = "tmux-256color";
    std::optional<std::string> printer;  // TABRY_LPT1; nothing: a file in the session's directory
    int rows = 25;                       // the pane's height at the start
    std::string binary = TABRY_BINARY;   // the program run
};

class TabrySession {
  public:
    // Whether tmux is there to run sessions at all.
    static bool Available();

    explicit TabrySession(SessionOptions options = {});
    ~TabrySession();
    TabrySession(const TabrySession&) = delete;
    TabrySession& operator=(const TabrySession&) = delete;

    // Keys by tmux's names ("F10", "Enter", "Escape", "M-c", "C-Left").
    void Keys(const std::vector<std::string>& keys) const;
    // Characters typed as they are.
    void Type(const std::string& text) const;
    void Resize(int columns, int rows) const;
    // Sends a signal to the tabry process itself.
    void Signal(int signal) const;

    // Bytes typed into the pane that the program has not read yet.
    int KeysWaiting() const;
    // The title the pane's terminal holds (what a title-setting sequence would change).
    std::string PaneTitle() const;
    bool Ended() const;

    PaneCapture Capture() const;
    // The text of the pane and of what scrolled off it, no colours.
    std::string History() const;
    // Captures until `done` holds for the pane; false when it never did within the time limit.
    bool WaitUntil(const std::function<bool(const PaneCapture&)>& done) const;
    bool WaitUntil(const std::function<bool(const PaneCapture&)>& done,
                   std::chrono::seconds limit) const;
    // F10, and any key the closing screen asks for; then as WaitForExit.
    std::optional<int> QuitWithF10() const;
    // The exit status once the program has ended (as the shell reports it: 128 + n for a
    // signal); nothing when it did not end within the time limit.
    std::optional<int> WaitForExit() const;
    // What `stty -a` said in the pane right after the program ended.
    std::string SttyAfterExit() const;
    bool AlternateScreen() const;
    std::string PrinterBytes() const;
    const std::filesystem::path& Directory() const { return directory_; }

  private:
    std::vector<std::string> Tmux(std::vector<std::string> arguments) const;
    std::string Query(const std::string& format) const;
    std::string PaneCommand(const SessionOptions& options) const;

    std::filesystem::path directory_;
    std::string socket_;
};

// Whether every text stands at its place on the pane.
bool StandsOnPane(const PaneCapture& pane, const std::vector<ScreenText>& texts);

// Waits until every text stands at its place; when one never does, the failure names it and
// shows its row as the pane has it.
::testing::AssertionResult ShowsTexts(const TabrySession& session,
                                      const std::vector<ScreenText>& texts);

// The base of every test that runs the program in tmux: skipped where tmux is missing.
class TerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TabrySession::Available()) GTEST_SKIP() << "tmux is not installed";
    }
};

}  // namespace tabry::e2e
