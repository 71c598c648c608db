#pragma once
// Numeric pictures: in a picture such as " ##,###,### Disk Bytes Free ", every run of "#" and
// "," is one field, as wide as the run, that receives the next number right-aligned, with a
// comma between groups of three digits when the run holds a comma, without leading zeros (0
// prints as "0"). Text around the fields stays as it stands.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tabry {

// Digits of n with a comma between every group of three ("1,234").
std::string GroupThousands(std::uint64_t n);

// Fills the picture's fields with the values in order. A number wider than its field is
// written whole, so the field grows and no digit is lost.
std::string FormatPicture(std::string_view picture, std::initializer_list<std::uint64_t> values);

}  // namespace tabry
