#pragma once
// A program (given one argument, in a locale) on a pseudo-terminal of 80 x 25, every byte it sends
// to the terminal counted. The program marks the end of each of its steps with a line on file
// descriptor 3; the test reads the step's bytes and lets the program go on by typing a key.

#include <optional>
#include <string>
#include <string_view>

#include "support/pty_program.h"

namespace tabry::e2e {

struct PtyStep {
    std::string name;
    std::string bytes;  // what the terminal received during the step
};

class PtySession {
  public:
    PtySession(const std::string& program, const std::string& mode, const std::string& term,
               const std::string& locale = "C.UTF-8");

    // The next step the program marks; nothing once it has ended.
    std::optional<PtyStep> NextStep();
    void Type(std::string_view bytes) { program_.Type(bytes); }
    // What the terminal received after the last step; waits for the program to end.
    std::string Rest();

  private:
    test::PtyProgram program_;
};

}  // namespace tabry::e2e
