#pragma once
// Telling the user when the printer did not take a step's bytes, and of files a print left off.

#include <string>
#include <string_view>

namespace tabry {

class Ui;

enum class JobKind { SetUp, Labels, Closing };

// The notice of a lost job: a print run's tells after which label printing stopped, when one
// went out whole.
std::string PrinterNoticeText(JobKind kind, int labelsCompleted);

// Shows the notice centred on row 25 for about two seconds; then the row, the colours and the
// cursor are as they were.
void ShowPrinterNotice(Ui& ui, std::string_view text);

// "72 files did not fit on the continuation labels" (1 file, ...).
std::string FilesLeftOffText(int files);

}  // namespace tabry
