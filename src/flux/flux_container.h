#pragma once
// A file of flux, read one track at a time: a track is read when it is asked for and nothing
// of it is kept by the container, so memory stays bounded whatever the file's size. Every
// reader takes the file as hostile: a count or an offset it gives is checked against the
// file and the bounds of flux_track.h before it is used.

#include <cstdint>
#include <memory>
#include <string>

#include "flux/flux_track.h"

namespace tabry {

// The most tracks a reader takes from any file (a drive steps some 84 tracks, and a file
// may record quarter or half steps).
inline constexpr std::uint32_t MaxFluxCylinders = 168;

class FluxContainer {
  public:
    virtual ~FluxContainer() = default;
    // Physical tracks (steps of the drive) and sides recorded.
    virtual std::uint32_t Cylinders() const = 0;
    virtual std::uint32_t Heads() const = 0;
    // The flux of one track; an empty track when the file has none for it or it is damaged.
    // Several threads may read tracks at once: a reader changes nothing of its own, and reads
    // its file at offsets.
    virtual FluxTrack ReadTrack(std::uint32_t cylinder, std::uint32_t head) const = 0;
};

// Each container reads its file with pread through a descriptor it owns.
std::unique_ptr<FluxContainer> OpenMfi(const std::string& path);
std::unique_ptr<FluxContainer> OpenScp(const std::string& path);
std::unique_ptr<FluxContainer> OpenHfe(const std::string& path);
// `path` is a folder holding trackNN.S.raw files, or one such file naming its set.
std::unique_ptr<FluxContainer> OpenKryoFlux(const std::string& path);

}  // namespace tabry
