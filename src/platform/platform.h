#pragma once
// The interfaces through which the program reaches the machine. The core sees only these; the
// real adapters (terminal, ALSA, FAT images and directories, printer port) and the test
// platform implement them. No operation here throws on failure: results tell.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"

namespace tabry {

class Screen;

// Shows the screen model (cells, cursor, palette) on the real display.
class Display {
  public:
    virtual ~Display() = default;
    // Renders what changed since the last call.
    virtual void Present(const Screen& screen) = 0;
    // True when the display shows no colours (the monochrome adapter).
    [[nodiscard]] virtual bool IsMonochrome() const = 0;
};

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // The next key if one is waiting; never waits.
    [[nodiscard]] virtual std::optional<Key> Poll() = 0;
    // Waits until a key may be waiting, at most `seconds` (negative: without limit).
    virtual void WaitForInput(double seconds) = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual void Sleep(double seconds) = 0;
};

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Sounds a square wave (hz 0 or less: silence); takes `seconds` whether or not anything
    // is heard.
    virtual void Tone(double hz, double seconds) = 0;
    // A random number in [0, 1).
    [[nodiscard]] virtual double Random() = 0;
};

// What a printer port calls every short while as long as it waits for its printer: true to go
// on waiting, false to give up at once (as at the time-out). It may throw (a function key that
// unwinds): the wait is then abandoned and the write or the closing counts as failed.
using PrinterWaitingHook = std::function<bool()>;

class PrinterPort {
  public:
    virtual ~PrinterPort() = default;
    // Sends the bytes in order; a refused byte ends the write. Returns how many went out.
    [[nodiscard]] virtual std::size_t Write(std::string_view bytes) = 0;
    // Puts in the hook that waits for the printer call (empty: none).
    virtual void SetWaitingHook(const PrinterWaitingHook& /*hook*/) {}
    // True when the printer has failed in a way its writes do not show (a print command that
    // ended with an error or by a signal); asked when a job's bytes are out. Never waits.
    [[nodiscard]] virtual bool HasFailed() { return false; }
    // Bytes that went out but that the printer will never take: what a print command that has
    // ended left unread in its pipe. Never waits.
    [[nodiscard]] virtual std::size_t BytesLost() { return 0; }
    // Ends the output: the printer is told that nothing more comes and is waited for until it
    // is done with what it was sent, at most the port's time-out. False when it failed then.
    // Writes after it go nowhere.
    [[nodiscard]] virtual bool Close() { return true; }
    // A print run (the labels of one print step) has ended: a port that hands its bytes to a
    // spooler sends what it holds as one job now. Empty when the run went out, else why not.
    [[nodiscard]] virtual std::string EndRun() { return {}; }
};

struct Date {
    int month = 1;
    int day = 1;
    int year = 1980;
};

class TextFile;

class SystemInfo {
  public:
    virtual ~SystemInfo() = default;
    [[nodiscard]] virtual Date Today() = 0;
    // The text after the program name, leading spaces removed.
    [[nodiscard]] virtual std::string CommandTail() = 0;
    // Opens a data file installed with the program (such as the default logo), or nothing.
    [[nodiscard]] virtual std::unique_ptr<TextFile> OpenInstalledFile(std::string_view name) = 0;
};

// Attribute bits of a directory entry, as DOS keeps them.
namespace attr {
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t System = 0x04;
inline constexpr std::uint8_t VolumeLabel = 0x08;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
}  // namespace attr

// A file name as a DOS search record holds it: base, dot and extension, no trailing blanks, at
// most 12 characters, kept in place (filling one costs no allocation). A longer text is cut.
class DosName {
  public:
    static constexpr std::size_t Capacity = 12;
    DosName() = default;
    DosName(std::string_view text) {
        length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
    }
    // The name of a key's parts, numbers whose byte i (from the least significant) is
    // character i: the eight bytes of the base, of which the first `baseLength` count, then
    // the dot and the three bytes of the extension, of which `length` leaves what counts.
    // Two stores, one over the other: what lies past the length is never looked at.
    void AssignParts(std::uint64_t base, std::uint32_t dotAndExt, std::size_t baseLength,
                     std::size_t length) {
        static_assert(Capacity == sizeof base + sizeof dotAndExt);
        if constexpr (std::endian::native == std::endian::big) {
            base = __builtin_bswap64(base);
            dotAndExt = __builtin_bswap32(dotAndExt);
        }
        std::memcpy(chars_.data(), &base, sizeof base);
        std::memcpy(chars_.data() + baseLength, &dotAndExt, sizeof dotAndExt);
        length_ = static_cast<std::uint8_t>(length);
    }
    [[nodiscard]] std::string_view View() const { return {chars_.data(), length_}; }
    operator std::string_view() const { return View(); }
    [[nodiscard]] std::string String() const { return std::string(View()); }
    [[nodiscard]] bool empty() const { return length_ == 0; }
    [[nodiscard]] std::size_t size() const { return length_; }
    char operator[](std::size_t at) const { return chars_[at]; }
    friend bool operator==(const DosName& a, std::string_view b) { return a.View() == b; }

  private:
    std::array<char, Capacity> chars_{};
    std::uint8_t length_ = 0;
};

