/*
 * Feeds scripted input to the code under test and records what that code does with its devices.
 * Keys move from groups to a waiting queue in WaitForInput and leave it through Poll. Tones and
 * printer waits add to the same virtual clock, so elapsed time can be checked exactly. The disk
 * keeps each drive as a tree of entries: Find picks the drive, Resolve walks the path, and the
 * directory, search and file calls build on both. A search must begin with FindFirst, which takes
 * a snapshot that FindNext then reads through the caller's record.
 */
#include "support/test_platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tabry::test {

ScriptedKeyboard& ScriptedKeyboard::Press(std::initializer_list<Key> keys) {
    groups_.emplace_back(keys);
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
    std::vector<Key> group;
    for (const char c : text) group.push_back(Ch(c));
    groups_.push_back(std::move(group));
    return *this;
}

bool ScriptedKeyboard::ReleaseNext() {
    if (groups_.empty()) return false;
    // The whole group becomes waiting at once, behind keys already there. An empty group still
    // counts as released and returns true.
    for (const Key& k : groups_.front()) waiting_.push_back(k);
    groups_.pop_front();
    return true;
}

std::optional<Key> ScriptedKeyboard::Poll() {
    if (waiting_.empty()) return std::nullopt;
    const Key k = waiting_.front();
    waiting_.pop_front();
    return k;
}

void ScriptedKeyboard::WaitForInput(double) {
    ++waits_;
    // Keys already waiting end the wait without using up a group, so a later group cannot arrive
    // before the earlier one has been polled. The exception is what gets a test out of a program
    // loop that would otherwise wait forever.
    if (!waiting_.empty()) return;
    if (ReleaseNext()) return;
    if (onExhausted) onExhausted();
    throw ScriptEnded{};
}

void RecordingSpeaker::Tone(double hz, double seconds) {
    tones.push_back({hz, seconds});
    // The clock moves before the hook runs, so onTone sees the time at the end of the tone.
    clock_.now += seconds;
    if (onTone) onTone();
}

double RecordingSpeaker::Random() {
    // Needs at least one value in randoms. With {0.2, 0.7} the calls give 0.2, 0.7, 0.7 and so on.
    const double r = randoms[std::min(nextRandom_, randoms.size() - 1)];
    ++nextRandom_;
    return r;
}

std::size_t RecordingPrinter::Write(std::string_view data) {
    ++writes;
    // The inner min keeps the unsigned subtraction from wrapping when capacity is set below what
    // was already taken. With capacity 100, 98 bytes held and 5 offered, room is 2, so 2 bytes are
    // kept and 2 is returned; with holdsUp the wait comes before that return.
    const std::size_t room = refuse ? 0 : capacity - std::min(capacity, bytes.size());
    const std::size_t taken = std::min(room, data.size());
    bytes.append(data.substr(0, taken));
    if (taken < data.size() && holdsUp) WaitForRoom();
    if (onWrite) onWrite();
    return taken;
}

// No room comes: the wait lasts until the time-out or until the hook ends it.
void RecordingPrinter::WaitForRoom() {
    ++holdUps;
    // Rounded, so that a quotient just below a whole number does not lose a slice; the defaults 10
    // and 0.04 give 250. A hook that answers false ends the wait before its slice is added to the
    // clock.
    const auto slices = static_cast<int>(std::lround(timeout / slice));
    for (int k = 0; k < slices; ++k) {
        if (onWait) onWait();
        if (waitingHook && !waitingHook()) return;
        clock_.now += slice;
        waited += slice;
    }
}

bool RecordingPrinter::Close() {
    ++closes;
    return !closeFails;
}

std::string RecordingPrinter::EndRun() {
    runEnds.push_back(bytes.size());
    return runFailure;
}

void RecordingDisplay::Present(const Screen& screen) {
    ++presents;
    lastPalette = screen.CurrentPalette();
    if (onPresent) onPresent(screen);
}

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast matters because toupper is undefined for negative char values, which bytes above
    // 0x7F can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Empty parts are dropped, so leading, trailing and doubled separators make no difference:
