#pragma once
// A TCP port of 127.0.0.1 that nothing listens on now: for a server a test starts, or for a
// peer that is never there.

namespace tabry::test {

// 0 when none could be found.
int UnusedLoopbackPort();

}  // namespace tabry::test
