/*
 * Recognises a flux image and hands it to the decoder through one table, each row pairing a test
 * with an opener. DetectFlux walks the rows in order and the first match wins; DecodeFlux then
 * calls the row's opener and gives the container to FluxDisk. The signature tests look only at the
 * head, the KryoFlux one at the path and whether the head is empty.
 */
#include "flux/flux_format.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "flux/flux_disk.h"

namespace tabry {

namespace {

// The length is given because a view made from the literal alone would stop before the NUL, which
// is part of the signature.
constexpr std::string_view MfiMagic{"MAMEFLOPPYIMAGE\0", 16};
constexpr std::string_view HfeMagic = "HXCPICFE";
constexpr std::string_view Hfe3Magic = "HXCHFEV3";
constexpr std::string_view ScpMagic = "SCP";
constexpr std::string_view StreamPrefix = "track";
constexpr std::string_view StreamSuffix = ".raw";
constexpr std::string_view FirstStream = "track00.0.raw";

bool Starts(std::span<const std::uint8_t> head, std::string_view magic) {
    return std::string_view(reinterpret_cast<const char*>(head.data()), head.size())
        .starts_with(magic);
}

bool IsMfi(const std::string&, std::span<const std::uint8_t> head) {
    return Starts(head, MfiMagic);
}
bool IsScp(const std::string&, std::span<const std::uint8_t> head) {
    return Starts(head, ScpMagic);
}
bool IsHfe(const std::string&, std::span<const std::uint8_t> head) {
    return Starts(head, HfeMagic) || Starts(head, Hfe3Magic);
}
// A folder has no head: a source whose head was read is looked at by its name alone.
bool IsKryoFlux(const std::string& path, std::span<const std::uint8_t> head) {
    const std::size_t slash = path.find_last_of('/');
    return KryoFluxStreamName(slash == std::string::npos ? path : path.substr(slash + 1)) ||
           (head.empty() && KryoFluxFolder(path));
}

// KryoFlux comes last, so a file named track00.0.raw that begins with SCP is taken as scp.
constexpr std::array<FluxFormat, 4> Formats = {{
    {"mfi", "MAME floppy image", IsMfi, OpenMfi},
    {"scp", "SuperCard Pro", IsScp, OpenScp},
    {"hfe", "HxC HFE", IsHfe, OpenHfe},
    {"kryoflux", "KryoFlux stream", IsKryoFlux, OpenKryoFlux},
}};

bool Digits(std::string_view s) {
    // all_of holds for an empty range, so emptiness is refused separately.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::span<const FluxFormat> FluxFormats() {
    return Formats;
}

const FluxFormat* FluxFormatNamed(std::string_view key) {
    for (const FluxFormat& f : Formats) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

const FluxFormat* DetectFlux(const std::string& path, std::span<const std::uint8_t> head) {
    for (const FluxFormat& f : Formats) {
        if (f.detect(path, head)) return &f;
    }
    return nullptr;
}

std::unique_ptr<ByteSource> DecodeFlux(const FluxFormat& format, const std::string& path) {
    // A null container from the opener comes back as null from FluxDisk::Open.
    return FluxDisk::Open(format.open(path));
}

bool KryoFluxStreamName(std::string_view name) {
    if (!name.starts_with(StreamPrefix) || !name.ends_with(StreamSuffix)) return false;
    name.remove_prefix(StreamPrefix.size());
    name.remove_suffix(StreamSuffix.size());
    const std::size_t dot = name.find('.');
    // track00.0.raw leaves 00.0: the dot at 2, digits before it, one side digit after, size 4.
    // track7.0.raw fails, its dot at 1; track100.1.raw passes.
    return dot != std::string_view::npos && dot >= 2 && Digits(name.substr(0, dot)) &&
           name.size() == dot + 2 && (name[dot + 1] == '0' || name[dot + 1] == '1');
}

bool KryoFluxFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::stat((path + "/" + std::string(FirstStream)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace tabry