// "\DIR\\SUB/" gives DIR and SUB, and "\" gives no parts.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string JoinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "\\") + p;
    return out;
}

}  // namespace

FakeDisk::Drive& FakeDisk::AddDrive(char letter) {
    // Returns the existing drive if there is one, otherwise creates it with an empty root. Keys
    // are upper case, which Find relies on.
    return drives[static_cast<char>(std::toupper(letter))];
}

FakeDisk::Drive* FakeDisk::Find(char letter) {
    // Letter 0 stands for the default drive.
    if (letter == 0) letter = defaultDrive;
    const auto it =
        drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return it == drives.end() ? nullptr : &it->second;
}

// Walks down from the root, ignoring case; an empty path gives the root itself. The result may be
// a file, so callers that need a directory check the attribute. The pointer goes into a children
// vector and does not survive additions to that vector.
FakeDisk::Entry* FakeDisk::Resolve(Drive& drive, std::string_view path) {
    Entry* node = &drive.root;
    for (const auto& part : SplitPath(path)) {
        auto it = std::find_if(node->children.begin(), node->children.end(),
                               [&](const Entry& e) { return Upper(e.name) == Upper(part); });
        if (it == node->children.end()) return nullptr;
        node = &*it;
    }
    return node;
}

void FakeDisk::AddFile(char drive, std::string_view path, std::string content,
                       std::uint8_t attribute) {
    auto parts = SplitPath(path);
    const std::string name = parts.back();
    parts.pop_back();
    // The parent directory must have been added before, since the result is used unchecked; the
    // drive itself is created on demand. A second entry of the same name is appended too, and
    // Resolve finds the first.
    Entry* dir = Resolve(AddDrive(drive), JoinPath(parts));
    dir->children.push_back({name, attribute, std::move(content), {}});
}

void FakeDisk::AddDir(char drive, std::string_view path, std::uint8_t attribute) {
    auto parts = SplitPath(path);
    const std::string name = parts.back();
    parts.pop_back();
    Entry* dir = Resolve(AddDrive(drive), JoinPath(parts));
    dir->children.push_back({name, attribute, {}, {}});
}

void FakeDisk::SelectDefaultDrive(char drive) {
    if (Find(drive) != nullptr) defaultDrive = static_cast<char>(std::toupper(drive));
}

std::optional<std::string> FakeDisk::GetCurrentDirectory(char drive) {
    Drive* d = Find(drive);
    if (d == nullptr) return std::nullopt;
    return d->current;
}

bool FakeDisk::ChangeDirectory(std::string_view path) {
    Drive* d = Find(0);
    if (d == nullptr) return false;
    const bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
    std::vector<std::string> parts;
    // A relative path is put behind the current directory and then reduced: from "DIR\SUB",
    // "..\NEW" becomes "DIR\NEW". A ".." above the root fails, and the current directory changes
    // only once the target is known to be a directory.
    for (std::string& part : SplitPath(absolute ? path : d->current + "\\" + std::string(path))) {
        if (part != "..") {
            parts.push_back(std::move(part));
        } else if (parts.empty()) {
            return false;
        } else {
            parts.pop_back();
        }
    }
    const std::string target = JoinPath(parts);
    Entry* e = Resolve(*d, target);
    if (e == nullptr || (e->attribute & attr::Directory) == 0) return false;
    d->current = target;
    return true;
}

bool FakeDisk::EnterFound(const SearchRecord& record) {
    // The dot entries are refused here because ChangeDirectory would follow ".." to the parent.
    return (record.attribute & attr::Directory) && record.name != "." && record.name != ".." &&
           ChangeDirectory(record.name);
}

