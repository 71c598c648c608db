#include "app/listing_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "codepage/cp437.h"
#include "disk/fat_entry_details.h"
#include "foundation/disk_catalogue.h"
#include "label/get_vol.h"

namespace tabry {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr std::size_t VolumeLabelLength = 11;
constexpr std::string_view Replacement = "\xEF\xBF\xBD";  // U+FFFD

struct AttributeName {
    std::uint8_t bit;
    std::string_view name;
};
// The names the catalogue gives the same bits (plain ASCII: written as they are).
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

// JSON escapes the C0 controls; DEL and the C1 controls (U+0080 to U+009F) may be valid in a
// JSON text, but a terminal can act on them, so they are escaped too. Outside strings a JSON
// text holds only ASCII punctuation, digits and letters, so every such byte is in a string.
std::string EscapeRemainingControls(std::string_view text) {
    const auto lead = [](char c) { return c == '\x7f' || c == '\xc2'; };
    const auto at = std::find_if(text.begin(), text.end(), lead);
    if (at == text.end()) return std::string(text);
    const auto first = static_cast<std::size_t>(at - text.begin());
    std::string out(text.substr(0, first));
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

// UTF-8 text as a JSON string, quotes included, as the writer escapes it.
void AppendJsonString(std::string& out, std::string_view text, rapidjson::StringBuffer& scratch) {
    scratch.Clear();
    Writer writer(scratch);
    String(writer, text);
    out += EscapeRemainingControls({scratch.GetString(), scratch.GetSize()});
}

// What each byte of the code page becomes inside a JSON string: its glyph in UTF-8, escaped
// as the writer escapes it. Each byte's text is worked out by the writer itself, the first time
// the byte is met, so that a name is written a byte at a time without a string of its own and a
// run pays only for the bytes its names hold.
class Cp437Json {
  public:
    // The most bytes the text of one byte takes.
    static constexpr std::size_t MostPerByte = 8;
    // Writes the bytes' text (without quotes) at `out`, at most MostPerByte a byte; where it
    // ends.
    char* Write(char* out, std::string_view bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            *out = c;
            if (Plain[b]) {
                ++out;
                continue;
            }
            const Piece& p = PieceOf(b);
            std::memcpy(out, p.text.data(), MostPerByte);
            out += p.size;
        }
        return out;
    }

  private:
    struct Piece {
        std::array<char, MostPerByte> text{};
        std::uint8_t size = 0;  // 0: not worked out yet (every byte's text has one at least)
    };
    // The bytes that stand for themselves: printable ASCII but the quote and the backslash.
    static constexpr auto Plain = [] {
        std::array<bool, 256> plain{};
        for (int b = 0x20; b < 0x7F; ++b)
            plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
        return plain;
    }();
    const Piece& PieceOf(std::uint8_t b) {
        Piece& p = pieces_[b];
        if (p.size == 0) {
            std::string quoted;
            AppendJsonString(quoted, cp437::ToUtf8(b), scratch_);
            const std::string_view inner = std::string_view(quoted).substr(1, quoted.size() - 2);
            p.size = static_cast<std::uint8_t>(std::min(inner.size(), p.text.size()));
            std::copy_n(inner.begin(), p.size, p.text.begin());
        }
        return p;
    }

    std::array<Piece, 256> pieces_{};
    rapidjson::StringBuffer scratch_;
};

Cp437Json& CodePageText() {
    static Cp437Json table;
    return table;
}

// The attributes array of an attribute byte.
char* PutAttributes(char* out, std::uint8_t attribute) {
    *out++ = '[';
    bool first = true;
    for (const AttributeName& n : AttributeNames) {
        if ((attribute & n.bit) == 0) continue;
        if (!first) *out++ = ',';
        first = false;
        *out++ = '"';
        std::memcpy(out, n.name.data(), n.name.size());
        out += n.name.size();
        *out++ = '"';
    }
    *out++ = ']';
    return out;
}

// The most bytes of a file's object beyond its directory's text and its long name's (some 250:
// its keys, a name of 12 bytes at their longest text, the size, every attribute, a date). A
// field added to the object adds its own most to this.
// 48: a damaged disk's file's damage; 20: whether the file is one of the label's.
constexpr std::size_t MostObjectBytes = 320 + 48 + 20;

char* Put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* PutNumber(char* out, std::uint32_t n) {
    return std::to_chars(out, out + std::numeric_limits<std::uint32_t>::digits10 + 1, n).ptr;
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
        if (!catalogue.noteLines[n].empty()) last = n;
    }
    out.StartArray();
    for (int n = 1; n <= last; ++n) String(out, cp437::ToUtf8(catalogue.noteLines[n]));
    out.EndArray();
}

