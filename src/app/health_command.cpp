/*
 * Surveys each source in turn and writes its finished report to standard output, while progress
 * and the reasons for skipping go to standard error. RunHealth does the looping and picks the exit
 * status; HealthReport only builds text, from a survey already made. A source that fails is
 * skipped and the rest still run.
 */
#include "app/health_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/progress.h"
#include "codepage/terminal_text.h"
#include "disk/source_disk.h"
#include "health/damage_report.h"
#include "health/surface_picture.h"

namespace tabry {

namespace {

constexpr int AllSurveyed = 0;
constexpr int SomeSkipped = 1;
constexpr std::string_view NoDisk = "no FAT12 or FAT16 disk can be read from it";
constexpr std::string_view Folder = "a folder has no sectors";
constexpr std::string_view Indent = "  ";

std::string ShownUtf8(std::string_view cp437) {
    return Cp437ForTerminal(cp437, true);
}

std::string ShownAscii(std::string_view cp437) {
    return Cp437ForTerminal(cp437, false);
}

// Asked only after a survey has failed, to choose the reason given; stat follows links, so a link
// to a folder counts as one.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string HealthReport(const std::string& source, const DiskHealth& health, bool colour,
                         bool utf8) {
    std::string text = source + ": " + HealthSummary(health) + "\n";
    for (const std::string& row : SurfacePicture(health.surface, colour)) text += row + "\n";
    const ShownName shown = utf8 ? ShownUtf8 : ShownAscii;
    for (const std::string& line : DamageLines(health, shown))
        text += std::string(Indent) + line + "\n";
    return text + "\n";
}

int RunHealth(const CommandLine& line) {
    // NO_COLOR counts by being set at all: an empty value turns colour off too.
    const bool colour = ::isatty(STDOUT_FILENO) == 1 && std::getenv("NO_COLOR") == nullptr;
    const bool utf8 = LocaleIsUtf8();
    Progress progress(stderr, static_cast<int>(line.sources.size()), false);
    int k = 0;
    for (const std::string& source : line.sources) {
        progress.Reading(++k, source);
        if (auto problem = SourceProblem(source)) {
            progress.Skipped(source, *problem);
            continue;
        }
        // Settle lets a mapfile through only with a single source, so it is never applied to a
        // second disk.
        const auto health = SurveySource(source, {line.mapFile});
        if (!health) {
            progress.Skipped(source, IsFolder(source) ? Folder : NoDisk);
            continue;
        }
        progress.Clear();
        if (!health->mapProblem.empty())
            progress.Report(TerminalSafe(health->mapProblem, utf8) + " (not taken)");
        const std::string text = HealthReport(TerminalSafe(source, utf8), *health, colour, utf8);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        progress.Done(k, source, {}, 0);
    }
    progress.Summary();
    // The stream's error flag stays set once a write fails, so one look after the loop covers
    // every report.
    if (std::ferror(stdout)) {
        progress.Report("the report could not be written to standard output");
        return SomeSkipped;
    }
    return progress.Skips() > 0 ? SomeSkipped : AllSurveyed;
}

}  // namespace tabry
