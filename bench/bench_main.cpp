// Runs the benchmarks and ends with a summary of the figures that have budgets, as lines
// "@ what | value | budget" (scripts/bench gathers them). With repetitions, the median of each
// benchmark stands for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Figures {
    double cpuMicroseconds = 0;
    double realMicroseconds = 0;
    std::map<std::string, double> counters;
};

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            std::string name = r.benchmark_name();
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                name = r.run_name.str();
            }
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
    std::map<std::string, Figures> figures;
};

void Figure(const char* what, const std::string& value, const char* budget = "") {
    std::printf("@ %s | %s | %s\n", what, value.c_str(), budget);
}

std::string Micro(double microseconds) {
    char text[64];
    std::snprintf(text, sizeof text, microseconds < 10 ? "%.2f us" : "%.0f us", microseconds);
    return text;
}

void ScanSummary(const SummaryReporter& reporter) {
    const Figures* scan = reporter.Find("BM_ScanDiskCold");
    const Figures* mdir = reporter.Find("BM_MdirRecursive/real_time");
    if (scan == nullptr || mdir == nullptr || scan->cpuMicroseconds <= 0) return;
    const double mdirCpu =
        mdir->counters.count("child_cpu_us") ? mdir->counters.at("child_cpu_us") : 0;
    Figure("scan of a 1.2 MB image, 750 files in 40 dirs, CPU in process",
           Micro(scan->cpuMicroseconds), "< 500 us");
    Figure("mdir -/ -a of mtools on that image, wall (its own CPU)",
           Micro(mdir->realMicroseconds) + " (" + Micro(mdirCpu) + ")");
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.0fx (CPU to CPU %.0fx)",
                  mdir->realMicroseconds / scan->cpuMicroseconds, mdirCpu / scan->cpuMicroseconds);
    Figure("mdir -/ -a wall over scan CPU", ratio, ">= 10x");
}

void KeystrokeSummary(const SummaryReporter& reporter) {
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
    if (read == nullptr || scan == nullptr) return;
    Figure("directory of 100,000 similar long names: read; scanned, CPU",
           Micro(read->cpuMicroseconds) + "; " + Micro(scan->cpuMicroseconds), "well under 1 s");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    ScanSummary(reporter);
    KeystrokeSummary(reporter);
    NotesSummary(reporter);
    HostDirectorySummary(reporter);
    benchmark::Shutdown();
    return 0;
}
