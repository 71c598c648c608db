/*
 * Builds the byte stream that a label job should send to the printer, along with the capacities
 * and messages that go with it. SessionBytes joins the preparatory bytes to RunBytes, which calls
 * LabelBytes for each copy; that one puts together header, logo, notes and file rows, then any
 * continuation labels. Tables chosen by printer, size and type decide how many lines each part
 * gets. They are indexed without a range check, so sizes must be 1 to 4 and types 1 to 6. Apart
 * from TodayText, which reads the clock, results depend on the arguments alone.
 */
#include "e2e/expected_labels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace tabry::e2e {

using namespace epson;

namespace {

constexpr int Types = 6;
using TypeRow = std::array<int, Types>;

// Capacities for label types 1 to 6: the FX rows of size 1 and of sizes 2 to 4, then the LQ
// rows. A logo value s prints s + 1 lines; 0 prints none.
constexpr TypeRow LogoFx1 = {6, 6, 6, 0, 0, 0}, LogoFx = {7, 7, 7, 0, 0, 0};
constexpr TypeRow LogoLq1 = {5, 5, 5, 0, 0, 0}, LogoLq = {5, 5, 5, 0, 0, 0};
// Lines of notes, taken as they stand, unlike the logo values: FX size 2 type 2 has 6. Types 3 and
// 5 have none.
constexpr TypeRow NotesFx1 = {2, 2, 0, 3, 0, 6}, NotesFx = {3, 6, 0, 4, 0, 7};
constexpr TypeRow NotesLq1 = {1, 1, 0, 2, 0, 5}, NotesLq = {2, 5, 0, 3, 0, 7};
// Rows, not files: the 7 rows of FX type 3 hold 28 files at size 2 but 35 at size 4, which has
// five columns.
constexpr TypeRow RowsFx1 = {0, 0, 2, 3, 7, 0}, RowsFx = {3, 0, 7, 8, 13, 0};
constexpr TypeRow RowsLq1 = {0, 0, 1, 2, 5, 0}, RowsLq = {3, 0, 5, 6, 10, 0};

// By label size 1 to 4.
constexpr std::array<int, 4> Widths = {57, 57, 66, 80};
// In lines; Reset sends the value as the single byte after PageLength.
constexpr std::array<int, 4> PageLengths = {8, 12, 12, 12};
// Blanks between the title and the code in TitleLine.
constexpr std::array<int, 4> TitlePads = {2, 2, 1, 8};
// The length of each run of # and commas is the width of its field, and a comma in it asks for
// thousands separators. The order is fixed: directories, files, total bytes, free bytes.
const std::array<std::string, 4> SummaryPictures = {
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dir ## Fils###  Bytes#,###,### Free:#,###,###  ",
    "Dirs: ##  Files: ###         Bytes: #,###,### Total #,###,### Free",
    "Dirs: ##  Files: ###                       Bytes: #,###,### Total #,###,### Free",
};

constexpr int FileLineTotal = 250;
constexpr int MostContinuationLabels = 5;
constexpr std::size_t TitleWidth = 18;
constexpr std::size_t CodeWidth = 6;

int Pick(Printer printer, int size, int type, const TypeRow& fx1, const TypeRow& fx,
         const TypeRow& lq1, const TypeRow& lq) {
    const TypeRow& row = printer == Printer::Fx ? (size == 1 ? fx1 : fx) : (size == 1 ? lq1 : lq);
    return row[static_cast<std::size_t>(type - 1)];
}

int ContinuationRows(Printer printer, int size) {
    if (printer == Printer::Fx) return size == 1 ? 10 : 16;
    return size == 1 ? 8 : 13;
}

std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// A negative width gives an empty string; cast directly to size_t it would become huge and cut
// nothing.
std::string Cut(const std::string& text, int width) {
    return text.substr(0, static_cast<std::size_t>(std::max(width, 0)));
}

std::string Grouped(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one with 6 left and one with 3 left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// What goes into a field `width` wide: the figure, with thousands separators when the field
// has them; if that is too wide, the figure in K (1,024 bytes for the byte counts, a thousand
// for the counts of directories and files), then for byte counts in M (1,024 K), each with
// separators if the field has them and else without; the first of these that fits. When none
// fits, the shortest of them.
std::string FieldText(std::uint64_t value, std::size_t width, bool grouped, bool bytes) {
    // Kept in order of preference. 12,345,678 bytes in a grouped field of 9 take 10 characters, so
    // the next try, 12,056K, is used with two blanks before it.
    std::vector<std::string> tries = {grouped ? Grouped(value) : std::to_string(value)};
    const auto offer = [&](std::uint64_t n, const std::string& letter) {
        if (grouped) tries.push_back(Grouped(n) + letter);
        tries.push_back(std::to_string(n) + letter);
    };
    // A scaled figure of 0 is not offered, so 500 bytes cannot turn into 0K.
    if (value / (bytes ? 1024 : 1000) > 0) offer(value / (bytes ? 1024 : 1000), "K");
    if (bytes && value / (1024 * 1024) > 0) offer(value / (1024 * 1024), "M");
    for (const std::string& text : tries) {
        if (text.size() <= width) return std::string(width - text.size(), ' ') + text;
    }
    // On equal length the earlier, more exact text stays, because only a strictly shorter one
    // replaces it.
    std::string shortest = tries.front();
    for (const std::string& text : tries) {
        if (text.size() < shortest.size()) shortest = text;
    }
    return shortest;
}

// The summary picture with its four fields filled right-aligned, the line as wide as the
// picture. A field whose figure is still too wide takes its extra room from the runs of spaces
// that follow, each keeping one space.
std::string Summary(const std::string& picture, const std::array<std::uint64_t, 4>& values) {
    std::string out;
    std::size_t next = 0;
    // Characters by which fields have outgrown their places and which no run of spaces has yet
    // made up. At size 1, 100 directories in a field of 2 owe one; the single space that follows
    // cannot give it, so it comes from the two spaces after the file count.
    std::size_t owed = 0;
    for (std::size_t i = 0; i < picture.size();) {
        // A field runs over # and commas together; other text is taken one run of equal characters
        // at a time.
        const std::size_t end = picture.find_first_not_of(
            picture[i] == '#' || picture[i] == ',' ? "#," : std::string(1, picture[i]), i);
        const std::size_t stop = end == std::string::npos ? picture.size() : end;
        const std::string run = picture.substr(i, stop - i);
        if (run[0] == '#') {
            const std::string text =
                FieldText(values[next], run.size(), run.find(',') != std::string::npos, next >= 2);
            ++next;
            owed += text.size() - std::min(text.size(), run.size());
            out += text;
        } else if (run[0] == ' ') {
            const std::size_t given = std::min(owed, run.size() - 1);
            owed -= given;
            out += run.substr(given);
        } else {
            out += run;
        }
        i = stop;
    }
    return out;
}

// 13 characters: base name in 8, dot, extension in 3, a space; or a name without a dot in 13.
std::string Slot(const std::vector<std::string>& names, int number) {
    // Numbers outside the list give a blank slot, so that the columns and rules of a partly filled
    // row stay in place.
    if (number < 1 || number > static_cast<int>(names.size())) return std::string(13, ' ');
    const std::string& name = names[static_cast<std::size_t>(number - 1)];
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return Padded(name, 13);
    return Padded(name.substr(0, dot), 8) + "." + Padded(name.substr(dot + 1), 3) + " ";
}

// Only the LQ gets colour bytes; for the FX this is empty, so callers can add it without asking
// which printer it is.
std::string Colour(const LabelJob& job, int colour) {
    if (job.printer != Printer::Lq) return "";
    return SelectColour + static_cast<char>(colour);
}

std::string BodyMode(const LabelJob& job) {
    return SI + Spacing18 + Subscript + Colour(job, job.colours.rest);
}

std::string HeaderMode(const LabelJob& job) {
    return Spacing12 + Subscript + SI + Colour(job, job.colours.logo);
}

std::string Rule(const LabelJob& job) {
    return std::string(static_cast<std::size_t>(LabelWidth(job.size)), job.horizontalRule);
}

// The printer never gets a control byte of a disk's or a user's text: each but TAB is a '_'.
std::string Plain(std::string text) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative, count
    // as below 0x20 and be replaced.
    for (char& c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = '_';
    return text;
}

// The title is cut or padded to 18 characters and the code to 6, so the fields line up whatever
// the text. Only the first label of a master job carries the M; later copies get the star.
std::string TitleLine(const LabelJob& job, int index) {
    std::string line = Padded(job.title.substr(0, TitleWidth), TitleWidth);
    line.append(static_cast<std::size_t>(TitlePads[static_cast<std::size_t>(job.size - 1)]), ' ');
    if (!job.date && job.size >= 3) line.append(6, ' ');
    line += Padded(job.code.substr(0, CodeWidth), CodeWidth);
    line += index == 1 && job.master ? " M " : " * ";
    return Plain(line);
}

std::string Header(const LabelJob& job, int index) {
    std::string out = BodyMode(job) + ScriptOff + CRLF;
    out += HeaderMode(job);
    out += ScriptOff + SI + DoubleStrike + SO + Colour(job, job.colours.title);
    out += TitleLine(job, index) + DC4 + Colour(job, job.colours.rest);
    // The date closes the title line at sizes 3 and 4, but the summary line at sizes 1 and 2.
    out += (job.date && job.size >= 3 ? job.dateText : "") + CRLF;
    out += HeaderMode(job);
    out += Rule(job) + CRLF;
    const DiskFacts& d = job.disk;
    out += Summary(SummaryPictures[static_cast<std::size_t>(job.size - 1)],
                   {static_cast<std::uint64_t>(d.dirs), d.names.size(), d.totalBytes, d.freeBytes});
    out += (job.date && job.size <= 2 ? job.dateText : "") + CRLF;
    out += Rule(job) + CRLF;
    return out;
}

std::string Logo(const LabelJob& job) {
    std::string out;
    const int first = 10 * (job.size - 1) + 1;
    const int lines = LogoLines(job.printer, job.size, job.type);
    for (int k = first; k < first + lines; ++k) {
        const std::size_t item = static_cast<std::size_t>(k - 1);
        out += Cut(item < job.logo.size() ? job.logo[item] : "", LabelWidth(job.size)) + CRLF;
    }
    return out;
}

bool HasSeparator(int size, int type) {
    if (size == 1) return type == 4;
    return type == 1 || type == 2 || type == 4 || type == 6;
}

std::string Notes(const LabelJob& job) {
    std::string out;
    const int lines = NoteLines(job.printer, job.size, job.type);
    for (int k = 1; k <= lines; ++k) {
        const std::size_t item = static_cast<std::size_t>(k - 1);
        // Two blanks in front and a cut to the width less 4: at size 1 a note keeps 53 characters
        // of the 57 columns.
        out +=
            "  " +
            Plain(Cut(item < job.notes.size() ? job.notes[item] : "", LabelWidth(job.size) - 4)) +
            CRLF;
    }
    // Type 2 ends its notes with a blank line where the others have a rule.
    if (HasSeparator(job.size, job.type)) out += (job.type == 2 ? " " : Rule(job)) + CRLF;
    return out;
}

std::string FileRowsFrom(const LabelJob& job, int first, int count) {
    std::string out;
    for (int k = first; k < first + count; ++k) out += FileLine(job, k) + CRLF;
    return out;
}

std::string ContinuationLabels(const LabelJob& job) {
    std::string out;
    const int rows = ContinuationRows(job.printer, job.size);
    // Rows printed so far, starting with those on the main label, so the numbering of rows runs on
    // from label to label.
    int cursor = FileRows(job.printer, job.size, job.type);
    const int files = static_cast<int>(job.disk.names.size());
    for (int number = 1;; ++number) {
        out += Spacing8 + CRLF + BodyMode(job) + FileRowsFrom(job, cursor + 1, rows) + FF + CRLF;
        // Tested after printing, so one continuation label comes out even when the main label held
        // every file. FX size 2 type 1 with 100 files: 3 + 16 rows hold 76, 16 more hold 140, so
        // two labels are printed.
        if ((cursor + rows) * FilesPerRow(job.size) >= files || number >= MostContinuationLabels)
            return out;
        cursor += rows;
    }
}

}  // namespace

int LogoLines(Printer printer, int size, int type) {
    const int span = Pick(printer, size, type, LogoFx1, LogoFx, LogoLq1, LogoLq);
    return span > 0 ? span + 1 : 0;
}

int NoteLines(Printer printer, int size, int type) {
    return Pick(printer, size, type, NotesFx1, NotesFx, NotesLq1, NotesLq);
}

int FileRows(Printer printer, int size, int type) {
    return Pick(printer, size, type, RowsFx1, RowsFx, RowsLq1, RowsLq);
}

int FilesPerRow(int size) {
    return size == 4 ? 5 : 4;
}

int LabelWidth(int size) {
    return Widths[static_cast<std::size_t>(size - 1)];
}

// Uses the same capacities as the label itself: FX size 4 type 1 has 3 note lines and 3 rows of 5,
// giving "Printing Logo + 3 lines of Notes + 15 files (max)".
std::string CapacityText(Printer printer, int size, int type) {
    const std::string notes = " " + std::to_string(NoteLines(printer, size, type));
    const std::string files =
        " " + std::to_string(FileRows(printer, size, type) * FilesPerRow(size));
    switch (type) {
        case 1:
            if (size == 1) return "Printing Logo +" + notes + " lines of Notes";
            return "Printing Logo +" + notes + " lines of Notes +" + files + " files (max)";
        case 2:
            return "Printing Large Logo +" + notes + " lines of Notes (max)";
        case 3:
            return "Printing Logo +" + files + " files (max)";
        case 4:
            return "Printing" + notes + " lines of Notes +" + files + " files (max)";
        case 5:
            return "Printing" + files + " files (max)";
        default:
            return "Printing Notes only";
    }
}

int FilesLeftOff(const LabelJob& job) {
    if (!job.continuation) return 0;
    const int columns = FilesPerRow(job.size);
    const int files = static_cast<int>(job.disk.names.size());
    const int rows = (files + columns - 1) / columns;
    int lines = FileRows(job.printer, job.size, job.type);
    // Must stop by the same rule as ContinuationLabels, or the count would not match the rows
    // printed.
    for (int number = 1; number <= MostContinuationLabels; ++number) {
        lines += ContinuationRows(job.printer, job.size);
        if (lines * columns >= files) break;
    }
    // Counted slot by slot, because stacked order loses the foot of each column. FX size 1 type 1
    // with 201 files prints 50 rows: side by side one file is left off, but stacked in columns of
    // 51 it is three, numbers 51, 102 and 153.
    int shown = 0;
    for (int k = 1; k <= lines; ++k) {
        for (int j = 1; j <= columns; ++j) {
            const int name =
                job.stacked ? (k <= rows ? (j - 1) * rows + k : 0) : (k - 1) * columns + j;
            if (name >= 1 && name <= files) ++shown;
        }
    }
    return files - shown;
}

std::string FileLine(const LabelJob& job, int k) {
    const int columns = FilesPerRow(job.size);
    const int files = static_cast<int>(job.disk.names.size());
    const int rows = (files + columns - 1) / columns;
    const std::string bar(1, job.verticalRule);
    std::string joined;
    for (int j = 1; j <= columns; ++j) {
        int number = 0;
        if (job.stacked) {
            // Stacked names run down the columns: 10 files in 4 columns make 3 rows, and row 1
            // shows 1, 4, 7 and 10. Rows below the last get number 0, a blank slot.
            number = k <= rows ? (j - 1) * rows + k : 0;
        } else {
            number = (k - 1) * columns + j;
        }
        joined += Slot(job.disk.names, number) + (job.size == 3 ? " " + bar + "  " : bar + " ");
    }
    // A row past the limit is empty, yet FileRowsFrom still ends it with CRLF, so the label keeps
    // its length.
    if (k > FileLineTotal) return "";
    // The cuts remove the rule after the last column: at sizes 1 and 2 three units of 15
    // characters and the 12 of the last name make 57.
    switch (job.size) {
        case 3:
            return "  " + Cut(joined, 64);
        case 4:
            return "    " + Cut(joined, 73);
        default:
            return Cut(joined, 57);
    }
}

std::string StartUpBytes() {
    return SkipPerforationOff;
}

namespace {
// The printer reset that makes the page as long as the label.
std::string Reset(int size) {
    const char lines = static_cast<char>(PageLengths[static_cast<std::size_t>(size - 1)]);
    return Initialise + LineSpacingEighth + PageLength + lines;
}
}  // namespace

std::string SizeChosenBytes(int size, bool driveMenuLeftWithEsc) {
    return Reset(size) + (driveMenuLeftWithEsc ? Spacing2 : Spacing12) + CRLF;
}

std::string ReadyPromptBytes() {
    return PaperOutOff;
}

// The first CRLF goes out at Spacing2, before Reset sets the line spacing and page length anew;
// Spacing18 has to follow Reset to hold for the second.
std::string AlignmentFeedBytes(int size) {
    return Spacing2 + CRLF + Reset(size) + Spacing18 + CRLF;
}

std::string GoAheadBytes(Printer printer, const InkColours& colours) {
    // BodyMode reads only the printer and the colours, so the rest of the job can keep its
    // defaults.
    LabelJob job;
    job.printer = printer;
    job.colours = colours;
    return BodyMode(job);
}

std::string ExitBytes() {
    return Initialise;
}

std::string LabelBytes(const LabelJob& job, int index, bool withFormFeed) {
    std::string out = Header(job, index) + Logo(job);
    out += BodyMode(job) + Notes(job);
    out += FileRowsFrom(job, 1, FileRows(job.printer, job.size, job.type));
    out += ScriptOff;
    // Without the form feed the continuation labels are left out too, even if the job asks for
    // them.
    if (!withFormFeed) return out;
    out += FF + CRLF;
    if (job.continuation) out += ContinuationLabels(job);
    return out;
}

std::string RunBytes(const LabelJob& job) {
    std::string out;
    // Copies are numbered from 1, which TitleLine relies on for the master mark; a count of 0
    // gives no bytes.
    for (int index = 1; index <= job.count; ++index) out += LabelBytes(job, index);
    return out;
}

std::string SessionBytes(const LabelJob& job) {
    return StartUpBytes() + SizeChosenBytes(job.size) + ReadyPromptBytes() +
           GoAheadBytes(job.printer, job.colours) + RunBytes(job);
}

// The date is that of UTC, so near midnight it can differ from the local one.
std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%Y", &utc);
    return text;
}

}  // namespace tabry::e2e