// The health of a damaged disk, named as the rest of the line is.
void Health(Writer& out, const DiskHealth& h) {
    out.StartObject();
    Member(out, "sectors");
    out.StartObject();
    const auto counts = h.surface.Counts();
    for (const SectorStatus s : ReportOrder) {
        Member(out, StatusName(s));
        out.Uint(counts[static_cast<std::size_t>(s)]);
    }
    out.EndObject();
    Member(out, "bad_sectors");
    out.Uint(h.BadSectors());
    Member(out, "boot_bad_sectors");
    out.Uint(h.bootBadSectors);
    Member(out, "fat_bad_sectors");
    out.StartArray();
    for (const std::uint32_t n : h.fatBadSectors) out.Uint(n);
    out.EndArray();
    Member(out, "fat_copies_differ");
    out.Bool(h.fatCopiesDiffer);
    Member(out, "damaged_directories");
    out.StartArray();
    for (const DamagedDirectory& d : h.directories) {
        out.StartObject();
        Member(out, "directory");
        String(out, "\\" + cp437::ToUtf8(d.directory));
        Member(out, "bad_sectors");
        out.Uint(d.badSectors);
        Member(out, "unlisted_entries");
        out.Uint(d.unlistedEntries);
        out.EndObject();
    }
    out.EndArray();
    Member(out, "damaged_files");
    out.StartArray();
    for (const DamagedFile& f : h.files) {
        out.StartObject();
        Member(out, "directory");
        String(out, "\\" + cp437::ToUtf8(f.directory));
        Member(out, "name");
        String(out, cp437::ToUtf8(f.name));
        Member(out, "bad_sectors");
        out.Uint(f.badSectors);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

}  // namespace

const DiskHealth* DiskListing::Damage() {
    if (!surveyed_) {
        surveyed_ = true;
        if (survey_) health_ = survey_();
        // Asked at every file: a healthy disk's health is let go at once.
        if (health_ && !health_->Damaged()) health_.reset();
    }
    return health_ ? &*health_ : nullptr;
}

DiskListing::DiskListing(DiskServices* disk, std::size_t memoryBytes)
    : disk_(disk), files_(memoryBytes) {}

void DiskListing::File(std::string_view directory, const SearchRecord& record, bool onLabel) {
    if (directory != lastDirectory_ || directoryText_.empty()) {
        lastDirectory_ = directory;
        directoryText_.assign("\"\\\\");
        const std::size_t at = directoryText_.size();
        directoryText_.resize(at + directory.size() * Cp437Json::MostPerByte + 1);
        char* end = CodePageText().Write(directoryText_.data() + at, directory);
        *end++ = '"';
        directoryText_.resize(static_cast<std::size_t>(end - directoryText_.data()));
    }
    const auto details = disk_ != nullptr ? disk_->FoundDetails(record) : std::nullopt;
    longNameText_.clear();
    if (details && !details->longName.empty())
        AppendJsonString(longNameText_, details->longName, scratch_);
    char* out = files_.Room(directoryText_.size() + longNameText_.size() + MostObjectBytes);
    out = Put(out, first_ ? "{\"directory\":" : ",{\"directory\":");
    first_ = false;
    out = Put(out, directoryText_);
    out = Put(out, ",\"name\":\"");
    out = CodePageText().Write(out, record.name);
    out = Put(out, "\",\"size\":");
    out = PutNumber(out, record.size);
    out = Put(out, ",\"attributes\":");
    out = PutAttributes(out, record.attribute);
    out = FileFields(out, details, directory, record);
    out = Put(out, onLabel ? ",\"on_label\":true" : ",\"on_label\":false");
    *out++ = '}';
    files_.Commit(out);
}

// The fields of a file after its directory, name, size and attributes: at most
// MostObjectBytes less what those take, beside the long name's text.
char* DiskListing::FileFields(char* out, const std::optional<FoundEntryDetails>& details,
                              std::string_view directory, const SearchRecord& record) {
    out = Put(out, ",\"long_name\":");
    out = Put(out, longNameText_.empty() ? std::string_view("null") : longNameText_);
    out = Put(out, ",\"date\":");
    const StampText stamp = details ? DosStampText(details->date, details->time) : StampText{};
    if (stamp.size == 0) {
        out = Put(out, "null");
    } else {
        *out++ = '"';
        out = Put(out, stamp.View());
        *out++ = '"';
    }
    if (const DiskHealth* damage = Damage()) {
        const DamagedFile* hit = damage->FileAt(directory, record.name);
        out = Put(out, hit != nullptr ? ",\"damaged\":true" : ",\"damaged\":false");
        out = Put(out, ",\"bad_sectors\":");
        out = PutNumber(out, hit != nullptr ? hit->badSectors : 0);
    }
    return out;
}

// The fields of the disk after its notes, before its files.
void DiskListing::DiskFields(Writer& out, const DiskCatalogue& catalogue) {
    (void)catalogue;
    if (const DiskHealth* damage = Damage()) {
        Member(out, "health");
        Health(out, *damage);
    }
}

bool DiskListing::Write(const DiskCatalogue& c, DiskServices& disk, std::string_view source,
                        const TextSink& sink) {
    rapidjson::StringBuffer head;
    Writer out(head);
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
    VolumeLabel(out, disk, c.drive);
    Member(out, "file_count");
    out.Int(c.fileCount);
    Member(out, "directory_count");
    out.Int(c.dirCount);
    Member(out, "free_bytes");
    out.Uint(c.freeBytes);
    Member(out, "total_bytes");
    out.Uint(c.totalBytes);
    Member(out, "too_deep");
    out.Bool(c.tooDeep);
    Member(out, "notes");
    Notes(out, c);
    DiskFields(out, c);
    // The object stays open: the files follow, written as they were kept.
    sink(EscapeRemainingControls({head.GetString(), head.GetSize()}));
    sink(",\"files\":[");
    const bool whole = files_.Drain(sink);
    sink("]}\n");
    Clear();
    return whole;
}

void DiskListing::Clear() {
    files_.Clear();
    health_.reset();
    surveyed_ = false;
    first_ = true;
    lastDirectory_.clear();
    directoryText_.clear();
}

}  // namespace tabry
