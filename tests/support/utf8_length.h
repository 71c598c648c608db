#pragma once
// How many bytes a UTF-8 sequence takes, from its first byte (a stray continuation byte or
// plain ASCII is one), for the readers of the program's terminal output.

#include <cstddef>

namespace tabry::test {

inline std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace tabry::test
