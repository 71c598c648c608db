/*
 * Composes printer streams by appending control codes and text to one string. A run sends a single
 * reset, which fixes the page length, and then the labels; each label sets its own spacing and
 * script modes, so it can follow another without a reset. Where a line lands depends on the
 * spacing in force at each CR LF before it, so an added line or a changed mode moves everything
 * below it, and the picture tests measure at those positions.
 */
#include "preview/label_stream.h"

#include "escp/printer_codes.h"
#include "foundation/number_format.h"
#include "foundation/printer_tables.h"

namespace tabry::preview::test {

namespace {

const std::string CrLf = "\r\n";
constexpr int Width = 57;  // condensed characters across a 3.5-inch label

std::string Code(PrinterCode code) {
    return std::string(CodeBytes(code));
}

std::string Rule() {
    return std::string(Width, '\xC4');
}

std::string BodyMode() {
    return Code(PrinterCode::CondensedOn) + Code(PrinterCode::Spacing18) +
           Code(PrinterCode::SubscriptOn);
}
std::string HeaderMode() {
    return Code(PrinterCode::Spacing12) + Code(PrinterCode::SubscriptOn) +
           Code(PrinterCode::CondensedOn);
}

const std::string LogoLines[] = {
    " \xDB\xDB\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB\xDB   \xDB\xDB\xDB\xDB\xDB\xDB  "
    "\xDB\xDB\xDB\xDB\xDB\xDB  \xDB\xDB  \xDB\xDB",
    "   \xDB\xDB   \xDB\xDB   \xDB\xDB  \xDB\xDB   \xDB\xDB \xDB\xDB   \xDB\xDB  \xDB\xDB\xDB\xDB",
    "   \xDB\xDB   \xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xDB\xDB\xDB\xDB\xDB\xDB  "
    "\xDB\xDB\xDB\xDB\xDB\xDB    \xDB\xDB",
    "   \xDB\xDB   \xDB\xDB   \xDB\xDB  \xDB\xDB   \xDB\xDB \xDB\xDB  \xDB\xDB     \xDB\xDB",
    "   \xDB\xDB   \xDB\xDB   \xDB\xDB  \xDB\xDB\xDB\xDB\xDB\xDB  \xDB\xDB   \xDB\xDB    \xDB\xDB",
    "",
    "  Floppy Disk Labels    Serial 00042",
    "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF",
};

const std::string Notes[] = {"Backup of the accounts, March 1988", "Keep away from magnets",
                             "Copy 2 of 3"};

// The literals are split after each bar because a hex escape would swallow a following A or C.
// Names are padded so that the bars fall at columns 13, 27 and 41 in each row and join up.
const std::string FileLines[] = {
    "ACCOUNTS.DBF \xB3"
    "AUTOEXEC.BAT \xB3"
    "COMMAND .COM \xB3"
    "CONFIG  .SYS",
    "INVOICE .TXT \xB3"
    "LEDGER  .DBF \xB3"
    "PAYROLL .WK1 \xB3"
    "README  .DOC",
    "REPORT  .TXT \xB3"
    "SALES88 .WK1 \xB3"
    "TAXES   .WK1 \xB3"
    "VENDORS .DBF",
};

std::string Line(const std::string& text) {
    return text + CrLf;
}

}  // namespace

// The printer counts the page length in lines of the current spacing, so the 1/8-inch spacing must
// come first: 12 lines make 1.5 inches, 8 make 1 inch.
std::string ResetFor(LabelStock stock) {
    return Code(PrinterCode::Reset) + Code(PrinterCode::Spacing8th) +
           Code(PrinterCode::SetPageLength) +
           std::string(1, static_cast<char>(stock == LabelStock::Inch15 ? 12 : 8));
}

std::string TitleLine(char marker) {
    std::string title = "WORK DISK";
    title.resize(18, ' ');
    return title + "  " + "LIB001" + " " + marker + " ";
}

std::string LabelBody(LabelStock stock, char marker) {
    const bool tall = stock == LabelStock::Inch15;
    // This CR LF advances 18 units of 1/216 inch, putting the title at 18; the 12-unit header
    // lines then put the rules at 30 and 54 and the logo at 66.
    std::string s = BodyMode() + Code(PrinterCode::ScriptOff) + CrLf;
    s += HeaderMode();
    // The header mode has just selected subscript, which must go off again for a full-height
    // title.
    s += Code(PrinterCode::ScriptOff) + Code(PrinterCode::CondensedOn) +
         Code(PrinterCode::DoubleStrikeOn) + Code(PrinterCode::DoubleWidthOn) + TitleLine(marker) +
         Code(PrinterCode::DoubleWidthOff) + CrLf;
    s += HeaderMode() + Line(Rule());
    s += Line(
        FormatPicture(NumberedEntry(SummaryFormatTexts, tall ? 2 : 1), {3, 42, 362496, 120832}) +
        "03-15-1988");
    s += Line(Rule());
    const int logoLines = tall ? 8 : 7;
    for (int i = 0; i < logoLines; ++i) s += Line(LogoLines[i]);
    s += BodyMode();
    const int notes = tall ? 3 : 2;
    for (int i = 0; i < notes; ++i) s += Line("  " + Notes[i]);
    if (tall) {
        s += Line(Rule());
        for (const std::string& row : FileLines) s += Line(row);
    }
    // The spacing is still 18 units, so the CR LF after the form feed starts the next label one
    // line lower, its title at 36.
    s += Code(PrinterCode::ScriptOff) + Code(PrinterCode::FormFeed) + CrLf;
    return s;
}

std::string LabelRun(LabelStock stock, int count) {
    std::string s = ResetFor(stock);
    for (int i = 0; i < count; ++i) s += LabelBody(stock, i == 0 ? 'M' : '*');
    return s;
}

std::vector<std::uint8_t> Bytes(const std::string& s) {
    // Characters above 0x7F wrap to 128..255 even where char is signed: the rule's character
    // becomes 196.
    return {s.begin(), s.end()};
}

}  // namespace tabry::preview::test
