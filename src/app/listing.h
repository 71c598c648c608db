#pragma once
// tabry --list: one JSON object a line on standard output for every source that can be read
// (listing_writer.h tells what it holds).

#include "app/listing_writer.h"

namespace tabry {

struct CommandLine;
struct ReadChoices;

// The exit status: 0 when every source was listed, 1 when one was skipped or the output could
// not be written.
[[nodiscard]] int RunListing(const CommandLine& line);

// What a listing reads of a disk: the names in the walk's order, no label lines; the notes
// whole, as the core reads them.
ReadChoices ListingReadChoices();

}  // namespace tabry
