#include "disk/decode_sandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "disk/seccomp_library.h"
#include "platform/unique_fd.h"

// AddressSanitizer's runtime makes calls of its own in the child (its allocator's mappings and
// the report of a fault).
#if defined(__SANITIZE_ADDRESS__)
#define TABRY_DECODE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TABRY_DECODE_ASAN 1
#endif
#endif

namespace tabry {

namespace {

// The calls the decode makes, libdsk's and the C library's under it: reading the private copy
// and the image's mapping, the heap, libdsk's look for a configuration file (its home
// directory), the end, and abort's own steps should the C library find the heap broken.
constexpr int DecodeCalls[] = {
    SCMP_SYS(read),           SCMP_SYS(write),         SCMP_SYS(pread64),
    SCMP_SYS(lseek),          SCMP_SYS(close),         SCMP_SYS(fstat),
    SCMP_SYS(newfstatat),     SCMP_SYS(stat),          SCMP_SYS(lstat),
    SCMP_SYS(fcntl),          SCMP_SYS(ftruncate),     SCMP_SYS(brk),
    SCMP_SYS(munmap),         SCMP_SYS(mremap),        SCMP_SYS(madvise),
    SCMP_SYS(getuid),         SCMP_SYS(getpid),        SCMP_SYS(gettid),
    SCMP_SYS(getrandom),      SCMP_SYS(clock_gettime), SCMP_SYS(rt_sigaction),
    SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn),  SCMP_SYS(exit),
    SCMP_SYS(exit_group),
};
// With a scratch directory: libdsk removes the files it unpacked there.
constexpr int ScratchCalls[] = {SCMP_SYS(unlink), SCMP_SYS(unlinkat)};
#ifdef TABRY_DECODE_ASAN
constexpr int SanitizerCalls[] = {SCMP_SYS(sigaltstack), SCMP_SYS(futex), SCMP_SYS(sched_yield)};
#endif
// Valgrind's own calls, as it runs the child.
constexpr int ValgrindCalls[] = {SCMP_SYS(futex),    SCMP_SYS(rt_sigtimedwait), SCMP_SYS(statx),
                                 SCMP_SYS(readlink), SCMP_SYS(prlimit64),       SCMP_SYS(writev)};
// Calls allowed only as long as they send a signal to the child itself (abort's).
constexpr int SelfSignalCalls[] = {SCMP_SYS(kill), SCMP_SYS(tkill), SCMP_SYS(tgkill)};
constexpr unsigned SignalTargetArg = 0;
// Calls that map memory, allowed unless they make it executable: but under valgrind, whose
// translations of the program's code are mapped executable as it runs (valgrind's core is
// preloaded into the program it runs).
constexpr int MappingCalls[] = {SCMP_SYS(mmap), SCMP_SYS(mprotect)};
constexpr std::string_view ValgrindPreload = "/vgpreload_core-";
constexpr unsigned MappingProtectionArg = 2;
// What makes an open more than a read.
constexpr std::uint64_t WritingOpenFlags = O_ACCMODE | O_CREAT | O_TRUNC;
constexpr unsigned OpenFlagsArg = 2;

// The file rights of each Landlock version that this program knows, every one of them denied
// but for the scratch directory's.
constexpr std::uint64_t FirstAbiRights = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
constexpr std::uint64_t ScratchRights =
    LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_REG |
    LANDLOCK_ACCESS_FS_REMOVE_FILE;

struct FilterReleaser {
    void operator()(void* filter) const { LoadSeccomp()->release(filter); }
};
using Filter = std::unique_ptr<void, FilterReleaser>;

// A rule that lets `call` pass whatever its arguments.
bool Allow(void* filter, int call) {
    return LoadSeccomp()->ruleAddArray(filter, SCMP_ACT_ALLOW, call, 0, nullptr) == 0;
}

bool UnderValgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr &&
           std::string_view(preload).find(ValgrindPreload) != std::string_view::npos;
}

// Valgrind does not run the child's Landlock calls (nor would its own reads of the program's
// files pass): under it files are not confined.
int LandlockAbi() {
    if (UnderValgrind()) return 0;
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : static_cast<int>(abi);
}

