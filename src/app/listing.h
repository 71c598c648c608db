#pragma once
// tabry --list: one JSON object a line on standard output for every source that can be read
// (listing_writer.h tells what it holds).

#include "app/listing_writer.h"

namespace tabry {

struct CommandLine;
struct Context;

// The exit status: 0 when every source was listed, 1 when one was skipped or the output could
// not be written.
[[nodiscard]] int RunListing(const CommandLine& line);

// The state a listing scans with: no sorting (the walk's order is listed), and note lines
// kept whole rather than cut to a label's width.
void SettleForListing(Context& ctx);

}  // namespace tabry
