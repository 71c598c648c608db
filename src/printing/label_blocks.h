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
// How many continuation labels follow each label: one, and more while files remain, five at
// most.
int ContinuationLabelCount(const Context& ctx);
// The files that a label with its continuation labels leaves off: those on the lines after
// the fifth continuation label, and those past the names the catalogue lists. 0 when no
// continuation labels were asked for (the label-count question told how many do not fit).
int FilesLeftOff(const Context& ctx);

}  // namespace tabry
