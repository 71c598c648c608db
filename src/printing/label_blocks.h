#pragma once
// The blocks of one label, in the order a label prints them, and its continuation labels. All
// output goes through the printer primitives.

#include <string>

#include "platform/platform.h"

namespace tabry {

struct Context;

// The date as a label prints it: MM-DD-YYYY.
std::string DateText(const Date& date);
// HorizontalRule across the label.
std::string RuleLine(const Context& ctx);

// ESC T, the double-width title line and, on the wider labels, the date after it.
void PrintTitleLine(Context& ctx);
// The disk summary and, on the narrower labels, the date after it.
void PrintSummaryLine(Context& ctx);
void PrintLogo(Context& ctx);
// The note lines, indented, then the separator the label size and type ask for.
void PrintNotes(Context& ctx);
void PrintFileRows(Context& ctx);
// Up to five labels carrying the file lines that did not fit on the label.
void PrintContinuationLabels(Context& ctx);

}  // namespace tabry
