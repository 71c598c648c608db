#pragma once
// What a flux file decodes to through the platform's flux decoder, for tests that compare it
// with the raw image it was made from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tabry::test {

// The bytes a flux file or stream folder decodes to (512-byte sectors), an unreadable sector as
// zeros, with the numbers of those sectors; nothing when it is no flux image or none decodes.
struct DecodedFlux {
    std::string bytes;
    std::vector<std::uint32_t> unreadable;
};
std::optional<DecodedFlux> DecodeFluxFile(const std::string& path);

}  // namespace tabry::test
