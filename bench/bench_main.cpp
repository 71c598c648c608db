// Runs the benchmarks and ends with a summary of the figures that have budgets, as lines
// "@ what | value | budget" (scripts/bench gathers them). With repetitions, the median of each
// benchmark stands for it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_image.h"

namespace {

// The times are per iteration and in microseconds, whatever unit the benchmark reports in; the
// counters keep the unit their benchmark gave them.
struct Figures {
    double cpuMicroseconds = 0;
    double realMicroseconds = 0;
    std::map<std::string, double> counters;
};

// Prints the usual console table and also keeps the results by name, for the summaries made after
// the last benchmark.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                // With repetitions, the mean, the standard deviation and other aggregates are
                // passed over. The median is filed under the plain run name, without the _median
                // that benchmark_name() would add, so single runs and medians share one key and
                // the summaries look up the same name either way.
                if (r.aggregate_name != "median") continue;
                name = r.run_name.str();
            }
            // Adjusted times come in the benchmark's own unit: for milliseconds the multiplier is
            // 1e3, so the factor is 1000 and 2 ms becomes 2000.
            const double toMicroseconds = 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            Figures& f = figures[name];
            f.cpuMicroseconds = r.GetAdjustedCPUTime() * toMicroseconds;
            f.realMicroseconds = r.GetAdjustedRealTime() * toMicroseconds;
            for (const auto& [counter, value] : r.counters) f.counters[counter] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const Figures* Find(const std::string& name) const {
        const auto it = figures.find(name);
        return it == figures.end() ? nullptr : &it->second;
    }
    // The first figure whose name starts so (a benchmark whose name goes on with the number of
    // its iterations).
    const Figures* FindStarting(const std::string& start) const {
        // In the sorted map the first name not less than `start` is also the first with that
        // prefix, if there is one; rfind(start, 0) then tests for the prefix at position 0 only.
        const auto it = figures.lower_bound(start);
        return it == figures.end() || it->first.rfind(start, 0) != 0 ? nullptr : &it->second;
    }
    std::map<std::string, Figures> figures;
};

// Without a budget the last field stays empty, but both separators are still written.
void Figure(const char* what, const std::string& value, const char* budget = "") {
    std::printf("@ %s | %s | %s\n", what, value.c_str(), budget);
}

// A figure beside its peer or floor from the same run, and their ratio.
void Compared(const std::string& what, const std::string& value, const std::string& peer,
              double ratio, const char* goal) {
    // Five fields where Figure() writes three. The ratio comes from the caller, since its
    // direction differs from line to line.
    std::printf("@ %s | %s | %s | %.2fx | %s\n", what.c_str(), value.c_str(), peer.c_str(), ratio,
                goal);
}

std::string Micro(double microseconds) {
    char text[64];
    // Below 10 two decimals are kept, as whole microseconds would be too coarse: 3.456 gives "3.46
    // us" and 1234.4 gives "1234 us".
    std::snprintf(text, sizeof text, microseconds < 10 ? "%.2f us" : "%.0f us", microseconds);
    return text;
}

std::string Ratio(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value);
    return text;
}

double Counter(const Figures& f, const std::string& name) {
    // A missing counter reads as 0, so a caller that divides by one must first test that it is
    // above 0.
    const auto it = f.counters.find(name);
    return it == f.counters.end() ? 0 : it->second;
}

// The scan at each size beside its floor and beside mdir, and its time per file (linear when
// that stays level).
void ScanSummary(const SummaryReporter& reporter) {
    for (const int files : tabry::bench::TreeSizes) {
        const std::string arg = "/files:" + std::to_string(files);
        const Figures* scan = reporter.Find("BM_ScanDiskCold" + arg);
        const Figures* floor = reporter.Find("BM_MinimalWalk" + arg);
        const Figures* mdir = reporter.Find("BM_MdirRecursive" + arg + "/real_time");
        // A size that was not run, because of a filter for example, gets no line. The floor must
        // be above 0 because it is the divisor.
        if (scan == nullptr || floor == nullptr || floor->cpuMicroseconds <= 0) continue;
        char what[128], value[192];
        std::snprintf(what, sizeof what, "scan of %d files, CPU; minimal walk, CPU (reads each)",
                      files);
        // The parentheses hold the read counts of the scan and of the walk. A scan of 300 us over
        // 750 files gives 300 * 1000 / 750 = 400 ns a file.
        std::snprintf(value, sizeof value, "%s; %s (%.0f; %.0f): %s, %.0f ns a file",
                      Micro(scan->cpuMicroseconds).c_str(), Micro(floor->cpuMicroseconds).c_str(),
                      Counter(*scan, "reads"), Counter(*floor, "reads"),
                      Ratio(scan->cpuMicroseconds / floor->cpuMicroseconds).c_str(),
                      scan->cpuMicroseconds * 1e3 / files);
        Figure(what, value, "within 1.5x, linear");
        if (mdir == nullptr) continue;
        std::snprintf(what, sizeof what, "  mdir -/ -a of that disk, wall (its own CPU)");
        // The factor sets mdir's wall time against the scan's CPU time, so it compares two
        // different clocks; mdir's own CPU time comes from a counter.
        std::snprintf(value, sizeof value, "%s (%s): %.0fx the scan",
                      Micro(mdir->realMicroseconds).c_str(),
                      Micro(Counter(*mdir, "child_cpu_us")).c_str(),
                      mdir->realMicroseconds / scan->cpuMicroseconds);
        Figure(what, value);
    }
}

