#include "app/listing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/command_line.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "catalogue/get_vol.h"
#include "catalogue/text_items.h"
#include "foundation/context.h"
#include "platform/cp437.h"
#include "platform/headless.h"

namespace tabry {

namespace {

using Json = nlohmann::ordered_json;

constexpr int AllListed = 0;
constexpr int SomeSkipped = 1;
constexpr std::size_t VolumeLabelLength = 11;
// Note lines are items of at most MaxTextItem characters; a label would cut them this much
// shorter than its width.
constexpr int NoteMargin = 4;
constexpr int WholeNotesWidth = static_cast<int>(MaxTextItem) + NoteMargin;

struct AttributeName {
    std::uint8_t bit;
    std::string_view name;
};
constexpr AttributeName AttributeNames[] = {
    {attr::ReadOnly, "read-only"},
    {attr::Hidden, "hidden"},
    {attr::System, "system"},
    {attr::Archive, "archive"},
};

Json Attributes(std::uint8_t attribute) {
    Json names = Json::array();
    for (const AttributeName& a : AttributeNames) {
        if (attribute & a.bit) names.push_back(a.name);
    }
    return names;
}

std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? "" : text.substr(0, end + 1));
}

// The volume label in UTF-8, or null when the disk has none.
Json VolumeLabel(Context& ctx) {
    std::string label(VolumeLabelLength, ' ');
    GetVol(ctx, std::string(1, ctx.catalogue.Drive), label);
    const std::string shown = Trimmed(label);
    return shown.empty() ? Json(nullptr) : Json(cp437::ToUtf8(shown));
}

// The notes file's lines, without the empty ones after the last that holds text.
Json Notes(const Context& ctx) {
    int last = 0;
    for (int n = 1; n <= NoteLineTotal; ++n) {
        if (!ctx.catalogue.NoteLines[n].empty()) last = n;
    }
    Json notes = Json::array();
    for (int n = 1; n <= last; ++n) notes.push_back(cp437::ToUtf8(ctx.catalogue.NoteLines[n]));
    return notes;
}

// JSON escapes the C0 controls; DEL and the C1 controls (U+0080 to U+009F) may be valid in a
// JSON text, but a terminal can act on them, so they are escaped too. Outside strings a JSON
// text holds only ASCII punctuation, digits and letters, so every such byte is in a string.
std::string EscapeRemainingControls(std::string text) {
    const auto lead = [](char c) { return c == '\x7f' || c == '\xc2'; };
    const auto at = std::find_if(text.begin(), text.end(), lead);
    if (at == text.end()) return text;
    const auto first = static_cast<std::size_t>(at - text.begin());
    std::string out = text.substr(0, first);
    out.reserve(text.size());
    for (std::size_t i = first; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<std::uint8_t>(text[i + 1]) : 0;
        char escape[8];
        if (b == 0x7F) {
            out += "\\u007f";
        } else if (b == 0xC2 && next >= 0x80 && next < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(next));
            out += escape;
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string Dump(const Json& value) {
    // A source's path need not be UTF-8: what is not becomes U+FFFD.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void SettleForListing(Context& ctx) {
    LoadTables(ctx.tables);
    ProgramState& s = ctx.state;
    s.settings.SortFiles = false;
    s.menu.LabelSize = LabelSize::In35x15;
    s.menu.LabelWidth = WholeNotesWidth;
}

void DiskListing::File(std::string_view directory, const SearchRecord& record) {
    if (directory != lastDirectory_) {
        lastDirectory_ = directory;
        directory_ = "\\" + cp437::ToUtf8(directory);
    }
    if (file_["attributes"].is_null() || record.attribute != attribute_) {
        attribute_ = record.attribute;
        file_["attributes"] = Attributes(attribute_);
    }
    file_["directory"] = directory_;
    file_["name"] = cp437::ToUtf8(record.name);
    file_["size"] = record.size;
    if (!files_.empty()) files_.push_back(',');
    files_ += Dump(file_);
}

std::string DiskListing::Line(Context& ctx, std::string_view source) {
    const DiskCatalogue& c = ctx.catalogue;
    Json disk;
    disk["source"] = std::string(source);
    disk["volume"] = VolumeLabel(ctx);
    disk["file_count"] = c.FileCount;
    disk["directory_count"] = c.DirCount;
    disk["free_bytes"] = c.FreeBytes;
    disk["total_bytes"] = c.TotalBytes;
    disk["too_deep"] = c.TooDeep;
    disk["notes"] = Notes(ctx);
    disk["files"] = Json::array();
    // The object ends with its last member, the empty array of files, as "[]}": the files'
    // objects go between the brackets.
    std::string line = Dump(disk);
    line.insert(line.size() - 2, files_);
    files_.clear();
    lastDirectory_.clear();
    directory_ = "\\";
    return EscapeRemainingControls(line);
}

int RunListing(const CommandLine& line) {
    HeadlessPlatform machine(std::make_unique<NoPrinterPort>());
    Context ctx(machine.Get());
    SettleForListing(ctx);
    Progress progress(stderr, static_cast<int>(line.sources.size()), false);
    int k = 0;
    for (const std::string& source : line.sources) {
        progress.Reading(++k, source);
        DiskListing listing;
        if (auto problem = ReadSource(ctx, machine.Disk(), source, &listing)) {
            progress.Skipped(source, *problem);
            continue;
        }
        const std::string text = listing.Line(ctx, source) + "\n";
        progress.Clear();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        progress.Done(k, source, {}, 0);
    }
    progress.Summary();
    if (std::ferror(stdout)) {
        progress.Report("the listing could not be written to standard output");
        return SomeSkipped;
    }
    return progress.Skips() > 0 ? SomeSkipped : AllListed;
}

}  // namespace tabry
