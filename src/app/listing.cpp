#include "app/listing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/command_line.h"
#include "app/progress.h"
#include "app/read_source.h"
#include "codepage/cp437.h"
#include "disk/source_disk.h"
#include "foundation/disk_catalogue.h"
#include "label/get_vol.h"
#include "label/read_volume.h"
#include "platform/volume.h"

namespace tabry {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr int AllListed = 0;
constexpr int SomeSkipped = 1;
constexpr std::size_t VolumeLabelLength = 11;
constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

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

void String(Writer& out, std::string_view text) {
    out.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void Member(Writer& out, std::string_view key) {
    out.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

// Text that need not be UTF-8 (a source's path) as UTF-8: what is not becomes U+FFFD.
std::string ValidUtf8(std::string_view text) {
    std::string out;
    rapidjson::StringBuffer valid;
    for (std::size_t i = 0; i < text.size();) {
        const std::string rest(text.substr(i));
        rapidjson::StringStream piece(rest.c_str());
        valid.Clear();
        if (rapidjson::UTF8<>::Validate(piece, valid)) {
            out.append(valid.GetString(), valid.GetSize());
            i += piece.Tell();
        } else {
            out += Replacement;
            i += std::max<std::size_t>(piece.Tell(), 1);
        }
    }
    return out;
}

void Attributes(Writer& out, std::uint8_t attribute) {
    out.StartArray();
    for (const AttributeName& a : AttributeNames) {
        if (attribute & a.bit) String(out, a.name);
    }
    out.EndArray();
}

std::string Trimmed(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? "" : text.substr(0, end + 1));
}

// The volume label in UTF-8, or null when the disk has none.
void VolumeLabel(Writer& out, DiskServices& disk, char drive) {
    std::string label(VolumeLabelLength, ' ');
    GetVol(disk, std::string(1, drive), label);
    const std::string shown = Trimmed(label);
    if (shown.empty()) {
        out.Null();
    } else {
        String(out, cp437::ToUtf8(shown));
    }
}

// The notes file's lines, without the empty ones after the last that holds text.
void Notes(Writer& out, const DiskCatalogue& catalogue) {
    int last = 0;
    for (int n = 1; n <= NoteLineTotal; ++n) {
        if (!catalogue.NoteLines[n].empty()) last = n;
    }
    out.StartArray();
    for (int n = 1; n <= last; ++n) String(out, cp437::ToUtf8(catalogue.NoteLines[n]));
    out.EndArray();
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
            out += "\\u007F";
        } else if (b == 0xC2 && next >= 0x80 && next < 0xA0) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(next));
            out += escape;
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

ReadChoices ListingReadChoices() {
    return ReadChoices{std::nullopt};
}

void DiskListing::File(std::string_view directory, const SearchRecord& record) {
    if (!started_) {
        filesWriter_.StartArray();
        started_ = true;
    }
    if (directory != lastDirectory_) {
        lastDirectory_ = directory;
        directory_ = "\\" + cp437::ToUtf8(directory);
    }
    filesWriter_.StartObject();
    Member(filesWriter_, "directory");
    String(filesWriter_, directory_);
    Member(filesWriter_, "name");
    String(filesWriter_, cp437::ToUtf8(record.name));
    Member(filesWriter_, "size");
    filesWriter_.Uint(record.size);
    Member(filesWriter_, "attributes");
    Attributes(filesWriter_, record.attribute);
    filesWriter_.EndObject();
}

std::string DiskListing::Line(const DiskCatalogue& c, DiskServices& disk, std::string_view source) {
    if (!started_) filesWriter_.StartArray();
    filesWriter_.EndArray();
    rapidjson::StringBuffer line;
    Writer out(line);
    out.StartObject();
    Member(out, "source");
    const std::string shown = ValidUtf8(source);
    String(out, shown);
    // A path that is no UTF-8 is kept exactly too, byte by byte, so that it can be opened.
    if (shown != source) {
        Member(out, "source_bytes");
        out.StartArray();
        for (const char byte : source) out.Uint(static_cast<unsigned char>(byte));
        out.EndArray();
    }
    Member(out, "volume");
    VolumeLabel(out, disk, c.Drive);
    Member(out, "file_count");
    out.Int(c.FileCount);
    Member(out, "directory_count");
    out.Int(c.DirCount);
    Member(out, "free_bytes");
    out.Uint(c.FreeBytes);
    Member(out, "total_bytes");
    out.Uint(c.TotalBytes);
    Member(out, "too_deep");
    out.Bool(c.TooDeep);
    Member(out, "notes");
    Notes(out, c);
    Member(out, "files");
    out.RawValue(files_.GetString(), files_.GetSize(), rapidjson::kArrayType);
    out.EndObject();
    files_.Clear();
    filesWriter_.Reset(files_);
    started_ = false;
    lastDirectory_.clear();
    directory_ = "\\";
    return EscapeRemainingControls(std::string(line.GetString(), line.GetSize()));
}

int RunListing(const CommandLine& line) {
    SourceDisk disk;
    DiskCatalogue catalogue;
    // A listing is bound by no DOS limit: a directory source shows every entry.
    disk.SetHostEntryLimit(NoEntryLimit);
    Progress progress(stderr, static_cast<int>(line.sources.size()), false);
    int k = 0;
    for (const std::string& source : line.sources) {
        progress.Reading(++k, source);
        DiskListing listing;
        if (auto problem = ReadSource(disk, source, ListingReadChoices(), catalogue, &listing)) {
            progress.Skipped(source, *problem);
            continue;
        }
        const std::string text = listing.Line(catalogue, disk, source) + "\n";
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
