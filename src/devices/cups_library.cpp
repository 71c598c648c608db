/*
 * Fills a table of function pointers from the spooler library on the first call and hands that
 * same outcome, the table or null, to every later caller.
 */
#include "devices/cups_library.h"

#include "platform/loaded_library.h"

namespace tabry {

namespace {

constexpr const char* CupsLibraryName = "libcups.so.2";

// The && chain stops at the first symbol that fails to bind and leaves the later pointers null, so
// a table is usable only when this returns true.
bool BindAll(void* library, CupsLibrary& c) {
    return BindSymbol(library, "cupsServer", c.server) && BindSymbol(library, "ippPort", c.port) &&
           BindSymbol(library, "cupsEncryption", c.encryption) &&
           BindSymbol(library, "httpConnect2", c.connect) &&
           BindSymbol(library, "httpSetTimeout", c.setTimeout) &&
           BindSymbol(library, "httpClose", c.close) &&
           BindSymbol(library, "cupsGetNamedDest", c.getNamedDest) &&
           BindSymbol(library, "cupsFreeDests", c.freeDests) &&
           BindSymbol(library, "cupsGetOption", c.getOption) &&
           BindSymbol(library, "cupsCopyDestInfo", c.copyDestInfo) &&
           BindSymbol(library, "cupsFreeDestInfo", c.freeDestInfo) &&
           BindSymbol(library, "cupsCreateDestJob", c.createDestJob) &&
           BindSymbol(library, "cupsStartDestDocument", c.startDestDocument) &&
           BindSymbol(library, "cupsWriteRequestData", c.writeRequestData) &&
           BindSymbol(library, "cupsFinishDestDocument", c.finishDestDocument) &&
           BindSymbol(library, "cupsCancelDestJob", c.cancelDestJob) &&
           BindSymbol(library, "cupsLastErrorString", c.lastErrorString);
}

}  // namespace

const CupsLibrary* LoadCupsLibrary() {
    // A function-local static is initialised once even when threads race here, and a null result
    // sticks too: a failed load is not tried again.
    static const CupsLibrary* const cups = []() -> const CupsLibrary* {
        void* library = LoadLibrary(CupsLibraryName);
        if (library == nullptr) return nullptr;
        static CupsLibrary c;
        return BindAll(library, c) ? &c : nullptr;
    }();
    return cups;
}

}  // namespace tabry
