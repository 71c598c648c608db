#pragma once
// The names of the archive image formats, told by the signature their files open with.

#include <cstdint>
#include <span>
#include <string_view>

namespace tabry::collection {

// The format's name, or empty when the bytes open with no archive signature.
[[nodiscard]] std::string_view ArchiveFormatName(std::span<const std::uint8_t> head);

}  // namespace tabry::collection
