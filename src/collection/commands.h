#pragma once
// The subcommands of tabry-catalogue, each over an open store. Listings go to `out`; progress
// and problems to `err`. Each returns the exit status: 0 all done, 1 a source skipped, changed
// or unknown (or a DAT or disk not found).

#include <cstdio>
#include <string>
#include <vector>

#include "collection/store.h"

namespace tabry::collection {

inline constexpr int AllDone = 0;
inline constexpr int SomeFailed = 1;
inline constexpr int UsageError = 2;

struct Streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// `readers`: how many sources are read at once (0: one per core).
int AddCommand(Store& store, const std::vector<std::string>& sources, const Streams& io,
               unsigned readers = 0);
int DisksCommand(Store& store, bool json, const Streams& io);
int FindCommand(Store& store, const std::string& pattern, bool json, const Streams& io);
int DuplicatesCommand(Store& store, bool json, const Streams& io);
// The disks with damage, the most bad sectors first, each with the files it lost.
int HealthCommand(Store& store, bool json, const Streams& io);
int VerifyCommand(Store& store, const std::vector<std::string>& sources, const Streams& io);
int MatchCommand(Store& store, const std::vector<std::string>& dats, const Streams& io);
int ExportCommand(Store& store, const std::string& format, const std::vector<std::string>& disks,
                  const Streams& io);

// The time now, UTC, as "2027-01-01T23:45:00Z".
[[nodiscard]] std::string NowUtc();
// A shell pattern as the store's search takes it: folded to lower case, "[!" as "[^".
[[nodiscard]] std::string FoldPattern(const std::string& pattern);

}  // namespace tabry::collection
