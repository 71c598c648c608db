#pragma once
// Libraries loaded when first wanted rather than with the program (a run that never needs one
// never loads it, and a machine without it still runs all else), their functions bound by name.

#include <dlfcn.h>

namespace tabry {

// Loads the library `soname` with its symbols resolved at once and kept to itself; null when
// it cannot be loaded (dlerror() then says why). It stays loaded for the rest of the run.
[[nodiscard]] inline void* LoadLibrary(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

// Points `to` at the function or variable `name` of `library`; false when it has none.
template <typename Pointer>
[[nodiscard]] bool BindSymbol(void* library, const char* name, Pointer& to) {
    to = reinterpret_cast<Pointer>(dlsym(library, name));
    return to != nullptr;
}

}  // namespace tabry
