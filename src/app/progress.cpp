/*
 * Turns the events of a batch run into status text on one stream. Reading and Done have Line build
 * a disk's text, and Show either rewrites a single row on a terminal or writes a finished line
 * elsewhere. Done and Skipped feed the counters that Summary tells at the end. Messages that are
 * to stay go through Report, which wipes the progress row first; shown_ records whether such a row
 * stands.
 */
#include "app/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "codepage/terminal_text.h"

namespace tabry {

namespace {

constexpr std::string_view Prefix = "tabry: ";
// The terminal control that clears from the cursor to the end of the line.
constexpr std::string_view ClearToEnd = "\x1b[K";
constexpr int FallbackColumns = 80;
// The room of a progress line beyond its source and title: its words and numbers.
constexpr std::size_t LineRoom = 64;

// Asked anew for each progress row, so a resized window is followed. A failed call or a width of 0
// gives 80.
int TerminalColumns(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return FallbackColumns;
}

// Only exactly 1 takes the singular: "1 disk", but "0 disks".
std::string Counted(int n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Only trailing spaces go. A title of nothing but spaces becomes empty, and Line then leaves out
// the brackets.
std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? "" : text.substr(0, end + 1));
}

}  // namespace

Progress::Progress(std::FILE* out, int total, bool countsLabels)
    : out_(out),
      total_(total),
      countsLabels_(countsLabels),
      terminal_(::isatty(::fileno(out)) == 1),
      utf8_(LocaleIsUtf8()) {}

// May still write to out_, so the stream has to stay open longer than this object.
Progress::~Progress() {
    Clear();
}

void Progress::Reading(int k, std::string_view source) {
    if (terminal_) Line(k, source, {});
}

void Progress::Done(int k, std::string_view source, std::string_view title, int labels) {
    ++read_;
    // Added before the line is made, so that its "so far" count includes this disk.
    labels_ += labels;
    Line(k, source, title);
}

void Progress::Skipped(std::string_view source, std::string_view reason) {
    ++skipped_;
    Report(TerminalSafe(source, utf8_) + ": skipped: " + std::string(reason));
}

void Progress::Report(std::string_view message) {
    Clear();
    // The view need not end in a null character, hence the explicit length.
    std::fprintf(out_, "%s%.*s\n", Prefix.data(), static_cast<int>(message.size()), message.data());
    std::fflush(out_);
}

void Progress::Summary() {
    std::string text = Counted(read_, "disk", "disks") + " read";
    if (countsLabels_) text += ", " + Counted(labels_, "label", "labels") + " printed";
    text += ", " + Counted(skipped_, "source", "sources") + " skipped";
    Report(text);
}

void Progress::Clear() {
    if (!shown_) return;
    std::fprintf(out_, "\r%s", ClearToEnd.data());
    std::fflush(out_);
    shown_ = false;
}

// A line is made in one string of its size: one is written for every disk of a batch.
void Progress::Line(int k, std::string_view source, std::string_view title) {
    const std::string safe = TerminalSafe(source, utf8_);
    const std::string name = Cp437ForTerminal(Trimmed(title), utf8_);
    std::string text;
    text.reserve(LineRoom + safe.size() + name.size());
    text += "disk ";
    text += std::to_string(k);
    text += " of ";
    text += std::to_string(total_);
    text += ": ";
    text += safe;
    if (!name.empty()) {
        text += " (";
        text += name;
        text += ')';
    }
    if (countsLabels_) {
        text += ", ";
        text += Counted(labels_, "label", "labels");
        text += " so far";
    }
    Show(text);
}

void Progress::Show(const std::string& text) {
    if (!terminal_) {
        std::string line;
        line.reserve(Prefix.size() + text.size() + 1);
        line += Prefix;
        line += text;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out_);
        std::fflush(out_);
        return;
    }
    // One column stays free so that the row does not wrap: "\r" goes back only to the start of the
    // last row. A terminal of 80 columns leaves 80 - 1 - 7 = 72 for the text.
    const int columns = TerminalColumns(out_) - 1 - static_cast<int>(Prefix.size());
    std::fprintf(out_, "\r%s%s%s", Prefix.data(), FitColumns(text, columns, utf8_).c_str(),
                 ClearToEnd.data());
    std::fflush(out_);
    shown_ = true;
}

}  // namespace tabry
