// The front ends without a terminal as whole processes, each run in turn with its peers:
// tabry --version with mdir -V and /bin/true; tabry --list of each tree image with its floor, a
// minimal walk that writes the same line, and with mdir of mtools on the same image (their
// ratios are part of the summary), with its peak memory; and tabry --batch over a folder of disk
// images: the time per disk and the peak memory, which must not grow with the number of disks.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_image.h"
#include "minimal_walk.h"
#include "peak_memory.h"
#include "support/fat_fixture.h"

extern char** environ;

namespace tabry {
namespace {

constexpr int MostBatchDisks = 200;
constexpr int LogoItems = 47;

struct ProcessEnd {
    int status = -1;
    double cpuSeconds = 0;
    long maxResidentKilobytes = 0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs a program in `directory` with the environment of this process plus `environment`,
// standard streams on /dev/null (its output in `output`, when one is named), and takes its
// resource use when it ends.
ProcessEnd RunMeasured(const std::vector<std::string>& argv, const std::string& directory,
                       const std::vector<std::string>& environment = {},
                       const std::string& output = "/dev/null") {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env = environment;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessEnd end;
    if (rc != 0) return end;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return end;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    end.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    end.maxResidentKilobytes = usage.ru_maxrss;
    return end;
}

// The wall time of one run of a program, in microseconds; negative when it failed.
double WallMicroseconds(const std::vector<std::string>& argv, const std::string& directory,
                        const std::vector<std::string>& environment = {}) {
    const auto start = std::chrono::steady_clock::now();
    const bool ran = RunMeasured(argv, directory, environment).status == 0;
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return ran ? took.count() : -1;
}

// The median of some times (reordering them).
double Median(std::vector<double>& t) {
    std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// Programs run in turn, one after another in each round, so that a change in the machine's load
// falls on all of them alike: each one's median wall time over the rounds goes to the counters
// (in microseconds, under its name). The benchmark's own time is that of whole rounds.
void RunInTurn(benchmark::State& state,
               const std::vector<std::pair<std::string, std::vector<std::string>>>& programs) {
    const test::ScratchDir start;
    std::vector<std::vector<double>> times(programs.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const double us = WallMicroseconds(programs[i].second, start.Path());
            if (us < 0) state.SkipWithError((programs[i].first + " failed").c_str());
            times[i].push_back(us);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        if (!times[i].empty()) state.counters[programs[i].first + "_us"] = Median(times[i]);
    }
}

constexpr int StartRounds = 201;
constexpr int ListRounds = 41;

// The start-up floor of every run of Tabry, tabry --version, in turn with mdir -V of mtools and
// /bin/true.
void BmStartInTurn(benchmark::State& state) {
    RunInTurn(state, {{"tabry", {TABRY_BINARY, "--version"}},
                      {"mdir", {"/usr/bin/mdir", "-V"}},
                      {"true", {"/bin/true"}}});
}
BENCHMARK(BmStartInTurn)->Iterations(StartRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

// The line a program writes for an image, caught whole.
std::string LineOf(const std::vector<std::string>& argv) {
    const test::ScratchDir dir;
    const std::string out = dir.Path() + "/line.json";
    if (RunMeasured(argv, dir.Path(), {}, out).status != 0) return {};
    return test::ReadWholeFile(out);
}

// tabry --list of each tree image, a whole process, in turn with its floor, a minimal walk that
// writes the same line (bench/minimal_list.cpp; the lines are checked to be the same bytes),
// the same floor reading the whole image as the health survey does, and with mdir -/ -a of
// mtools on the same image. The peak memory of one more run of tabry
// --list is taken outside the timed ones.
void BmListInTurn(benchmark::State& state) {
    const std::string image = bench::TreeImage(static_cast<int>(state.range(0)));
    const std::vector<std::string> list = {TABRY_BINARY, "--list", image};
    const std::vector<std::string> floor = {TABRY_MINIMAL_LIST, image};
    const std::vector<std::string> surveyed = {TABRY_MINIMAL_LIST, "--survey", image};
    const std::string line = LineOf(list);
    if (line.empty() || line != LineOf(floor) || line != LineOf(surveyed))
        state.SkipWithError("the floor does not write the listing's line");
    RunInTurn(state, {{"tabry", list},
                      {"floor", floor},
                      {"floor_survey", surveyed},
                      {"mdir", {"/usr/bin/mdir", "-/", "-a", "-i", image, "::"}}});
    const test::ScratchDir dir;
    const std::string report = dir.Path() + "/peak.txt";
    if (RunMeasured(bench::UnderTime(list, report), dir.Path()).status == 0)
        state.counters["max_rss_kb"] = static_cast<double>(bench::PeakKilobytes(report));
}
BENCHMARK(BmListInTurn)
    ->ArgName("files")
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const int files : bench::TreeSizes) b->Arg(files);
    })
    ->Iterations(ListRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A folder of MostBatchDisks copies of a 360 KB disk of 100 files with a notes file, and a
// logo file beside it; made once.
struct BatchFolder {
    BatchFolder() {
        test::FatImage disk(360);
        disk.Label("BATCH DISK");
        std::vector<std::pair<std::string, std::string>> files;
        for (int k = 1; k <= 99; ++k) files.emplace_back("F" + std::to_string(k) + ".DAT", "data");
        files.emplace_back("THIS525.TXT", "Batch notes\r\nsecond line\r\n");
        disk.Files("", files);
        std::string logo;
        for (int k = 1; k <= LogoItems; ++k) logo += "Logo line " + std::to_string(k) + "\r\n";
        directory.Write("WIDELOGO.TXT", logo);
        for (int k = 1; k <= MostBatchDisks; ++k) {
            images.push_back(directory.Path() + "/disk" + std::to_string(k) + ".img");
            std::filesystem::copy_file(disk.Path(), images.back());
        }
    }
    test::ScratchDir directory;
    std::vector<std::string> images;
};

const BatchFolder& Folder() {
    static const BatchFolder folder;
    return folder;
}

// tabry --batch --count=2 over the first N disks of the folder, printer to a file.
void BmBatchProcess(benchmark::State& state) {
    const BatchFolder& folder = Folder();
    const auto disks = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> argv = {TABRY_BINARY, "--batch", "--count=2"};
    argv.insert(argv.end(), folder.images.begin(), folder.images.begin() + disks);
    const std::string printer = "TABRY_LPT1=" + folder.directory.Path() + "/labels.prn";
    for (auto _ : state) {
        if (RunMeasured(argv, folder.directory.Path(), {printer}).status != 0)
            state.SkipWithError("tabry --batch failed");
    }
    // The peak memory of one more run, outside the timed ones.
    const std::string report = folder.directory.Path() + "/peak.txt";
    if (RunMeasured(bench::UnderTime(argv, report), folder.directory.Path(), {printer}).status != 0)
        state.SkipWithError("tabry --batch failed under time");
    const long peak = bench::PeakKilobytes(report);
    state.counters["disks"] = static_cast<double>(disks);
    state.counters["max_rss_kb"] = static_cast<double>(peak);
}
BENCHMARK(BmBatchProcess)
    ->Arg(20)
    ->Arg(MostBatchDisks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int FewBatchDisks = 20;
constexpr int BatchRounds = 101;

// The per-disk cost of tabry --batch --count=1, the printer a file: the runs over 20 and over
// 200 disks of the folder in turn, the difference of their medians over the 180 more disks;
// beside it, in the same rounds, the minimal walk of the same 200 images in this process, per
// disk (its median).
void BmBatchPerDiskInTurn(benchmark::State& state) {
    const BatchFolder& folder = Folder();
    const std::string printer = "TABRY_LPT1=" + folder.directory.Path() + "/labels.prn";
    auto argvOf = [&folder](int disks) {
        std::vector<std::string> argv = {TABRY_BINARY, "--batch", "--count=1"};
        argv.insert(argv.end(), folder.images.begin(), folder.images.begin() + disks);
        return argv;
    };
    const auto few = argvOf(FewBatchDisks), all = argvOf(MostBatchDisks);
    std::vector<double> fewTimes, allTimes, walked;
    for (auto _ : state) {
        fewTimes.push_back(WallMicroseconds(few, folder.directory.Path(), {printer}));
        allTimes.push_back(WallMicroseconds(all, folder.directory.Path(), {printer}));
        if (fewTimes.back() < 0 || allTimes.back() < 0) state.SkipWithError("tabry --batch failed");
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& image : folder.images)
            benchmark::DoNotOptimize(bench::MinimalWalk(image));
        walked.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count() /
            MostBatchDisks);
    }
    const double tabry = (Median(allTimes) - Median(fewTimes)) / (MostBatchDisks - FewBatchDisks);
    const double floor = Median(walked);
    state.counters["tabry_disk_us"] = tabry;
    state.counters["walk_disk_us"] = floor;
    state.counters["ratio"] = tabry / floor;
}
BENCHMARK(BmBatchPerDiskInTurn)
    ->Iterations(BatchRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tabry