void ArchiveSummary(const SummaryReporter& reporter) {
    const Figures* raw = reporter.Find("BM_ScanImageCold/raw/real_time");
    // The ratios below all have the raw scan as their divisor, so without it nothing is printed.
    if (raw == nullptr || raw->realMicroseconds <= 0) return;
    Figure("scan of that image raw, wall (CPU)",
           Micro(raw->realMicroseconds) + " (" + Micro(raw->cpuMicroseconds) + ")");
    for (const auto& [form, what] : {std::pair{"imd", "as ImageDisk"}, {"tele", "as TeleDisk"}}) {
        const Figures* archive =
            reporter.Find(std::string("BM_ScanImageCold/") + form + "/real_time");
        if (archive == nullptr) continue;
        // On a loaded machine the wall clock also counts the waits for a processor: the CPU of
        // both processes is given beside it.
        const double childCpu =
            archive->counters.count("child_cpu_us") ? archive->counters.at("child_cpu_us") : 0;
        // Without the counter only the CPU time of this process is in the sum.
        const double cpu = archive->cpuMicroseconds + childCpu;
        char value[160];
        // The first ratio is wall over wall, the second CPU over CPU: 5000 us against a raw scan
        // of 2000 us shows as 2.5x.
        std::snprintf(value, sizeof value, "%s: %.1fx raw (CPU of both processes %s: %.1fx)",
                      Micro(archive->realMicroseconds).c_str(),
                      archive->realMicroseconds / raw->realMicroseconds, Micro(cpu).c_str(),
                      cpu / raw->cpuMicroseconds);
        const std::string line =
            std::string("scan of that image ") + what + ", wall, decode included";
        Figure(line.c_str(), value, "within 3x of raw");
        // This line appears only beneath a scan line of the same form, and its ratio is to the raw
        // scan's wall time, not to the archive's.
        if (const Figures* decode =
                reporter.Find(std::string("BM_DecodeArchiveInProcess/") + form + "/real_time")) {
            std::snprintf(value, sizeof value, "%s: %.1fx the raw scan",
                          Micro(decode->realMicroseconds).c_str(),
                          decode->realMicroseconds / raw->realMicroseconds);
            const std::string alone = std::string("  libdsk decoding that image ") + what +
                                      ", in process, no child, no scan";
            Figure(alone.c_str(), value);
        }
    }
}

void KeystrokeSummary(const SummaryReporter& reporter) {
    // The counter is in seconds, hence the 1e6 below: 0.00005 becomes 50 us. The count() test has
    // to come first because at() throws on a missing name.
    if (const Figures* edit = reporter.Find("BM_EditLineKeystroke");
        edit != nullptr && edit->counters.count("per_keystroke"))
        Figure("keystroke in the line editor, CPU in process (test platform)",
               Micro(edit->counters.at("per_keystroke") * 1e6), "well under 1000 us");
    if (const Figures* shadow = reporter.Find("BM_PresentOneCell"))
        Figure("display's compare and bytes after a keystroke, CPU",
               Micro(shadow->cpuMicroseconds));
}

void NotesSummary(const SummaryReporter& reporter) {
    const std::string prefix = "BM_ReadNotesFile50MB/";
    std::string slowest;
    double worst = -1;
    for (const auto& [name, f] : reporter.figures) {
        // What follows the prefix in the name is kept to tell which benchmark was slowest. On a
        // tie the first in name order stays, and `worst` is still -1 afterwards when none of them
        // ran.
        if (name.rfind(prefix, 0) == 0 && f.cpuMicroseconds > worst) {
            worst = f.cpuMicroseconds;
            slowest = name.substr(prefix.size());
        }
    }
    if (worst < 0) return;
    Figure("THIS525.TXT of 50 MB read, the slowest of six kinds",
           Micro(worst) + " (" + slowest + ")", "no delay");
}

void HostDirectorySummary(const SummaryReporter& reporter) {
    const Figures* read = reporter.Find("BM_HostDirectoryRead100k");
    const Figures* scan = reporter.Find("BM_ScanHostDirectory100k");
    // Both times share one line, so it is printed only when both benchmarks ran.
    if (read == nullptr || scan == nullptr) return;
    Figure("directory of 100,000 similar long names: read; scanned, CPU",
           Micro(read->cpuMicroseconds) + "; " + Micro(scan->cpuMicroseconds), "well under 1 s");
}

