/*
 * Finds word starts by scanning over spaces and non-spaces; from position 4 of "ab cd", left gives
 * 1, and from position 1, right gives 4.
 */
#include "dialogs/word_moves.h"

namespace tabry {

namespace {

bool IsSpaceAt(std::string_view work, int p) {
    return work[static_cast<std::size_t>(p - 1)] == ' ';
}

}  // namespace

int WordLeft(std::string_view work, int p) {
    if (p <= 1) return p;
    if (IsSpaceAt(work, p - 1)) {
        while (p > 1 && IsSpaceAt(work, p - 1)) --p;
    }
    while (p > 1 && !IsSpaceAt(work, p - 1)) --p;
    return p;
}

int WordRight(std::string_view work, int p, int length) {
    int scan = p;
    while (scan <= length && !IsSpaceAt(work, scan)) ++scan;
    if (scan > length) return p;
    while (scan <= length && IsSpaceAt(work, scan)) ++scan;
    // Only spaces followed, so the cursor stays put.
    if (scan > length) return p;
    return scan;
}

}  // namespace tabry
