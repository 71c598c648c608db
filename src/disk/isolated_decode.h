#pragma once
// Decodes an archive image in a child process, so that a fault or a runaway in libdsk ends only
// the child. The child has a time limit, a memory limit and no core dump; its standard streams
// go to /dev/null and it leaves the terminal's process group, so it can neither write to the
// terminal nor take its signals; libdsk's temporary files (it makes them to unpack an image
// packed whole) go to a private directory that is removed, with whatever is left in it, once
// the child has ended, and for any other image there is nowhere they could go. Before libdsk
// sees a byte the child holds nothing but its own copy of the archive, the image file and its
// end mark, and is confined to the calls and files the decode needs (decode_sandbox.h). The
// parent reads nothing from the child but the finished sector image it leaves in a file in
// memory, checked before use.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/sector_image.h"

namespace tabry {

// A build with AddressSanitizer decodes several times slower: its limits grow with it, so that
// a busy machine does not make a slow decode an unreadable disk.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int DecodeSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int DecodeSlowdown = 4;
#else
inline constexpr int DecodeSlowdown = 1;
#endif
#else
inline constexpr int DecodeSlowdown = 1;
#endif

struct DecodeLimits {
    std::chrono::milliseconds wall{5000 * DecodeSlowdown};
    std::uint32_t cpuSeconds = 5 * DecodeSlowdown;
    std::uint64_t memoryBytes = std::uint64_t{512} << 20;  // heap on top of what the child has
};

class ArchiveCopy;
class ArchiveDecoder;
struct ArchiveFormat;

// The disk that `decoder` decodes from the archive read from `fd` as `format` (nothing: any
// format it knows by content), or nothing when it is none that it takes, when the decoder
// cannot be loaded, when the child failed, or when it ran out of time or memory. While the child
// works, `serve` (may be empty) is called every few milliseconds, so that the program serves its
// keys: should it throw, the child is ended and reaped and the exception goes on.
std::unique_ptr<SectorImageSource> DecodeIsolated(int fd, const ArchiveDecoder& decoder,
                                                  const ArchiveFormat* format,
                                                  const DecodeLimits& limits = {},
                                                  const ReadingHook& serve = {});

// What the child does with its confined copy of the archive: true when it decoded a disk into
// `out`. DecodeIsolated's is the decoder's.
using ChildDecode = std::function<bool(const ArchiveCopy& copy, SectorImageWriter& out)>;
// `scratch`: whether the child has a private directory for the files it unpacks.
std::unique_ptr<SectorImageSource> DecodeIsolatedWith(int fd, const ChildDecode& decode,
                                                      const DecodeLimits& limits,
                                                      const ReadingHook& serve,
                                                      bool scratch = false);

}  // namespace tabry
