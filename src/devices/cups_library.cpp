#include "devices/cups_library.h"

#include <dlfcn.h>

namespace tabry {

namespace {

constexpr const char* CupsLibraryName = "libcups.so.2";

template <typename Function>
bool Bind(void* library, const char* name, Function& to) {
    to = reinterpret_cast<Function>(dlsym(library, name));
    return to != nullptr;
}

bool BindAll(void* library, CupsLibrary& c) {
    return Bind(library, "cupsServer", c.server) && Bind(library, "ippPort", c.port) &&
           Bind(library, "cupsEncryption", c.encryption) &&
           Bind(library, "httpConnect2", c.connect) &&
           Bind(library, "httpSetTimeout", c.setTimeout) && Bind(library, "httpClose", c.close) &&
           Bind(library, "cupsGetNamedDest", c.getNamedDest) &&
           Bind(library, "cupsFreeDests", c.freeDests) &&
           Bind(library, "cupsGetOption", c.getOption) &&
           Bind(library, "cupsCopyDestInfo", c.copyDestInfo) &&
           Bind(library, "cupsFreeDestInfo", c.freeDestInfo) &&
           Bind(library, "cupsCreateDestJob", c.createDestJob) &&
           Bind(library, "cupsStartDestDocument", c.startDestDocument) &&
           Bind(library, "cupsWriteRequestData", c.writeRequestData) &&
           Bind(library, "cupsFinishDestDocument", c.finishDestDocument) &&
           Bind(library, "cupsCancelDestJob", c.cancelDestJob) &&
           Bind(library, "cupsLastErrorString", c.lastErrorString);
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
    static const CupsLibrary* const cups = []() -> const CupsLibrary* {
        void* library = dlopen(CupsLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return nullptr;
        static CupsLibrary c;
        return BindAll(library, c) ? &c : nullptr;
    }();
    return cups;
}

}  // namespace tabry
