#pragma once
// Printer streams laid out as Tabry prints its labels, for the tests, the fuzz targets and the
// benchmark.

#include <cstdint>
#include <string>
#include <vector>

namespace tabry::preview::test {

// The rows of a 3.5 x 1.5 inch label of type Logo + Notes + Files on an FX printer, and of a
// 3.5 x 1.0 inch one (logo and notes only).
enum class LabelStock { Inch15, Inch10 };

// ESC @, ESC 0, ESC C and the page length: the reset that makes the page the label.
std::string ResetFor(LabelStock stock);

// One label: its header in half-height condensed print with the double-width title line, the
// logo, the notes and (on 1.5-inch stock) the file rows, ending with the form feed.
std::string LabelBody(LabelStock stock, char marker);

// The reset, then `count` labels: the first marked M (master), the rest *.
std::string LabelRun(LabelStock stock, int count);

// The 29-character title line of the labels.
std::string TitleLine(char marker);

std::vector<std::uint8_t> Bytes(const std::string& s);

}  // namespace tabry::preview::test