bool FakeDisk::FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) {
    matches_.clear();
    // A new number on each search makes records of earlier searches invalid, even when this one
    // fails.
    ++search_;
    char letter = 0;
    if (pattern.size() >= 2 && pattern[1] == ':') {
        letter = pattern[0];
        pattern.remove_prefix(2);
    }
    Drive* d = Find(letter);
    Entry* dir = d == nullptr ? nullptr : Resolve(*d, d->current);
    if (dir == nullptr) return false;
    // Only "*.*" works as a wildcard; any other pattern must equal a name, ignoring case.
    const bool all = pattern == "*.*";
    const std::uint8_t hiddenBits = attr::Hidden | attr::System | attr::VolumeLabel;
    std::vector<Entry> listed;
    if (dir != &d->root) {
        listed.push_back({".", attr::Directory, {}, {}});
        listed.push_back({"..", attr::Directory, {}, {}});
    }
    listed.insert(listed.end(), dir->children.begin(), dir->children.end());
    for (const Entry& e : listed) {
        // An entry with a hidden, system or label bit is listed only if the mask has every such
        // bit it carries. Directories need their own bit in the mask, while plain files always
        // pass.
        if (e.attribute & hiddenBits & ~mask) continue;
        if ((e.attribute & attr::Directory) && !(mask & attr::Directory)) continue;
        if (!all && Upper(e.name) != Upper(pattern)) continue;
        const auto size = static_cast<std::uint32_t>(e.content.size());
        matches_.push_back(
            {e.attribute, size, DosName(std::string_view(Upper(e.name))), search_, 0});
    }
    record.reservedSearch = search_;
    record.reservedPosition = 0;
    return FindNext(record);
}

bool FakeDisk::FindNext(SearchRecord& record) {
    // The position lives in the caller's record, so the record must come from the latest
    // FindFirst.
    if (record.reservedSearch != search_ || record.reservedPosition >= matches_.size())
        return false;
    const SearchRecord& m = matches_[record.reservedPosition];
    record.attribute = m.attribute;
    record.size = m.size;
    record.name = m.name;
    ++record.reservedPosition;
    return true;
}

std::optional<DiskFree> FakeDisk::GetDiskFreeSpace(char drive) {
    Drive* d = Find(drive);
    if (d == nullptr) return std::nullopt;
    return d->free;
}

std::optional<std::string> FakeDisk::GetVolumeLabel(char drive) {
    Drive* d = Find(drive);
    if (d == nullptr) return std::nullopt;
    return d->label;
}

namespace {
class StringFile : public TextFile {
  public:
    explicit StringFile(std::string text) : text_(std::move(text)) {}
    std::optional<std::uint8_t> Get() override {
        if (pos_ >= text_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(text_[pos_++]);
    }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};
}  // namespace

std::unique_ptr<TextFile> FakeSystem::OpenInstalledFile(std::string_view name) {
    // The name must match exactly, case included, unlike names on the disk.
    const auto it = installedFiles.find(name);
    if (it == installedFiles.end()) return nullptr;
    return std::make_unique<StringFile>(it->second);
}

std::unique_ptr<TextFile> FakeDisk::OpenTextFile(std::string_view name) {
    Drive* d = Find(0);
    Entry* dir = d == nullptr ? nullptr : Resolve(*d, d->current);
    if (dir == nullptr) return nullptr;
    // Looks only in the default drive's current directory, and compares the whole name, so a path
    // finds nothing.
    for (const Entry& e : dir->children) {
        if (Upper(e.name) == Upper(name) && (e.attribute & attr::Directory) == 0)
            return std::make_unique<StringFile>(e.content);
    }
    return nullptr;
}

TestPlatform::TestPlatform() {
    // Drive C holds a logo file of 47 lines, as the program's start directory does.
    std::string logo;
    for (int i = 1; i <= 47; ++i) logo += "LOGO LINE " + std::to_string(i) + "\r\n";
    disk.AddFile('C', "WIDELOGO.TXT", logo);
}

}  // namespace tabry::test
