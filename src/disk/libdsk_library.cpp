#include "disk/libdsk_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace tabry {

namespace {

template <typename Function>
bool Bind(void* library, const char* name, Function& to) {
    to = reinterpret_cast<Function>(dlsym(library, name));
    return to != nullptr;
}

bool BindAll(void* library, LibdskLibrary& l) {
    return Bind(library, "dsk_open", l.open) && Bind(library, "dsk_close", l.close) &&
           Bind(library, "dsk_set_retry", l.setRetry) && Bind(library, "dsk_pread", l.pread) &&
           Bind(library, "dsk_getgeom", l.getGeometry) &&
           Bind(library, "dg_stdformat", l.standardFormat) &&
           Bind(library, "dsk_reportfunc_set", l.setReport);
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
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        loaded.load.problem = Problem(soname, dlerror());
    } else if (!BindAll(handle, loaded.functions)) {
        loaded.load.problem = Problem(soname, dlerror());
        dlclose(handle);
    } else {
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
