#pragma once
// libseccomp, loaded before the first decoding child is made rather than with the program: the
// runs that decode no archive never load it. The child finds it loaded (its confinement maps no
// new code, and a child of a process with threads must not load libraries).

#include <seccomp.h>

namespace tabry {

// The soname of Debian's libseccomp2.
inline constexpr const char* SeccompSoname = "libseccomp.so.2";

struct SeccompLibrary {
    decltype(&seccomp_init) init = nullptr;
    decltype(&seccomp_rule_add_array) ruleAddArray = nullptr;
    decltype(&seccomp_load) load = nullptr;
    decltype(&seccomp_release) release = nullptr;
};

// The library, loaded at the first call and kept loaded; null when it cannot be loaded (no
// decode then runs: a child that cannot be confined does not decode). A call once made
// returns at once without a lock, so a child may call it too.
const SeccompLibrary* LoadSeccomp();

}  // namespace tabry
