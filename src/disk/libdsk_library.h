#pragma once
// libdsk, loaded at the first archive decode rather than with the program: a run over raw
// images, folders and flux images (and `tabry --version`) never loads it, and a machine
// without it reads every disk but the archives. It is loaded in the program's process before
// the decoding child is made, since the child's confinement maps no new code; the child finds
// it loaded.

#include <string>

// libdsk's header uses size_t without including its definition.
#include <libdsk.h>
#include <cstddef>

namespace tabry {

// The soname of Debian's libdsk4.
inline constexpr const char* LibdskSoname = "libdsk.so.4";

struct LibdskLibrary {
    decltype(&dsk_open) open = nullptr;
    decltype(&dsk_close) close = nullptr;
    decltype(&dsk_set_retry) setRetry = nullptr;
    decltype(&dsk_pread) pread = nullptr;
    decltype(&dsk_getgeom) getGeometry = nullptr;
    decltype(&dg_stdformat) standardFormat = nullptr;
    decltype(&dsk_reportfunc_set) setReport = nullptr;
};

struct LibdskLoad {
    const LibdskLibrary* library = nullptr;  // null when it cannot be loaded
    std::string problem;                     // then why, for the user
};

// The library of `soname`, loaded once for each name and kept loaded.
const LibdskLoad& LoadLibdsk(const char* soname = LibdskSoname);

}  // namespace tabry
