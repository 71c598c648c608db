/*
 * Binds zlib's uncompress at run time and inflates through it; the first call looks the library up
 * and later calls reuse that result, a failure included.
 */
#include "flux/zlib_library.h"

#include <zlib.h>

#include "platform/loaded_library.h"

namespace tabry {

namespace {

using UncompressCall = decltype(&::uncompress);

UncompressCall Load() {
    void* handle = LoadLibrary(ZlibSoname);
    UncompressCall call = nullptr;
    if (handle != nullptr && !BindSymbol(handle, "uncompress", call)) dlclose(handle);
    return call;
}

}  // namespace

bool Uncompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> out) {
    static const UncompressCall uncompress = Load();
    if (uncompress == nullptr) return false;
    // Goes in as the room in `out` and comes back as the bytes written.
    uLongf size = out.size();
    return uncompress(out.data(), &size, packed.data(), packed.size()) == Z_OK &&
           size == out.size();
}

}  // namespace tabry
