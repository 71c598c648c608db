// tabry-catalogue: the catalogue of a whole collection of disks, in a database.

#include <libxml/parser.h>

#include <CLI/CLI.hpp>
#include <clocale>
#include <cstdio>
#include <filesystem>

#include "collection/commands.h"
#include "collection/database_location.h"
#include "collection/shown_text.h"

namespace {

using namespace tabry::collection;

// The options are bound to these fields by reference and filled by the parse, so the object must
// outlive it. Several subcommands share `items` and `json`, which cannot clash because one run
// accepts only one subcommand.
struct Arguments {
    std::string database;
    bool json = false;
    std::vector<std::string> items;
    std::string pattern;
    std::string format;
};

// The catalogue to use: --db, or the default one, whose folder is made.
std::optional<std::string> Location(const Arguments& a) {
    if (!a.database.empty()) return a.database;
    auto path = DefaultDatabase();
    if (!path) return std::nullopt;
    // With an error_code create_directories reports failure without throwing. The result is not
    // looked at: the path is returned either way, and Run goes on to open it.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), error);
    return path;
}

// Opens the store and hands it to the one subcommand that was parsed, whose result becomes the
// exit status. A new subcommand needs a branch here as well as its declaration in main.
int Run(CLI::App& app, const Arguments& a) {
    const auto location = Location(a);
    if (!location) {
        std::fprintf(stderr, "tabry-catalogue: no catalogue: give --db=FILE, or set HOME\n");
        return UsageError;
    }
    const Streams io;
    // Covers the opening as well as the command, so a StoreError from either ends in one message
    // and SomeFailed. Other exceptions pass on to the handler of main.
    try {
        const auto store = OpenStore(*location);
        if (app.got_subcommand("add")) return AddCommand(*store, a.items, io);
        if (app.got_subcommand("disks")) return DisksCommand(*store, a.json, io);
        if (app.got_subcommand("find")) return FindCommand(*store, a.pattern, a.json, io);
        if (app.got_subcommand("duplicates")) return DuplicatesCommand(*store, a.json, io);
        if (app.got_subcommand("health")) return HealthCommand(*store, a.json, io);
        if (app.got_subcommand("verify")) return VerifyCommand(*store, a.items, io);
        if (app.got_subcommand("match")) return MatchCommand(*store, a.items, io);
        if (app.got_subcommand("export")) return ExportCommand(*store, a.format, a.items, io);
    } catch (const StoreError& e) {
        // Lines already printed may still sit in stdout's buffer; flushing them first keeps them
        // ahead of the message when both streams go to the same terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "tabry-catalogue: %s\n", TerminalSafe(e.what()).c_str());
        return SomeFailed;
    }
    // Not reached after a successful parse, since each subcommand declared in main has its branch
    // above.
    return UsageError;
}

}  // namespace

int main(int argc, char** argv) try {
    // Takes the character set and other conventions from the environment; without it a C program
    // stays in the "C" locale.
    std::setlocale(LC_ALL, "");
    // libxml2 is set up once before any command can parse a DAT file, and cleaned up after Run,
    // when no parsing is left to do.
    xmlInitParser();
    CLI::App app("tabry-catalogue: a catalogue of a collection of floppy disks", "tabry-catalogue");
    app.set_version_flag("--version", std::string("tabry-catalogue ") + TABRY_VERSION);
    Arguments a;
    app.add_option("--db", a.database,
                   "the catalogue database: an SQLite file or a postgresql:// URL");
    // Exactly one subcommand: none or two make the parse fail before a catalogue is opened.
    app.require_subcommand(1);
    auto* add = app.add_subcommand("add", "read each source and store its disk");
    add->add_option("SOURCE", a.items, "disk images, block devices or folders")->required();
    auto* disks = app.add_subcommand("disks", "every disk of the catalogue");
    disks->add_flag("--json", a.json, "one JSON object a line");
    auto* find = app.add_subcommand("find", "files whose name matches a shell pattern, any case");
    find->add_flag("--json", a.json, "one JSON object a line");
    find->add_option("PATTERN", a.pattern, "a shell pattern (* ? [...])")->required();
    auto* duplicates = app.add_subcommand("duplicates", "the same contents on several disks");
    duplicates->add_flag("--json", a.json, "one JSON object a line");
    auto* health = app.add_subcommand(
        "health", "the disks with sectors that could not be read, worst first, and the files lost");
    health->add_flag("--json", a.json, "one JSON object a line");
    auto* verify = app.add_subcommand("verify", "read sources again and tell what changed");
    verify->add_option("SOURCE", a.items, "disk images, block devices or folders")->required();
    auto* match = app.add_subcommand("match", "name the disks from logiqx XML DAT files");
    match->add_option("DATFILE", a.items, "DAT files")->required();
    auto* exporting = app.add_subcommand("export", "manifests of the disks");
    // Required and checked against the list, so ExportCommand gets one of these three words.
    exporting->add_option("--format", a.format, "csv, jsonl or dfxml")
        ->required()
        ->check(CLI::IsMember({"csv", "jsonl", "dfxml"}));
    exporting->add_option("DISK", a.items, "disk numbers or source paths (default: every disk)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? AllDone : UsageError;
    }
    const int status = Run(app, a);
    xmlCleanupParser();
    return status;
} catch (const std::exception& e) {
    std::fprintf(stderr, "tabry-catalogue: %s\n", TerminalSafe(e.what()).c_str());
    return SomeFailed;
}
