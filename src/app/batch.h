#pragma once
// tabry --batch: labels for every source in turn, printed without a terminal. The run sends
// what the full-screen program sends for the same answers: its start-up and size set-up once,
// then for each disk the readiness codes and the labels (the title from the volume label or the
// source's name, the library code from the notes file, the notes as read, no master label), and
// the reset of its exit at the end.

namespace tabry {

struct CommandLine;

// The exit status: 0 when every source was labelled, 1 when a source was skipped or the
// printer failed, 2 when the printer output would be written into a source.
[[nodiscard]] int RunBatch(const CommandLine& line);

}  // namespace tabry
