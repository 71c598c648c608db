/*
 * Binds four libseccomp functions at run time and hands out one table of them, or null if the
 * library or one of the functions is not found.
 */
#include "disk/seccomp_library.h"

#include <optional>

#include "platform/loaded_library.h"

namespace tabry {

namespace {

std::optional<SeccompLibrary> Load() {
    void* handle = LoadLibrary(SeccompSoname);
    if (handle == nullptr) return std::nullopt;
    SeccompLibrary l;
    if (!BindSymbol(handle, "seccomp_init", l.init) ||
        !BindSymbol(handle, "seccomp_rule_add_array", l.ruleAddArray) ||
        !BindSymbol(handle, "seccomp_load", l.load) ||
        !BindSymbol(handle, "seccomp_release", l.release)) {
        dlclose(handle);
        return std::nullopt;
    }
    return l;
}

}  // namespace

const SeccompLibrary* LoadSeccomp() {
    // A failure is kept too: later calls return null without another try.
    static const std::optional<SeccompLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace tabry