// The front ends without a terminal, as whole processes.
std::string Megabytes(double kilobytes) {
    char text[32];
    // Divides by 1024, so 5120 gives "5.0 MB".
    std::snprintf(text, sizeof text, "%.1f MB", kilobytes / 1024);
    return text;
}

// tabry --list at each size of disk beside the minimal walk writing the same line and beside
// mdir (medians of runs made in turn), and its peak memory from the smallest disk to the
// largest.
void ListSummary(const SummaryReporter& reporter) {
    // Here -1 means that no size has been seen yet. The range is printed as it is: nothing
    // compares it with the 0.5 MB of the budget.
    double least = -1, most = -1;
    for (const int files : tabry::bench::TreeSizes) {
        // The closing slash ends the number: without it, a run that left out 100 files could match
        // the name for 10000 instead.
        const Figures* f =
            reporter.FindStarting("BM_ListInTurn/files:" + std::to_string(files) + "/");
        if (f == nullptr) continue;
        const double list = Counter(*f, "tabry_us"), floor = Counter(*f, "floor_us");
        const double mdir = Counter(*f, "mdir_us"), peak = Counter(*f, "max_rss_kb");
        if (list <= 0 || floor <= 0) continue;
        Compared("tabry --list of " + std::to_string(files) + " files, wall",
                 Micro(list) + " (peak " + Megabytes(peak) + ")",
                 "minimal walk writing the same line: " + Micro(floor), list / floor,
                 "within 1.5x");
        // The ratio is turned round here, mdir over tabry, so higher is better for tabry: 8000 us
        // against 4000 us is 2.00x. In the line above, lower is better.
        Compared("  mdir -/ -a of that disk, wall, over tabry --list", Micro(mdir),
                 "tabry --list: " + Micro(list), mdir / list, ">= 2x from 750 files");
        least = least < 0 ? peak : std::min(least, peak);
        most = std::max(most, peak);
    }
    // Without any recorded peak there is no range to show, and the line is left out.
    if (most > 0)
        Figure("tabry --list peak memory, 100 to 16,000 files",
               Megabytes(least) + " to " + Megabytes(most), "flat within 0.5 MB");
}

// The front ends without a terminal, as whole processes.
void FrontEndSummary(const SummaryReporter& reporter) {
    ListSummary(reporter);
    const Figures* start = reporter.FindStarting("BM_StartInTurn/");
    // mdir's time is the divisor of the ratio, so the line needs it above 0.
    if (start != nullptr && Counter(*start, "mdir_us") > 0) {
        const double version = Counter(*start, "tabry_us"), mdir = Counter(*start, "mdir_us");
        Compared("tabry --version, whole process, wall (the start-up floor)", Micro(version),
                 "mdir -V: " + Micro(mdir) + "; /bin/true: " + Micro(Counter(*start, "true_us")),
                 version / mdir, "at most 1.0x mdir -V");
    }
    const Figures* few = reporter.Find("BM_BatchProcess/20/real_time");
    const Figures* many = reporter.Find("BM_BatchProcess/200/real_time");
    // Because of this return the batch lines come last: a figure added after them would be lost
    // whenever either batch size was not run.
    if (few == nullptr || many == nullptr) return;
    // One iteration is a run over all the disks, so 60000 us for 20 disks is 3000 us per disk.
    // Unlike Counter(), at() throws when the counter is missing, so the benchmark must set it;
    // max() keeps the divisor at 1 or more.
    auto perDisk = [](const Figures& f) {
        return Micro(f.realMicroseconds / std::max(f.counters.at("disks"), 1.0));
    };
    Figure("tabry --batch --count=2, wall per disk: 20 disks; 200 disks",
           perDisk(*few) + "; " + perDisk(*many));
    char memory[64];
    std::snprintf(memory, sizeof memory, "%.1f MB; %.1f MB", few->counters.at("max_rss_kb") / 1024,
                  many->counters.at("max_rss_kb") / 1024);
    Figure("tabry --batch peak memory: 20 disks; 200 disks", memory, "flat");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize() has already taken out the flags it knows, so anything left is a mistake on the
    // command line and ends the program before a benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The summaries only read what the reporter has gathered, so they must come after the run.
    ScanSummary(reporter);
    ArchiveSummary(reporter);
    KeystrokeSummary(reporter);
    NotesSummary(reporter);
    HostDirectorySummary(reporter);
    FrontEndSummary(reporter);
    benchmark::Shutdown();
    // Budgets are printed, not checked: a figure beyond its budget does not change the exit
    // status.
    return 0;
}