// The search record that find first / find next fill: the attribute byte, the file's size in
// bytes and the name (base, dot and extension, no trailing blanks; at most 12 characters). The
// reserved fields are the disk services' own: which search the record belongs to, which
// directory it searches and where it stands there (as DOS keeps the directory's cluster and
// the entry's number in its record).
struct SearchRecord {
    std::uint8_t attribute = 0;
    std::uint32_t size = 0;
    DosName name;
    std::uint32_t reservedSearch = 0;
    std::uint32_t reservedPosition = 0;
    std::uint64_t reservedDirectory = 0;
};

// What a directory entry holds beyond its search record: when it was last written and the
// long name the entries before it spell.
struct FoundEntryDetails {
    std::uint16_t date = 0;     // DOS packed: (year - 1980) << 9 | month << 5 | day; 0: none
    std::uint16_t time = 0;     // DOS packed: hours << 11 | minutes << 5 | seconds / 2
    std::string_view longName;  // UTF-8; empty when the entry has none
};

struct DiskFree {
    std::uint16_t sectorsPerCluster = 0;
    std::uint16_t bytesPerSector = 0;
    std::uint16_t availableClusters = 0;
    std::uint16_t totalClusters = 0;
};

// An open text file, read one byte at a time.
class TextFile {
  public:
    virtual ~TextFile() = default;
    // The next byte, or nothing at the end of the file (or on a read error).
    [[nodiscard]] virtual std::optional<std::uint8_t> Get() = 0;
};

// What the disk services call every few hundred entries while they read a long directory, so
// that the program can serve its keys meanwhile. It may throw (a function key that unwinds):
// the read is then abandoned, what it held is freed, and the directory is read afresh next time.
using ReadingHook = std::function<void()>;

// The DOS disk services: drives by letter (A, B, C), a default drive, a current directory per
// drive, and searches in the current directory of the default drive. Paths use "\" and are
// relative to the default drive; a path starting with "\" starts at its root. Nothing here is
// ever written to a disk.
class DiskServices {
  public:
    virtual ~DiskServices() = default;
    // Puts in the hook that long directory reads call (empty: none).
    virtual void SetReadingHook(ReadingHook hook) = 0;
    [[nodiscard]] virtual char GetDefaultDrive() = 0;
    virtual void SelectDefaultDrive(char drive) = 0;
    // The current directory of a drive (0: the default drive): without drive letter and
    // leading backslash, empty for the root; nothing when the drive cannot be read.
    [[nodiscard]] virtual std::optional<std::string> GetCurrentDirectory(char drive) = 0;
    // False when the directory does not exist or cannot be read; the current one then stays.
    [[nodiscard]] virtual bool ChangeDirectory(std::string_view path) = 0;
    // Makes current the subdirectory that `record` found in a search of the current directory
    // of the default drive, by its place there rather than by its name; false, the current
    // directory staying, when the record does not hold a subdirectory of the current directory
    // or it cannot be entered (where a change to its name would fail too). ".." leads back.
    [[nodiscard]] virtual bool EnterFound(const SearchRecord& record) = 0;
    // Find first: the first entry of the current directory of the default drive that matches
    // the pattern and the DOS attribute mask (0: plain files; 16: plain files and
    // subdirectories). Entries come in on-disk order. False when none matches or the search
    // fails. The pattern may carry a drive letter ("A:*.*").
    [[nodiscard]] virtual bool FindFirst(std::string_view pattern, std::uint8_t mask,
                                         SearchRecord& record) = 0;
    // Find next: the next match of the search the record belongs to; false at its end.
    [[nodiscard]] virtual bool FindNext(SearchRecord& record) = 0;
    // Find next, many at a time: the records that FindNext would give one by one, into `out`
    // from its front, as many as it holds or the search has left; how many. `record` then
    // stands where the last of them does. A long search costs a call per batch this way.
    [[nodiscard]] virtual std::size_t FindNextMany(SearchRecord& record,
                                                   std::span<SearchRecord> out) {
        std::size_t found = 0;
        while (found < out.size() && FindNext(record)) out[found++] = record;
        return found;
    }
    // The details of an entry that the latest search of the current directory found: nothing
    // when the drive keeps none (a host directory) or the record is of another search. The
    // long name's text stays valid until the next call.
    [[nodiscard]] virtual std::optional<FoundEntryDetails> FoundDetails(
        const SearchRecord& record) {
        (void)record;
        return std::nullopt;
    }
    // Free space of a drive (0: the default drive); nothing when it cannot be read.
    [[nodiscard]] virtual std::optional<DiskFree> GetDiskFreeSpace(char drive) = 0;
    // The volume label of a drive: its 11 characters, or nothing when it has none.
    [[nodiscard]] virtual std::optional<std::string> GetVolumeLabel(char drive) = 0;
    // Opens a plain file in the current directory of the default drive for reading.
    [[nodiscard]] virtual std::unique_ptr<TextFile> OpenTextFile(std::string_view name) = 0;
};

struct Platform {
    Display& display;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    DiskServices& disk;
    PrinterPort& printer;
    SystemInfo& system;
};

}  // namespace tabry
