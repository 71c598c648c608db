#pragma once
// The disk summary of a label: a summary picture filled with DirCount, FileCount, TotalBytes
// and FreeBytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tabry {

// Fills the picture's fields in order. A figure wider than its field is written whole, never
// cut; its extra width is taken out of the run of spaces after the field (one space is always
// kept), so the line keeps its width while that run allows and grows only beyond it. Every
// summary picture thus stays one printer line for any count and byte total the catalogue holds.
std::string FormatSummary(std::string_view picture, std::initializer_list<std::uint64_t> values);

}  // namespace tabry
