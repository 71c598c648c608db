// The built tabry on a pseudo-terminal, measured from outside as a user would meet it: printer
// output going to a file, drive A the benchmark disk, a terminal of 80 x 25 (xterm-256color
// unless said), and beside it in the same run what its peer costs.
//
//   tabry_terminal_bench keystroke TABRY     bytes for one keystroke in the title field (beside
//                                            `dialog --inputbox`), CPU for it, and the bytes of
//                                            the F1 help curtain and page and of leaving it
//                                            (beside what those screens' own differences
//                                            need), on xterm-256color and tmux-256color
//   tabry_terminal_bench probe PROBE         bytes the terminal probe's screens cost
//   tabry_terminal_bench startup TABRY [N]   time from exec to the size menu, N runs, each beside
//                                            a run of `dialog --menu` of four items
//   tabry_terminal_bench run [--under-tool] -- COMMAND...
//                                            a whole run of COMMAND from the size menu to the
//                                            exit, with its exit status and peak memory (on each
//                                            disk size from 100 to 16,000 files); COMMAND
//                                            is tabry, or with --under-tool tabry under a slow
//                                            tool such as valgrind (whose memory is not tabry's)
//
// Figures are printed as lines "@ what | value | peer | ratio | goal" for scripts/bench to
// gather; anything else is commentary. The status is 0 when every step was reached and the run
// ended well.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_image.h"
#include "peak_memory.h"
#include "screen_differences.h"
#include "support/pty_program.h"

