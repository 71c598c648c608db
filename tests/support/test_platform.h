#pragma once
// The test platform: a scripted keyboard, a virtual clock, a recording speaker, printer and
// display, a fixed date and command tail, and an in-memory disk. Unit tests run the real core
// on it; nothing here touches the terminal or real time.

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/screen_model.h"

namespace tabry::test {

// Key shorthands.
inline Key Ch(char c) {
    return Key::Char(static_cast<std::uint8_t>(c));
}
inline Key Ext(std::uint8_t scanCode) {
    return Key::Extended(scanCode);
}
inline Key F(int n) {
    return Key::Function(n);
}
inline const Key Enter = Key::Char(keys::Enter);
inline const Key Esc = Key::Char(keys::Esc);
inline const Key Tab = Key::Char(keys::Tab);
inline const Key Backspace = Key::Char(keys::Backspace);
inline const Key Up = Key::Extended(scan::Up);
inline const Key Down = Key::Extended(scan::Down);
inline const Key Left = Key::Extended(scan::Left);
inline const Key Right = Key::Extended(scan::Right);
inline const Key Home = Key::Extended(scan::Home);
inline const Key End = Key::Extended(scan::End);
inline const Key Ins = Key::Extended(scan::Ins);
inline const Key Del = Key::Extended(scan::Del);
inline const Key ShiftTab = Key::Extended(scan::ShiftTab);
inline const Key AltC = Key::Extended(scan::AltC);
inline const Key AltR = Key::Extended(scan::AltR);
inline const Key CtrlLeft = Key::Extended(scan::CtrlLeft);
inline const Key CtrlRight = Key::Extended(scan::CtrlRight);
inline const Key CtrlEnd = Key::Extended(scan::CtrlEnd);

// Thrown when the program waits for a key and the script holds no more.
struct ScriptEnded {};

// Keys come in groups. A group arrives when the program waits for input with no key waiting
// (or when a test releases it), and all its keys are then waiting at once, as keys typed ahead
// are. So keys of one group can be discarded together by a flush; separate groups cannot.
class ScriptedKeyboard : public Keyboard {
  public:
    // One group of keys.
    ScriptedKeyboard& Press(std::initializer_list<Key> keys);
    ScriptedKeyboard& Press(Key key) { return Press({key}); }
    // One group of characters.
    ScriptedKeyboard& Type(std::string_view text);
    // Makes the next group waiting now (for keys that arrive during work, not at a wait).
    bool ReleaseNext();
    bool Exhausted() const { return groups_.empty() && waiting_.empty(); }
    std::size_t WaitCount() const { return waits_; }

    std::optional<Key> Poll() override;
    void WaitForInput(double seconds) override;

    // Runs when the program waits and the script is over, just before ScriptEnded is thrown:
    // the program's state can still be read there.
    std::function<void()> onExhausted;

  private:
    std::deque<std::vector<Key>> groups_;
    std::deque<Key> waiting_;
    std::size_t waits_ = 0;
};

class VirtualClock : public Clock {
  public:
    void Sleep(double seconds) override {
        now += seconds;
        slept += seconds;
    }
    double now = 0;
    double slept = 0;
};

class RecordingSpeaker : public Speaker {
  public:
    explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
    struct Tone {
        double hz;
        double seconds;
    };
    void Tone(double hz, double seconds) override;
    double Random() override;
    std::vector<struct Tone> tones;
    std::vector<double> randoms = {0.5};  // returned in turn, repeating the last
    std::function<void()> onTone;         // runs after each tone is recorded