std::uint64_t HandledRights(int abi) {
    return abi >= 2 ? FirstAbiRights | LANDLOCK_ACCESS_FS_REFER : FirstAbiRights;
}

// Landlock over every file the process has not opened yet, but those in `scratch`; true
// where the kernel lacks it.
bool ConfineFiles(const std::string& scratch) {
    const int abi = LandlockAbi();
    if (abi == 0) return true;
    landlock_ruleset_attr ruleset{};
    ruleset.handled_access_fs = HandledRights(abi);
    const UniqueFd rules(
        static_cast<int>(::syscall(SYS_landlock_create_ruleset, &ruleset, sizeof ruleset, 0)));
    if (!rules.Valid()) return false;
    if (!scratch.empty()) {
        const UniqueFd dir(::open(scratch.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!dir.Valid()) return false;
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = ScratchRights;
        beneath.parent_fd = dir.Get();
        if (::syscall(SYS_landlock_add_rule, rules.Get(), LANDLOCK_RULE_PATH_BENEATH, &beneath,
                      0) != 0)
            return false;
    }
    return ::syscall(SYS_landlock_restrict_self, rules.Get(), 0) == 0;
}

template <std::size_t N>
bool AllowAll(void* filter, const int (&calls)[N]) {
    for (const int call : calls) {
        if (!Allow(filter, call)) return false;
    }
    return true;
}

// An argument test: the argument equals `value`, or its `mask` bits are clear.
scmp_arg_cmp ArgEquals(unsigned arg, scmp_datum_t value) {
    return {arg, SCMP_CMP_EQ, value, 0};
}
scmp_arg_cmp ArgLacks(unsigned arg, scmp_datum_t mask) {
    return {arg, SCMP_CMP_MASKED_EQ, mask, 0};
}

bool AllowWhen(void* filter, int call, const scmp_arg_cmp& test) {
    return LoadSeccomp()->ruleAddArray(filter, SCMP_ACT_ALLOW, call, 1, &test) == 0;
}

bool AllowBounded(void* filter, bool scratch) {
    const auto self = static_cast<scmp_datum_t>(::getpid());
    for (const int call : SelfSignalCalls) {
        if (!AllowWhen(filter, call, ArgEquals(SignalTargetArg, self))) return false;
    }
    const bool executable = UnderValgrind();
    for (const int call : MappingCalls) {
        const bool added = executable
                               ? Allow(filter, call)
                               : AllowWhen(filter, call, ArgLacks(MappingProtectionArg, PROT_EXEC));
        if (!added) return false;
    }
    if (scratch) return Allow(filter, SCMP_SYS(openat));
    return AllowWhen(filter, SCMP_SYS(openat), ArgLacks(OpenFlagsArg, WritingOpenFlags));
}

// The filter: what the decode calls passes, anything else fails with EPERM.
bool ConfineCalls(bool scratch) {
    const SeccompLibrary* seccomp = LoadSeccomp();
    if (seccomp == nullptr) return false;
    const Filter filter(seccomp->init(SCMP_ACT_ERRNO(EPERM)));
    if (!filter) return false;
    if (!AllowAll(filter.get(), DecodeCalls) || !AllowBounded(filter.get(), scratch)) return false;
    if (scratch && !AllowAll(filter.get(), ScratchCalls)) return false;
#ifdef TABRY_DECODE_ASAN
    if (!AllowAll(filter.get(), SanitizerCalls)) return false;
#endif
    if (UnderValgrind() && !AllowAll(filter.get(), ValgrindCalls)) return false;
    return seccomp->load(filter.get()) == 0;
}

}  // namespace

bool ConfineDecoder(const std::string& scratch) {
    // Loaded before the files are confined, which would keep the library out.
    if (LoadSeccomp() == nullptr) return false;
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return ConfineFiles(scratch) && ConfineCalls(!scratch.empty());
}

bool FileConfinementAvailable() {
    return LandlockAbi() > 0;
}

}  // namespace tabry