namespace tabry::bench {
namespace {

using test::ProgramEnd;
using test::PtyProgram;
using test::ScreenTextOf;

using std::chrono::milliseconds;

constexpr const char* DefaultTerminal = "xterm-256color";
// The terminals whose bytes are measured.
constexpr const char* ByteTerminals[] = {"xterm-256color", "tmux-256color"};
constexpr const char* DialogProgram = "/usr/bin/dialog";
constexpr const char* PrinterFile = "lpt1.prn";
constexpr const char* LogoSource = TABRY_SOURCE_DIR "/examples/WIDELOGO.TXT";
constexpr const char* SizeMenuText = "5.0 x 1.5  Label";
constexpr const char* TitleText = "Bench run";
constexpr char FormFeed = '\f';
constexpr int LabelsAskedFor = 2;

// xterm's keys.
constexpr const char* EnterKey = "\r";
constexpr const char* F1Key = "\x1bOP";

// How long the program may take: to show a step, and to be quiet before a key goes in.
struct Pace {
    milliseconds stepLimit{15000};
    milliseconds quiet{300};
    milliseconds endLimit{15000};
};
constexpr Pace NormalPace{};
constexpr Pace SlowPace{milliseconds(180000), milliseconds(1500), milliseconds(180000)};

// One step of a scripted session: wait for the text (none: only for quiet), then type. A
// screen that animates while it waits for a key is never quiet: its key goes in at once.
struct Step {
    const char* text;
    const char* keys;
    bool animated = false;
};

// Size 1, drive A, logo + notes + files, a new title, no library code, the first note edited,
// two labels with a master label and no file labels; then N, N and the exit screen.
constexpr Step ToTitleField[] = {
    {SizeMenuText, EnterKey},
    {"Special Setups", EnterKey},
    {"View  Files", EnterKey},
};
constexpr const char* TitleFieldText = "What is the new TITLE ?";
constexpr Step FromTitleField[] = {
    {TitleFieldText, TitleText},
    {nullptr, EnterKey},
    {"Is this the TITLE you want to use?", "y"},
    {"library reference", "n"},
    {"What NOTES do you want", "Bench notes"},
    {nullptr, EnterKey},
    {nullptr, EnterKey},
    {"How many labels", "2"},
    {nullptr, EnterKey},
    {"original Master Disk?", "y"},
    {"file labels for", "n"},
    {"Hit ANY KEY", " "},
    {"print more Labels", "n"},
    {"different disk", "n"},
    {"PRESS any key to go to DOS", " ", true},
};

void Figure(const std::string& what, const std::string& value, const std::string& peer,
            const std::string& ratio, const std::string& goal) {
    std::printf("@ %s | %s | %s | %s | %s\n", what.c_str(), value.c_str(), peer.c_str(),
                ratio.c_str(), goal.c_str());
    std::fflush(stdout);
}

void Figure(const std::string& what, const std::string& value, const std::string& goal = "") {
    Figure(what, value, "", "", goal);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bytes as text, control characters as \xNN.
std::string Visible(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", b);
            text += escaped;
        } else {
            text.push_back(c);
        }
    }
    return "\"" + text + "\"";
}

std::string Ratio(double value, double peer) {
    return peer > 0 ? Fixed(value / peer, 2) : std::string("-");
}

// A directory of its own for each session: the logo file, and the printer file once it runs.
class SessionDirectory {
  public:
    explicit SessionDirectory(std::string terminal = DefaultTerminal,
                              std::string driveA = BenchImage().Path())
        : path_(Make()), terminal_(std::move(terminal)), driveA_(std::move(driveA)) {
        std::filesystem::copy_file(LogoSource, path_ / "WIDELOGO.TXT");
    }
    ~SessionDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SessionDirectory(const SessionDirectory&) = delete;
    SessionDirectory& operator=(const SessionDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Environment() const {
        return {"PATH=/usr/bin:/bin",
                "HOME=" + path_.string(),
                "TERM=" + terminal_,
                "LC_ALL=C.UTF-8",
                "TABRY_DRIVE_A=" + driveA_,
                "TABRY_DRIVE_B=" + (path_ / "no-drive").string(),
                "TABRY_LPT1=" + (path_ / PrinterFile).string()};
    }

  private:
    static std::filesystem::path Make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tabry-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
        return pattern;
    }
    std::filesystem::path path_;
    std::string terminal_;
    std::string driveA_;
};

bool Fail(const char* what, const PtyProgram& program) {
    constexpr std::size_t Shown = 400;
    const std::string text = program.TextSinceTyped();
    std::fprintf(stderr, "tabry_terminal_bench: %s; the screen text since the last key: %s\n", what,
                 text.substr(text.size() > Shown ? text.size() - Shown : 0).c_str());
    return false;
}

bool RunSteps(PtyProgram& program, const Step* first, const Step* last, const Pace& pace) {
    for (const Step* step = first; step != last; ++step) {
        if (step->text != nullptr && !program.WaitForText(step->text, pace.stepLimit)) {
            const std::string what = std::string("never showed \"") + step->text + "\"";
            return Fail(what.c_str(), program);
        }
        if (!step->animated && !program.Settle(pace.quiet, pace.stepLimit))
            return Fail("never settled", program);
        program.Type(step->keys);
    }
    return true;
}

// The bytes that typing `keys` makes the program send until it is quiet again, and the CPU
// time it used meanwhile.
struct Reaction {
    std::size_t bytes = 0;
    double cpuMicroseconds = 0;
};

Reaction React(PtyProgram& program, std::string_view keys, const Pace& pace) {
    const auto before = program.CpuNanoseconds();
    program.Type(keys);
    program.Settle(pace.quiet, pace.stepLimit);
    const auto after = program.CpuNanoseconds();
    Reaction reaction{program.BytesSinceTyped(), 0};
    if (before && after) reaction.cpuMicroseconds = static_cast<double>(*after - *before) / 1e3;
    return reaction;
}

// Bytes per keystroke for `keystrokes` letters typed one at a time into a field of a program
// that shows it already.
std::vector<double> KeystrokeBytes(PtyProgram& program, int keystrokes) {
    constexpr const char* Letters = "KEYSTROKE";
    std::vector<double> bytes;
    for (int k = 0; k < keystrokes; ++k)
        bytes.push_back(
            static_cast<double>(React(program, std::string(1, Letters[k % 9]), NormalPace).bytes));
    return bytes;
}

std::string Bytes(const std::vector<double>& bytes) {
    return Fixed(Median(bytes), 0) + " B (most " +
           Fixed(*std::max_element(bytes.begin(), bytes.end()), 0) + ")";
}

// What `dialog --inputbox` sends for each keystroke in its field.
std::optional<std::vector<double>> DialogKeystrokes(const std::string& terminal, int keystrokes) {
    SessionDirectory dir(terminal);
    PtyProgram dialog({DialogProgram, "--inputbox", TitleFieldText, "8", "40", "UTILITIES"},
                      dir.Path().string(), dir.Environment());
    if (!dialog.WaitForText("UTILITIES", NormalPace.stepLimit) ||
        !dialog.Settle(NormalPace.quiet, NormalPace.stepLimit)) {
        Fail("dialog showed no input box", dialog);
        return std::nullopt;
    }
    return KeystrokeBytes(dialog, keystrokes);
}

// The bytes typing `keys` makes the program send, beside what the screens they bring need.
struct Drawing {
    std::size_t sent = 0;
    DrawingCost needed;
};

Drawing DrawingOf(PtyProgram& program, std::string_view keys) {
    program.Type(keys);
    program.Settle(NormalPace.quiet, NormalPace.stepLimit);
    // A screen goes out in one write; the curtain's steps come 10 ms apart.
    const auto screens = program.GroupsSinceTyped(std::chrono::microseconds(2000));
    Drawing drawing;
    drawing.sent = program.BytesSinceTyped();
    drawing.needed = NeededBytes(program.OutputBeforeTyped(), screens);
    return drawing;
}

int KeystrokesOn(const std::string& tabry, const std::string& terminal) {
    constexpr int Keystrokes = 9;
    SessionDirectory dir(terminal);
    PtyProgram program({tabry}, dir.Path().string(), dir.Environment());
    if (!RunSteps(program, std::begin(ToTitleField), std::end(ToTitleField), NormalPace)) return 1;
    if (!program.WaitForText(TitleFieldText, NormalPace.stepLimit) ||
        !program.Settle(NormalPace.quiet, NormalPace.stepLimit)) {
        Fail("no title field", program);
        return 1;
    }

    // What waiting costs by itself, to take off the keystrokes' CPU time.
    const auto idleBefore = program.CpuNanoseconds();
    program.Settle(NormalPace.quiet * 2, NormalPace.stepLimit);
    const auto idleAfter = program.CpuNanoseconds();
    const double idlePerQuiet =
        idleBefore && idleAfter ? static_cast<double>(*idleAfter - *idleBefore) / 2e3 : 0;

    std::vector<double> bytes, cpu;
    constexpr const char* Letters = "KEYSTROKE";
    std::printf("keystrokes on %s:", terminal.c_str());
    program.TakeOutput();
    for (int k = 0; k < Keystrokes; ++k) {
        const Reaction r = React(program, std::string(1, Letters[k]), NormalPace);
        bytes.push_back(static_cast<double>(r.bytes));
        cpu.push_back(std::max(0.0, r.cpuMicroseconds - idlePerQuiet));
        std::printf(" %s", Visible(program.TakeOutput()).c_str());
    }
    std::printf("\n");
    const Drawing help = DrawingOf(program, F1Key);
    const Drawing back = DrawingOf(program, " ");

    const auto peer = DialogKeystrokes(terminal, Keystrokes);
    if (!peer) return 1;
    const std::string on = ", " + terminal;
    Figure(
        "keystroke in the title field, bytes (median of " + std::to_string(Keystrokes) + ")" + on,
        Bytes(bytes), "dialog --inputbox " + Bytes(*peer), Ratio(Median(bytes), Median(*peer)),
        "<= 8 B");
    if (terminal == DefaultTerminal)
        Figure("keystroke in the title field, CPU of tabry with its output",
               Fixed(Median(cpu), 0) + " us", "well under 1000 us");
    const auto drawn = [&on](const std::string& what, const Drawing& d) {
        Figure(what + on, std::to_string(d.sent) + " B",
               "the screens' differences " + std::to_string(d.needed.bytes) + " B (" +
                   std::to_string(d.needed.frames) + " screens)",
               Ratio(static_cast<double>(d.sent), static_cast<double>(d.needed.bytes)), "<= 1.5x");
    };
    drawn("F1 help curtain and page, bytes", help);
    drawn("leaving the help screen, bytes", back);
    return 0;
}

int Keystroke(const std::string& tabry) {
    int status = 0;
    for (const char* terminal : ByteTerminals) status |= KeystrokesOn(tabry, terminal);
    return status;
}

int Probe(const std::string& probe) {
    SessionDirectory dir;
    PtyProgram program({probe, "screens"}, dir.Path().string(), dir.Environment(), true);
    int steps = 0;
    while (const auto mark = program.NextMark(NormalPace.stepLimit)) {
        ++steps;
        if (*mark == "one typed character" || *mark == "whole screen")
            Figure("probe, " + *mark + ", bytes to the terminal",
                   std::to_string(program.BytesSinceTyped()) + " B");
        program.Type("n");
    }
    return steps > 0 ? 0 : 1;
}

// The time from exec to the read that brings `text`, and the CPU the program used until
// then, in ms; nothing when it never came.
struct StartCost {
    double wall = 0;
    double cpu = 0;
};

std::optional<StartCost> TimeToText(const std::vector<std::string>& command, const char* text) {
    SessionDirectory dir;
    PtyProgram program(command, dir.Path().string(), dir.Environment());
    const auto shown = program.WaitForText(text, NormalPace.stepLimit);
    if (!shown) {
        Fail("never showed its menu", program);
        return std::nullopt;
    }
    // The CPU time of a task that is running is counted when it stops: once the program waits
    // for a key, all of it is in.
    program.Settle(std::chrono::milliseconds(50), NormalPace.stepLimit);
    const auto cpu = program.CpuNanoseconds();
    return StartCost{std::chrono::duration<double, std::milli>(*shown - program.Started()).count(),
                     cpu ? static_cast<double>(*cpu) / 1e6 : 0};
}

int Startup(const std::string& tabry, int runs) {
    // dialog's menu of the same four items, drawn full screen on the same terminal.
    const std::vector<std::string> dialog = {DialogProgram,
                                             "--menu",
                                             "Choose the label",
                                             "12",
                                             "40",
                                             "4",
                                             "1",
                                             "3.5 x 1.0  Label",
                                             "2",
                                             "3.5 x 1.5  Label",
                                             "3",
                                             "4.0 x 1.5  Label",
                                             "4",
                                             SizeMenuText};
    std::vector<double> ours, theirs, ourCpu, theirCpu;
    for (int r = 0; r < runs; ++r) {
        // In turn, so that the machine's load falls on both alike.
        const auto t = TimeToText({tabry}, SizeMenuText);
        const auto d = TimeToText(dialog, SizeMenuText);
        if (!t || !d) return 1;
        ours.push_back(t->wall);
        theirs.push_back(d->wall);
        ourCpu.push_back(t->cpu);
        theirCpu.push_back(d->cpu);
    }
    const auto list = [](const std::vector<double>& times) {
        std::string each;
        for (const double t : times) each += (each.empty() ? "" : " ") + Fixed(t, 2);
        return each;
    };
    std::printf("exec to the size menu, ms: %s\n", list(ours).c_str());
    std::printf("exec to dialog's menu, ms: %s\n", list(theirs).c_str());
    const std::string of = " (median of " + std::to_string(runs) + ")";
    Figure("exec to the size menu on the terminal" + of, Fixed(Median(ours), 2) + " ms",
           "dialog --menu " + Fixed(Median(theirs), 2) + " ms", Ratio(Median(ours), Median(theirs)),
           "<= 1.0");
    // What the machine's load moves least: the CPU each used on the way.
    Figure("exec to the size menu, CPU of the program" + of, Fixed(Median(ourCpu), 2) + " ms",
           "dialog --menu " + Fixed(Median(theirCpu), 2) + " ms",
           Ratio(Median(ourCpu), Median(theirCpu)), "");
    return 0;
}

// One whole scripted run on the disk `driveA`; its peak memory in kilobytes, or nothing when
// it did not print the labels.
std::optional<long> WholeRunOn(const std::vector<std::string>& command, const std::string& driveA,
                               const Pace& pace) {
    SessionDirectory dir(DefaultTerminal, driveA);
    const std::string report = (dir.Path() / "peak.txt").string();
    PtyProgram program(UnderTime(command, report), dir.Path().string(), dir.Environment());
    if (!RunSteps(program, std::begin(ToTitleField), std::end(ToTitleField), pace) ||
        !RunSteps(program, std::begin(FromTitleField), std::end(FromTitleField), pace))
        return std::nullopt;
    const ProgramEnd end = program.Finish(pace.endLimit);
    const std::string printed = ReadFile(dir.Path() / PrinterFile);
    const auto labels = std::count(printed.begin(), printed.end(), FormFeed);
    const long peak = PeakKilobytes(report);
    std::printf("whole run on %s: exit status %d, %zu printer bytes, %ld form feeds, %ld KB\n",
                driveA.c_str(), end.status, printed.size(), static_cast<long>(labels), peak);
    if (end.status != 0) return std::nullopt;
    if (labels < LabelsAskedFor || printed.find(TitleText) == std::string::npos) {
        std::fprintf(stderr, "tabry_terminal_bench: the labels were not printed\n");
        return std::nullopt;
    }
    return peak;
}

std::string Megabytes(long kilobytes) {
    return Fixed(static_cast<double>(kilobytes) / 1024.0, 1) + " MB";
}

// The whole run on the floppy of 750 files; for the figures, on each disk size from 100 to
// 16,000 files (the median of a few runs: a run's peak moves by some 0.3 MB from one run to the
// next on the same disk), with the growth of the peak memory from 750 to 16,000.
int WholeRun(const std::vector<std::string>& command, bool underTool) {
    if (underTool) return WholeRunOn(command, BenchImage().Path(), SlowPace) ? 0 : 1;
    constexpr int RunsEach = 3;
    constexpr int Largest = TreeSizes[std::size(TreeSizes) - 1];
    std::map<int, double> peak;
    for (const int files : TreeSizes) {
        std::vector<double> kilobytes;
        for (int r = 0; r < RunsEach; ++r) {
            const auto run = WholeRunOn(command, TreeImage(files), NormalPace);
            if (!run) return 1;
            kilobytes.push_back(static_cast<double>(*run));
        }
        peak[files] = Median(kilobytes);
        Figure("peak memory (max RSS) of a whole scripted run, " + std::to_string(files) +
                   " files (median of " + std::to_string(RunsEach) + ")",
               Megabytes(static_cast<long>(peak[files])), files == Largest ? "<= 6 MB" : "");
    }
    Figure("growth of that peak from 750 to 16,000 files",
           Megabytes(static_cast<long>(peak[Largest] - peak[BenchFiles])), "<= 0.5 MB");
    return 0;
}

int Usage() {
    std::fputs(
        "usage: tabry_terminal_bench keystroke TABRY | probe PROBE | startup TABRY [RUNS]\n"
        "       tabry_terminal_bench run [--under-tool] -- COMMAND...\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace tabry::bench

int main(int argc, char** argv) {
    using namespace tabry::bench;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    try {
        const std::string& mode = args[0];
        if (mode == "keystroke") return Keystroke(args[1]);
        if (mode == "probe") return Probe(args[1]);
        if (mode == "startup") return Startup(args[1], args.size() > 2 ? std::stoi(args[2]) : 15);
        if (mode == "run") {
            auto dashes = std::find(args.begin(), args.end(), "--");
            if (dashes == args.end() || dashes + 1 == args.end()) return Usage();
            const bool underTool = std::find(args.begin(), dashes, "--under-tool") != dashes;
            return WholeRun({dashes + 1, args.end()}, underTool);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tabry_terminal_bench: %s\n", error.what());
        return 1;
    }
    return Usage();
}
