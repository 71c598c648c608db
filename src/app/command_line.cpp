#include "app/command_line.h"

#include <getopt.h>
#include <sys/stat.h>

#include <charconv>

#include "app/options.h"
#include "codepage/terminal_text.h"
#include "foundation/program_state.h"

namespace tabry {

namespace {

enum Option : int {
    Batch = 'b',
    Count = 'c',
    Continuation = 'C',
    List = 'l',
    HealthMap = 'H',
    Map = 'm',
    MarkDamaged = 'M',
    Help = 'h',
    Version = 'V'
};

constexpr option LongOptions[] = {
    {"batch", optional_argument, nullptr, Batch},
    {"count", required_argument, nullptr, Count},
    {"continuation", no_argument, nullptr, Continuation},
    {"list", no_argument, nullptr, List},
    {"health", no_argument, nullptr, HealthMap},
    {"map", required_argument, nullptr, Map},
    {"mark-damaged", no_argument, nullptr, MarkDamaged},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// Starts from a fresh CommandLine, so options read before the mistake are dropped.
CommandLine Usage(std::string error) {
    CommandLine line;
    line.frontEnd = FrontEnd::UsageError;
    line.error = std::move(error);
    return line;
}

std::string Quoted(const std::string& text) {
    return "'" + TerminalSafe(text, LocaleIsUtf8()) + "'";
}

// The whole text must be a number: "12x" stops at the x and fails, as do an empty text, "0" and
// "100". The count may already be overwritten when this returns false, so the caller must not go
// on with it.
bool ReadCount(const char* text, int& count) {
    if (text == nullptr) return false;
    const std::string_view digits(text);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return error == std::errc() && end == digits.data() + digits.size() &&
           count >= FewestBatchLabels && count <= MostBatchLabels;
}

// The option string may not ask for View Files, which prints nothing.
bool PrintsLabels(const std::string& optionString) {
    ProgramState state;
    ApplyOptions(optionString, state);
    return state.presets.presetLabelType != LabelType::ViewFiles;
}

// Which front ends the options ask for, and the options that go with only some of them.
struct Asked {
    bool batch = false, list = false, health = false;
    bool batchOnly = false;  // --count, --continuation
    bool marking = false;    // --mark-damaged
    bool map = false;
};

// What the options ask for, once getopt has read them all.
CommandLine Settle(CommandLine line, const Asked& asked) {
    const bool batch = asked.batch, list = asked.list, batchOnly = asked.batchOnly;
    if (line.frontEnd == FrontEnd::Help || line.frontEnd == FrontEnd::Version) return line;
    if (batch && list) return Usage("--batch and --list cannot go together");
    if (asked.health && (batch || list))
        return Usage("--health goes with neither --batch nor --list");
    if (asked.marking && !batch) return Usage("--mark-damaged goes with --batch");
    if (asked.health && batchOnly) return Usage("--count and --continuation go with --batch");
    if (!batch && !list && !asked.health) {
        if (asked.map && !batchOnly) return Usage("--map goes with --batch, --list or --health");
        return Usage("--count and --continuation go with --batch");
    }
    if (list && batchOnly) return Usage("--count and --continuation go with --batch, not --list");
    if (line.sources.empty()) return Usage("no source given");
    // One image's mapfile says nothing of another's sectors.
    if (asked.map && line.sources.size() > 1) return Usage("--map goes with one source");
    if (batch && !PrintsLabels(line.optionString))
        return Usage("label type 7 (View Files) prints no labels");
    line.frontEnd = batch ? FrontEnd::Batch : list ? FrontEnd::List : FrontEnd::Health;
    return line;
}

// The option string's places follow its slash: an argument of a slash and at most that many
// characters, with no slash of its own, is always the option string, even where a file or
// folder of that name lies in the root ("/Q"). Such a path is given as "//Q" or "/Q/".
constexpr std::size_t OptionPlaces = 5;

bool OptionShaped(const std::string& argument) {
    return argument.size() <= OptionPlaces + 1 && argument.find('/', 1) == std::string::npos;
}

enum class ArgumentKind { Help, OptionString, Source, LongOption, Unknown, Missing };

ArgumentKind KindOf(const std::string& argument, PathCheck exists) {
    if (argument == "-h") return ArgumentKind::Help;
    if (argument.starts_with('/')) {
        if (OptionShaped(argument)) return ArgumentKind::OptionString;
        if (exists(argument)) return ArgumentKind::Source;
        // A path of folders that is not there is a mistyped source, not an option string.
        return argument.find('/', 1) == std::string::npos ? ArgumentKind::OptionString
                                                          : ArgumentKind::Missing;
    }
    if (argument.starts_with("--")) return ArgumentKind::LongOption;
    if (argument.starts_with('-')) return ArgumentKind::Unknown;
    return exists(argument) ? ArgumentKind::Source : ArgumentKind::Missing;
}

// The full-screen program's arguments: the option string and the drives' sources.
CommandLine FullScreenLine(const std::vector<std::string>& arguments, PathCheck exists) {
    CommandLine line;
    bool optionGiven = false;
    for (const std::string& argument : arguments) {
        switch (KindOf(argument, exists)) {
            case ArgumentKind::Help:
                line.frontEnd = FrontEnd::Help;
                return line;
            case ArgumentKind::OptionString:
                if (optionGiven) return Usage("more than one option string: " + Quoted(argument));
                optionGiven = true;
                line.optionString = argument;
                break;
            case ArgumentKind::Source:
                if (line.sources.size() == MostDriveSources)
                    return Usage("at most two sources (drives A and B): " + Quoted(argument));
                line.sources.push_back(argument);
                break;
            case ArgumentKind::LongOption:
                return Usage("an option of two dashes comes first: " + Quoted(argument));
            case ArgumentKind::Unknown:
                return Usage("unknown option: " + Quoted(argument));
            case ArgumentKind::Missing:
                return Usage("no such file or folder: " + Quoted(argument));
        }
    }
    return line;
}

}  // namespace

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, PathCheck exists) {
    if (arguments.empty() || !arguments[0].starts_with("--"))
        return FullScreenLine(arguments, exists);
    std::vector<std::string> copies{"tabry"};
    copies.insert(copies.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(copies.size() + 1);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    CommandLine line;
    Asked asked;
    bool &batch = asked.batch, &list = asked.list, &batchOnly = asked.batchOnly;
    // getopt keeps its place between calls: 0 starts it afresh. Its own messages would show
    // the arguments unescaped, so it stays quiet and the usage errors are told here.
    optind = 0;
    opterr = 0;
    const int argc = static_cast<int>(argv.size()) - 1;
    for (int c; (c = getopt_long(argc, argv.data(), "", LongOptions, nullptr)) != -1;) {
        switch (c) {
            case Batch:
                batch = true;
                if (optarg != nullptr) line.optionString = optarg;
                break;
            case Count:
                batchOnly = true;
                if (!ReadCount(optarg, line.count))
                    return Usage("--count wants a number from 1 to 99, not " + Quoted(optarg));
                break;
            case Continuation:
                batchOnly = true;
                line.continuation = true;
                break;
            case List:
                list = true;
                break;
            case HealthMap:
                asked.health = true;
                break;
            case Map:
                asked.map = true;
                line.mapFile = optarg;
                if (line.mapFile.empty()) return Usage("--map wants the name of a mapfile");
                break;
            case MarkDamaged:
                asked.marking = true;
                line.markDamaged = true;
                break;
            case Help:
                line.frontEnd = FrontEnd::Help;
                break;
            case Version:
                if (line.frontEnd != FrontEnd::Help) line.frontEnd = FrontEnd::Version;
                break;
            default:
                return Usage("unknown option or missing value: " + Quoted(argv[optind - 1]));
        }
    }
    for (int k = optind; k < argc; ++k)
        line.sources.emplace_back(argv[static_cast<std::size_t>(k)]);
    return Settle(std::move(line), asked);
}

}  // namespace tabry
