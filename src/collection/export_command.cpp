// export: manifests of the disks, as CSV (RFC 4180), JSON lines or DFXML (the XML that
// fiwalk writes, one volume per disk).

#include <libxml/xmlwriter.h>

#include <array>
#include <charconv>
#include <string_view>

#include "collection/commands.h"
#include "collection/disk_cache.h"
#include "collection/json_lines.h"
#include "collection/read_disk.h"
#include "collection/shown_text.h"

namespace tabry::collection {

namespace {

// The order is that of the fields in CsvRow; a column added, moved or removed here needs the same
// change there.
constexpr std::array<std::string_view, 14> CsvColumns = {
    "disk", "volume", "library_code", "source",        "directory", "name", "long_name",
    "size", "date",   "attributes",   "first_cluster", "crc32",     "md5",  "sha1"};

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: say "hi" becomes "say ""hi""".
std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

std::string CsvRow(const StoredDisk& disk, const FileRecord& f) {
    std::string attributes;
    for (const std::string_view a : AttributeNames(f.attributes))
        attributes += (attributes.empty() ? "" : " ") + std::string(a);
    // Directories and files not read whole have no digests of real contents, so their three
    // checksum fields stay empty.
    const bool hashed = !f.IsDirectory() && f.readable;
    const std::array<std::string, 14> fields = {std::to_string(disk.id),
                                                disk.facts.volumeLabel.value_or(""),
                                                disk.facts.LibraryCode(),
                                                disk.facts.source,
                                                f.directory,
                                                f.name,
                                                f.longName,
                                                std::to_string(f.size),
                                                DosStamp(f.date, f.time),
                                                attributes,
                                                std::to_string(f.firstCluster),
                                                hashed ? Crc32Hex(f.digests.crc32) : "",
                                                hashed ? Hex(f.digests.md5) : "",
                                                hashed ? Hex(f.digests.sha1) : ""};
    // TerminalSafe goes first, so that CsvField judges and quotes the text as it will be written.
    std::string row;
    // Names and notes from disks may hold control characters: as \xNN, never themselves.
    for (std::size_t i = 0; i < fields.size(); ++i)
        row += (i ? "," : "") + CsvField(TerminalSafe(fields[i]));
    return row + "\r\n";
}

void Write(std::FILE* out, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

// The path of a file as fiwalk names it: "/" between the parts, no leading one, the long name
// where there is one.
std::string DfxmlName(const FileRecord& f) {
    std::string path;
    // Starting at 1 drops the leading backslash: "\GAMES\DATA" gives "GAMES/DATA", and the root
    // "\" gives an empty path, to which no slash is added.
    for (std::size_t at = 1; at < f.directory.size(); ++at)
        path.push_back(f.directory[at] == '\\' ? '/' : f.directory[at]);
    if (!path.empty()) path.push_back('/');
    return path + (f.longName.empty() ? f.name : f.longName);
}

// Writes one DFXML document over its lifetime: the constructor opens it and writes the metadata,
// each call of Disk adds a source and a volume, and the destructor closes it. The XML is complete
// only once the object is gone. Each Start needs its End, save the root's, and an Attribute must
// come straight after Start or another Attribute, before any content, as the writer can add
// attributes only while the start tag is open.
class Dfxml {
  public:
    explicit Dfxml(std::FILE* out)
        : writer_(xmlNewTextWriter(xmlOutputBufferCreateFile(out, nullptr))) {
        xmlTextWriterSetIndent(writer_, 1);
        xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr);
        // This element stays open for the volumes that follow; xmlTextWriterEndDocument in the
        // destructor ends it.
        Start("dfxml");
        Attribute("xmlns", "http://www.forensicswiki.org/wiki/Category:Digital_Forensics_XML");
        Attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
        Attribute("version", "1.0");
        Start("metadata");
        Element("dc:type", "Disk Image");
        End();
        Start("creator");
        Element("program", "tabry-catalogue");
        Element("version", TABRY_VERSION);
        End();
    }
    ~Dfxml() {
        xmlTextWriterEndDocument(writer_);
        xmlFreeTextWriter(writer_);
    }
    Dfxml(const Dfxml&) = delete;
    Dfxml& operator=(const Dfxml&) = delete;

    void Disk(const StoredDisk& disk, const std::vector<FileRecord>& files) {
        // The source is closed before the volume opens, so the two are siblings under dfxml.
        Start("source");
        Element("image_filename", disk.facts.source);
        End();
        Start("volume");
        Attribute("offset", "0");
        Element("ftype_str", disk.facts.format);
        for (const FileRecord& f : files) File(f);
        End();
    }

  private:
    void File(const FileRecord& f) {
        Start("fileobject");
        Element("filename", DfxmlName(f));
        Element("name_type", f.IsDirectory() ? "d" : "r");
        Element("filesize", std::to_string(f.size));
        Element("alloc", "1");
        const std::string stamp = DosStamp(f.date, f.time);
        // When the stamp is empty the element is left out rather than written empty.
        if (!stamp.empty()) Element("mtime", stamp);
        if (!f.IsDirectory() && f.readable) {
            Start("hashdigest");
            Attribute("type", "md5");
            // The digest is written as the text of the element Start opened, since Element has no
            // place for the type attribute.
            xmlTextWriterWriteString(writer_, Xml(Hex(f.digests.md5)));
            End();
            Start("hashdigest");
            Attribute("type", "sha1");
            xmlTextWriterWriteString(writer_, Xml(Hex(f.digests.sha1)));
            End();
        }
        End();
    }

    // The pointer is into `text` and lasts no longer: with a temporary, as in the calls here, it
    // is good until the end of the full expression, so it must not be stored.
    static const xmlChar* Xml(const std::string& text) {
        return reinterpret_cast<const xmlChar*>(text.c_str());
    }
    void Start(const char* name) {
        xmlTextWriterStartElement(writer_, reinterpret_cast<const xmlChar*>(name));
    }
    void End() { xmlTextWriterEndElement(writer_); }
    void Attribute(const char* name, const std::string& value) {
        xmlTextWriterWriteAttribute(writer_, reinterpret_cast<const xmlChar*>(name),
                                    Xml(TerminalSafe(value)));
    }
    void Element(const char* name, const std::string& value) {
        // XML holds no control characters (nor should a terminal see them): as \xNN.
        xmlTextWriterWriteElement(writer_, reinterpret_cast<const xmlChar*>(name),
                                  Xml(TerminalSafe(value)));
    }

    xmlTextWriterPtr writer_;
};

// The disks named (by number or by a source's path), or every disk; nothing when one named
// is not in the catalogue.
std::optional<std::vector<std::int64_t>> Selected(Store& store,
                                                  const std::vector<std::string>& names,
                                                  const Streams& io) {
    // The order of the names is kept, and so are repeats: a disk named twice is exported twice.
    std::vector<std::int64_t> ids;
    if (names.empty()) {
        for (const StoredDisk& d : store.Disks()) ids.push_back(d.id);
        return ids;
    }
    for (const std::string& name : names) {
        std::int64_t id = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
        std::optional<std::int64_t> found;
        // The number must be the whole name and belong to a stored disk. "12.img" stops at the dot
        // and is tried as a path, as is "12" when there is no disk 12.
        if (error == std::errc() && end == name.data() + name.size() && store.Disk(id)) found = id;
        if (!found) found = store.DiskOfSource(SourcePath(name));
        if (!found) {
            std::fprintf(io.err, "tabry-catalogue: %s: no such disk in the catalogue\n",
                         TerminalSafe(name).c_str());
            // One unknown name ends the search, and as ExportCommand selects before it writes, no
            // manifest is begun.
            return std::nullopt;
        }
        ids.push_back(*found);
    }
    return ids;
}

}  // namespace

int ExportCommand(Store& store, const std::string& format, const std::vector<std::string>& disks,
                  const Streams& io) {
    const auto ids = Selected(store, disks, io);
    if (!ids) return SomeFailed;
    DiskCache cache(store);
    if (format == "dfxml") {
        std::fflush(io.out);
        // Its destructor ends the document as this block is left, after the last disk is written.
        Dfxml xml(io.out);
        for (const std::int64_t id : *ids) xml.Disk(cache.Get(id), store.Files(id));
        return AllDone;
    }
    // A format other than dfxml and csv is written with FileLine, one line for each file and no
    // header row.
    const bool csv = format == "csv";
    if (csv) {
        std::string header;
        for (const std::string_view c : CsvColumns)
            header += (header.empty() ? "" : ",") + std::string(c);
        Write(io.out, header + "\r\n");
    }
    for (const std::int64_t id : *ids) {
        // The cache keeps the disk, so the reference stays good while its rows are written.
        const StoredDisk& disk = cache.Get(id);
        for (const FileRecord& f : store.Files(id))
            Write(io.out, csv ? CsvRow(disk, f) : FileLine(disk, f));
    }
    return AllDone;
}

}  // namespace tabry::collection
