#pragma once
// The numeric parameters of a terminal control sequence ("1;31" or "38:5:16"), in order; an
// empty parameter is 0.

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace tabry::test {

inline std::vector<int> ControlParameters(std::string_view params) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= params.size()) {
        const std::size_t end = std::min(params.find_first_of(";:", start), params.size());
        int value = 0;
        std::from_chars(params.data() + start, params.data() + end, value);
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

}  // namespace tabry::test