  private:
    VirtualClock& clock_;
    std::size_t nextRandom_ = 0;
};

class RecordingPrinter : public PrinterPort {
  public:
    explicit RecordingPrinter(VirtualClock& clock) : clock_(clock) {}
    std::size_t Write(std::string_view bytes) override;
    void SetWaitingHook(const PrinterWaitingHook& hook) override { waitingHook = hook; }
    bool HasFailed() override { return failed; }
    std::size_t BytesLost() override { return lost; }
    bool Close() override;
    std::string EndRun() override;
    std::string bytes;
    std::size_t writes = 0;
    std::vector<std::size_t> runEnds;  // how many bytes had been taken at each end of a run
    std::string runFailure;            // what EndRun answers (a spooler that refused the run)
    bool refuse = false;               // every byte refused (printer off)
    // The printer stops taking bytes once it has taken this many (paper out).
    std::size_t capacity = static_cast<std::size_t>(-1);
    std::function<void()> onWrite;  // runs after each write
    // A write that finds no room waits for it, as a real port does: up to `timeout` seconds of
    // virtual time, the waiting hook called every `slice`.
    bool holdsUp = false;
    double timeout = 10;
    double slice = 0.04;
    double waited = 0;             // virtual seconds spent waiting, in all
    int holdUps = 0;               // writes that waited
    std::function<void()> onWait;  // runs at each slice of a wait, before the hook
    bool failed = false;           // what HasFailed tells
    std::size_t lost = 0;          // what BytesLost tells
    bool closeFails = false;       // what Close tells (false: it succeeds)
    int closes = 0;
    PrinterWaitingHook waitingHook;

  private:
    void WaitForRoom();
    VirtualClock& clock_;
};

class RecordingDisplay : public Display {
  public:
    void Present(const Screen& screen) override;
    bool IsMonochrome() const override { return monochrome; }
    bool monochrome = false;
    std::size_t presents = 0;
    std::function<void(const Screen&)> onPresent;  // sees every screen presented
    Palette lastPalette = DefaultPalette;
};

class FakeSystem : public SystemInfo {
  public:
    Date Today() override { return date; }
    std::string CommandTail() override { return tail; }
    std::unique_ptr<TextFile> OpenInstalledFile(std::string_view name) override;
    Date date{3, 15, 1988};
    std::string tail;
    std::map<std::string, std::string, std::less<>> installedFiles;
};

// An in-memory disk system: drives of entries with DOS attributes, in the order added.
class FakeDisk : public DiskServices {
  public:
    struct Entry {
        std::string name;
        std::uint8_t attribute = 0;
        std::string content;          // files
        std::vector<Entry> children;  // directories
    };
    struct Drive {
        Entry root{"", attr::Directory, {}, {}};
        std::optional<std::string> label;
        DiskFree free{2, 512, 100, 354};
        std::string current;  // current directory, "" for the root
    };

    // Adds a drive; `path` entries below are "DIR\\SUB\\NAME" relative to its root.
    Drive& AddDrive(char letter);
    void AddFile(char drive, std::string_view path, std::string content = {},
                 std::uint8_t attribute = 0);
    void AddDir(char drive, std::string_view path, std::uint8_t attribute = attr::Directory);

    // Kept, never called: the in-memory directories are short.
    void SetReadingHook(ReadingHook hook) override { readingHook = std::move(hook); }
    char GetDefaultDrive() override { return defaultDrive; }
    void SelectDefaultDrive(char drive) override;
    std::optional<std::string> GetCurrentDirectory(char drive) override;
    bool ChangeDirectory(std::string_view path) override;
    bool EnterFound(const SearchRecord& record) override;
    bool FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) override;
    bool FindNext(SearchRecord& record) override;
    std::optional<DiskFree> GetDiskFreeSpace(char drive) override;
    std::optional<std::string> GetVolumeLabel(char drive) override;
    std::unique_ptr<TextFile> OpenTextFile(std::string_view name) override;

    char defaultDrive = 'C';
    std::map<char, Drive> drives;
    ReadingHook readingHook;

  private:
    Drive* Find(char letter);
    Entry* Resolve(Drive& drive, std::string_view path);
    std::vector<SearchRecord> matches_;
    std::uint32_t search_ = 0;
};

struct TestPlatform {
    TestPlatform();
    RecordingDisplay display;
    ScriptedKeyboard keyboard;
    VirtualClock clock;
    RecordingSpeaker speaker{clock};
    FakeDisk disk;
    RecordingPrinter printer{clock};
    FakeSystem system;
    Platform platform{display, keyboard, clock, speaker, disk, printer, system};
};

}  // namespace tabry::test
