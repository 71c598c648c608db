#pragma once
// The flux image formats, each told by its content (KryoFlux, which has no signature, by the
// names of its stream files) and decoded to a sector image by the flux decoder, in this
// process: it is our own code, written for hostile input.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flux/flux_container.h"
#include "platform/byte_source.h"

namespace tabry {

struct FluxFormat {
    std::string_view key;  // a short name: mfi, scp, hfe, kryoflux
    std::string_view name;
    // Whether the file at `path`, beginning with `head`, is of this format.
    bool (*detect)(const std::string& path, std::span<const std::uint8_t> head);
    std::unique_ptr<FluxContainer> (*open)(const std::string& path);
};

std::span<const FluxFormat> FluxFormats();
// The format of a short name, or nothing.
[[nodiscard]] const FluxFormat* FluxFormatNamed(std::string_view key);

// The format of the file or folder at `path` (its first bytes `head`), or nothing.
[[nodiscard]] const FluxFormat* DetectFlux(const std::string& path,
                                           std::span<const std::uint8_t> head);

// The disk in a flux file, or nothing when no sector of its first track can be read.
[[nodiscard]] std::unique_ptr<ByteSource> DecodeFlux(const FluxFormat& format,
                                                     const std::string& path);

// Whether `name` is a KryoFlux stream file's name: trackNN.S.raw (NN the track, S the side).
[[nodiscard]] bool KryoFluxStreamName(std::string_view name);
// Whether the folder `path` holds a KryoFlux stream set (its track00.0.raw).
[[nodiscard]] bool KryoFluxFolder(const std::string& path);

}  // namespace tabry
