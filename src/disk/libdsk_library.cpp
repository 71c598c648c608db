/*
 * Opens libdsk at run time and hands out a table of its functions. LoadLibdsk keeps one entry for
 * each soname under a lock; the first request for a name opens the library and binds its symbols,
 * and later requests get the same outcome, a failure included, without another try.
 */
#include "disk/libdsk_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

#include "platform/loaded_library.h"

namespace tabry {

namespace {

bool BindAll(void* library, LibdskLibrary& l) {
    return BindSymbol(library, "dsk_open", l.open) && BindSymbol(library, "dsk_close", l.close) &&
           BindSymbol(library, "dsk_set_retry", l.setRetry) &&
           BindSymbol(library, "dsk_pread", l.pread) &&
           BindSymbol(library, "dsk_getgeom", l.getGeometry) &&
           BindSymbol(library, "dg_stdformat", l.standardFormat) &&
           BindSymbol(library, "dsk_reportfunc_set", l.setReport);
}

std::string Problem(const char* soname, const char* error) {
    return "archive images are read with libdsk, which cannot be loaded (" +
           std::string(error != nullptr ? error : soname) +
           "); Debian's package libdsk4 provides it";
}

// A library's functions and the outcome of its load, kept for the whole run.
struct Loaded {
    LibdskLibrary functions;
    LibdskLoad load;
};

void Load(const char* soname, Loaded& loaded) {
    void* handle = LoadLibrary(soname);
    if (handle == nullptr) {
        loaded.load.problem = Problem(soname, dlerror());
    } else if (!BindAll(handle, loaded.functions)) {
        // The message is built before the handle is closed, since dlclose may replace the error
        // that dlerror reports.
        loaded.load.problem = Problem(soname, dlerror());
        dlclose(handle);
    } else {
        // Points into the map's own node, which stays in place when other names are added, so
        // callers can hold on to it.
        loaded.load.library = &loaded.functions;
    }
}

}  // namespace

const LibdskLoad& LoadLibdsk(const char* soname) {
    static std::mutex mutex;
    static std::map<std::string, Loaded> loads;
    const std::lock_guard lock(mutex);
    auto [at, added] = loads.try_emplace(soname);
    if (added) Load(soname, at->second);
    return at->second.load;
}

}  // namespace tabry
