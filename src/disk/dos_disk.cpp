/*
 * Turns DOS paths and search patterns into directory listings on the drives' volumes, and answers
 * searches, directory changes and file opens from them. An operation gets its drive through Use,
 * which has Refresh mount the path again where needed; Resolve then walks names from the root. The
 * listings from the root to the current directory stay on the drive as its trail, which must be
 * emptied whenever the volume is replaced. Searches live in a small ring of slots, and a caller's
 * record holds just a search id and a position, so FindFirst must come before FindNext or
 * FoundDetails.
 */
#include "disk/dos_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "disk/disk_image.h"
#include "disk/dos_names.h"
#include "disk/fat_volume.h"
#include "disk/host_volume.h"
#include "flux/flux_format.h"

namespace tabry {

namespace {

// An entry with one of these bits is left out of a search unless the search's mask has the same
// bit. Other attribute bits do not hide an entry.
constexpr std::uint8_t SearchHiddenBits =
    attr::Hidden | attr::System | attr::Directory | attr::VolumeLabel;

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The place of the first separator at or after `from`, or the path's size when there is none.
std::size_t NextSeparator(std::string_view path, std::size_t from) {
    while (from < path.size() && !IsSeparator(path[from])) ++from;
    return from;
}

// The place of the last separator, or npos.
std::size_t LastSeparator(std::string_view path) {
    // `at` is one past the place looked at, so the unsigned count can stop at 0 without wrapping.
    for (std::size_t at = path.size(); at > 0; --at) {
        if (IsSeparator(path[at - 1])) return at - 1;
    }
    return std::string_view::npos;
}

// Appends the names of a path to `names`; false when it holds an empty name ("A\\\\B").
bool AppendNames(std::string_view path, std::vector<std::string>& names) {
    // An empty path adds no names and succeeds: it is what remains of "\" once its separator is
    // taken off, and so stands for the root.
    if (path.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = NextSeparator(path, start);
        // A separator at the very end is refused here too: for "A\" the second round starts at 2,
        // the path's size, and finds nothing. Names before the empty one have been appended by
        // then, so a caller must drop the list on failure.
        if (end == start) return false;
        names.emplace_back(path.substr(start, end - start));
        if (end == path.size()) return true;
        start = end + 1;
    }
}

// Why a path that gave no volume could not be opened (0: it opens; its content is the matter).
// Asked only after a failure, so a drive that reads costs nothing more.
int OpenError(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting, as it would on a FIFO without a writer, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// The root, which has no names, gives an empty string, and there is no leading separator: {"A",
// "B"} gives "A\B".
std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += '\\';
        out += n;
    }
    return out;
}

}  // namespace

// No path is touched here: `looked` starts out false, so the first operation on a drive reads it.
DosDisk::DosDisk(const std::vector<DriveSpec>& drives, char defaultDrive)
    : default_(Upper(defaultDrive)) {
    for (const auto& spec : drives) {
        Drive d;
        d.letter = Upper(spec.letter);
        d.path = spec.path;
        drives_.push_back(std::move(d));
    }
}

void DosDisk::Attach(char letter, std::shared_ptr<Volume> volume) {
    Drive* d = Find(letter);
    if (d == nullptr) {
        drives_.push_back(Drive{});
        // Taken after the push, which may move the drives and leave earlier pointers to them
        // dangling.
        d = &drives_.back();
        d->letter = Upper(letter);
    }
    d->fixed = true;
    d->volume = std::move(volume);
    // The old directory and its listings belong to the volume just replaced, so the drive starts
    // again at the root.
    d->current.clear();
    d->trail.clear();
}

// Goes through Find, not Use, so asking for the volume does not look at the drive again.
std::shared_ptr<Volume> DosDisk::VolumeOf(char letter) {
    Drive* drive = Find(letter);
    return drive != nullptr ? drive->volume : nullptr;
}

std::vector<DosDisk::UnopenedDrive> DosDisk::UnopenedDrives() const {
    std::vector<UnopenedDrive> unopened;
    for (const Drive& d : drives_) {
        if (d.openError != 0) unopened.push_back({d.letter, d.path, d.openError});
    }
    return unopened;
}

DosDisk::Drive* DosDisk::Find(char letter) {
    if (letter == 0) letter = default_;
    letter = Upper(letter);
    const auto it = std::find_if(drives_.begin(), drives_.end(),
                                 [&](const Drive& d) { return d.letter == letter; });
    return it == drives_.end() ? nullptr : &*it;
}

DosDisk::Drive* DosDisk::Use(char letter) {
    Drive* d = Find(letter);
    // "A:*.*" looks at A: again, while "*.*" takes the default drive as it is unless `looked` is
    // false. A refresh may replace the volume, so a listing got from the drive before this call
    // must not be used after it.
    if (d != nullptr && (letter != 0 || !d->looked)) Refresh(*d);
    return d;
}

// An image file that has not changed keeps its volume; a device or a directory is read anew,
// since its disk or its files may have changed without a trace in the file system.
void DosDisk::Refresh(Drive& drive, const struct stat* known) {
    if (drive.fixed) return;
    // Set before the attempt, so that a drive that fails is not tried again by each operation that
    // names no letter. MountImage clears it again when it is abandoned.
    drive.looked = true;
    struct stat st {};
    if (known != nullptr) {
        st = *known;
    } else if (drive.path.empty() || ::stat(drive.path.c_str(), &st) != 0) {
        // An empty path never reaches stat(), so errno would say nothing about it; ENOENT takes
        // its place.
        drive.openError = drive.path.empty() ? ENOENT : errno;
        drive.volume.reset();
        // Without an identity the same file, once it is back, cannot pass for unchanged and is
        // mounted again. The current directory's names are kept, to be tried on the next volume.
        drive.identity.reset();
        drive.trail.clear();
        return;
    }
    const Identity id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::uint64_t>(st.st_size), st.st_mtim.tv_sec,
                      st.st_mtim.tv_nsec};
    // An unchanged archive that libdsk could not read is not handed to it again.
    if (S_ISREG(st.st_mode) && (drive.volume || drive.undecodable) && drive.identity == id) return;
    drive.undecodable = false;
    // A directory that KryoFluxFolder accepts is mounted as an image; any other is shown as a host
    // directory.
    if (S_ISDIR(st.st_mode) && !KryoFluxFolder(drive.path)) {
        drive.volume = HostVolume::Open(drive.path, readingHook_, hostEntryLimit_);
    } else {
        MountImage(drive, S_ISREG(st.st_mode));
    }
    drive.openError = drive.volume ? 0 : OpenError(drive.path);
    // The identity was taken before the mount, so a file that changes while it is read differs at
    // the next look and is read again.
    drive.identity = id;
    // These listings came from the former volume. The trail must be empty before the current
    // directory is resolved on the new one.
    drive.trail.clear();
    // The current directory stays where it was if the new disk has it.
    if (!drive.current.empty() && !Resolve(drive, drive.current)) drive.current.clear();
}

// The keys are served while an archive decodes; a key that unwinds abandons the decode and
// leaves the drive empty and to be looked at afresh.
void DosDisk::MountImage(Drive& drive, bool regularFile) {
    // A copy, so that a hook that sets another hook while the decode runs does not replace the
    // function being executed.
    const ReadingHook serve = *readingHook_;
    try {
        MountedImage image = tabry::MountImage(drive.path, regularFile, serve);
        drive.volume = std::move(image.volume);
        // Set only when the decoder was asked and gave no volume; Refresh then leaves the file
        // alone until its identity changes.
        drive.undecodable = image.decoded && !drive.volume;
    } catch (...) {
        drive.volume.reset();
        drive.identity.reset();
        drive.trail.clear();
        // Makes even an operation without a drive letter mount the image again.
        drive.looked = false;
        throw;
    }
}

// Walks the names from the root and builds the result in locals, so a failure leaves the drive's
// directory and trail as they were. The trail is one longer than the path throughout: {"A", "..",
// "B"} ends with the path {"B"} and the listings of the root and B.
std::optional<DosDisk::Place> DosDisk::Resolve(Drive& drive,
                                               const std::vector<std::string>& components) {
    if (!drive.volume) return std::nullopt;
    const Listing* root = drive.volume->Root();
    if (root == nullptr) return std::nullopt;
    std::vector<const Listing*> trail{root};
    trail.reserve(components.size() + 1);
    Place place;
    place.path.reserve(components.size());
    for (const std::string& name : components) {
        if (name == ".") continue;
        if (name == "..") {
            // There is nothing above the root, so the whole path fails; this also keeps the root's
            // listing in the trail.
            if (place.path.empty()) return std::nullopt;
            place.path.pop_back();
            trail.pop_back();
            continue;
        }
        const auto key = SearchKey(name);
        if (!key || HasWildcards(*key)) return std::nullopt;
        DosName wanted;
        AssignNameOfKey(*key, wanted);
        const Listing& here = *trail.back();
        // Two directories of one name are not enterable (the volume marks them so): a path
        // cannot tell them apart.
        const auto found =
            std::find_if(here.entries.begin(), here.entries.end(), [&](const DirEntry& e) {
                return (e.attribute & attr::Directory) && !(e.attribute & attr::VolumeLabel) &&
                       NameIs(e.name, wanted);
            });
        if (found == here.entries.end() || !found->enterable) return std::nullopt;
        const Listing* next = drive.volume->Subdirectory(here, *found);
        if (next == nullptr) return std::nullopt;
        trail.push_back(next);
        // The name as the directory entry has it, not as the caller typed it.
        place.path.push_back(found->name.String());
    }
    place.trail = std::move(trail);
    return place;
}

const Listing* DosDisk::CurrentListing(Drive& drive) {
    // An empty trail means not yet found on this volume; at the root it holds one listing.
    // Resolving it here puts the cost on the first operation that needs it.
    if (drive.trail.empty()) {
        if (auto place = Resolve(drive, drive.current)) drive.trail = std::move(place->trail);
    }
    return drive.trail.empty() ? nullptr : drive.trail.back();
}

// Back to the parent of the current directory, along the listings that led here.
bool DosDisk::LeaveDirectory(Drive& drive) {
    // CurrentListing also fills the trail, which the lines below need: below the root it holds at
    // least two listings, so one is left after the pop.
    if (CurrentListing(drive) == nullptr || drive.current.empty()) return false;
    const Listing* left = drive.trail.back();
    drive.current.pop_back();
    drive.trail.pop_back();
    // Must follow the pop, or this drive's own trail would still hold the listing and keep it from
    // being dropped.
    Forget(drive, left);
    return true;
}

// Lets the volume drop a listing that no drive's current directory passes through any more;
// the searches made in it end.
void DosDisk::Forget(const Drive& drive, const Listing* listing) {
    // All drives are checked, since one volume may be attached under several letters.
    for (const Drive& other : drives_) {
        if (other.volume == drive.volume &&
            std::find(other.trail.begin(), other.trail.end(), listing) != other.trail.end())
            return;
    }
    // Done before the volume drops the listing, to which these searches point. A cleared slot has
    // id 0, which matches no live record, so FindNext on such a search finds nothing.
    for (Search& s : searches_)
        if (s.listing == listing) s = Search{};
    drive.volume->Forget(*listing);
}

void DosDisk::Keep(char letter, const struct stat* known) {
    Drive* d = Find(letter);
    if (d == nullptr || d->fixed) return;
    // Must come before `fixed` is set, since Refresh returns at once for a fixed drive.
    Refresh(*d, known);
    d->fixed = true;
}

// For "A:\GAMES\*.*" the drive is A:, `last` becomes "*.*" and the listing is that of GAMES. The
// drive may be set even when the result is null.
const Listing* DosDisk::DirectoryOf(std::string_view path, Drive*& drive, std::string_view& last) {
    char letter = 0;
    if (path.size() >= 2 && path[1] == ':') {
        letter = path[0];
        // A zero byte before the colon is refused, because Use would take 0 for the default drive.
        if (letter == 0) return nullptr;
        path.remove_prefix(2);
    }
    drive = Use(letter);
    if (drive == nullptr) return nullptr;
    const std::size_t cut = LastSeparator(path);
    last = cut == std::string_view::npos ? path : path.substr(cut + 1);
    if (cut == std::string_view::npos) return CurrentListing(*drive);
    std::string_view dir = path.substr(0, cut);
    std::vector<std::string> components;
    if (IsSeparator(path[0])) {
        // For "\*.*" the separator is at 0 and `dir` is already empty; no names remain, which
        // resolves to the root.
        if (!dir.empty()) dir.remove_prefix(1);
    } else {
        components = drive->current;
    }
    if (!AppendNames(dir, components)) return nullptr;
    const auto place = Resolve(*drive, components);
    return place ? place->trail.back() : nullptr;
}

// Selecting a drive does not read it (as DOS does not): the next operation on it looks at it.
void DosDisk::SelectDefaultDrive(char drive) {
    // Zero is turned away first, since Find would answer it with the present default drive.
    Drive* d = drive == 0 ? nullptr : Find(drive);
    if (d == nullptr) return;
    d->looked = false;
    default_ = d->letter;
}

std::optional<std::string> DosDisk::GetCurrentDirectory(char drive) {
    Drive* d = Use(drive);
    if (d == nullptr || CurrentListing(*d) == nullptr) return std::nullopt;
    return Join(d->current);
}

bool DosDisk::ChangeDirectory(std::string_view path) {
    char letter = 0;
    if (path.size() >= 2 && path[1] == ':') {
        letter = path[0];
        if (letter == 0) return false;
        path.remove_prefix(2);
    }
    Drive* d = Use(letter);
    if (d == nullptr || path.empty()) return false;
    const bool absolute = IsSeparator(path[0]);
    if (absolute) path.remove_prefix(1);
    // One separator at the end is allowed, so "GAMES\" enters GAMES; a second one is left for
    // AppendNames to refuse. For "\" nothing is left by now, and the root is entered.
    if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
    // A plain ".." goes back along the trail and lets the volume drop the listing left behind.
    // "\.." is absolute, so it goes to Resolve, which refuses it.
    if (!absolute && path == "..") return LeaveDirectory(*d);
    std::vector<std::string> components;
    if (!absolute) components = d->current;
    if (!AppendNames(path, components)) return false;
    auto place = Resolve(*d, components);
    if (!place) return false;
    d->current = std::move(place->path);
    d->trail = std::move(place->trail);
    return true;
}

// Enters a directory by its position in the listing, with no search by name. The record must come
// from a search of the default drive's current directory, which is checked by the listing's `ref`;
// positions count from 1, and 0 means nothing was found yet.
bool DosDisk::EnterFound(const SearchRecord& record) {
    Drive* d = Use(0);
    const Listing* here = d == nullptr ? nullptr : CurrentListing(*d);
    if (here == nullptr || here->ref != record.reservedDirectory || record.reservedPosition == 0 ||
        record.reservedPosition > here->entries.size())
        return false;
    const DirEntry& e = here->entries[record.reservedPosition - 1];
    if (!(e.attribute & attr::Directory) || (e.attribute & attr::VolumeLabel) || !e.enterable)
        return false;
    const Listing* next = d->volume->Subdirectory(*here, e);
    if (next == nullptr) return false;
    d->trail.push_back(next);
    d->current.push_back(e.name.String());
    return true;
}

bool DosDisk::FindFirst(std::string_view pattern, std::uint8_t mask, SearchRecord& record) {
    // Cleared first, so that after a failed search the record is one that FindNext refuses.
    record.reservedSearch = 0;
    Drive* d = nullptr;
    std::string_view name;
    const Listing* listing = DirectoryOf(pattern, d, name);
    static constexpr NameKey Everything = {'?', '?', '?', '?', '?', '?', '?', '?', '?', '?', '?'};
    // A walk searches every directory for "*.*": its key is known.
    const auto key = name == "*.*" ? std::optional<NameKey>(Everything) : SearchKey(name);
    if (listing == nullptr || !key) return false;
    // Id 0 marks a record without a search, so it is skipped when the counter wraps.
    if (++lastSearch_ == 0) ++lastSearch_;
    // Filled in place: the slot mostly holds the same volume already, which then is not
    // counted up and down again.
    Search& search = searches_[lastSearch_ % SearchSlots];
    // The search shares ownership of the volume, so its listing outlives a change of disk in the
    // drive. With 8 slots, search 9 takes the slot of search 1, whose records then no longer match
    // the id.
    if (search.volume != d->volume) search.volume = d->volume;
    search.id = lastSearch_;
    search.listing = listing;
    search.pattern = *key;
    search.everything = *key == Everything;
    search.exact = !HasWildcards(*key);
    if (search.exact) AssignNameOfKey(*key, search.name);
    search.mask = mask;
    record.reservedSearch = lastSearch_;
    record.reservedPosition = 0;
    record.reservedDirectory = listing->ref;
    return FindNext(record);
}

bool DosDisk::FindNext(SearchRecord& record) {
    // The record serves as both input and output here, which FindNextMany allows for.
    return FindNextMany(record, {&record, 1}) == 1;
}

std::size_t DosDisk::FindNextMany(SearchRecord& record, std::span<SearchRecord> out) {
    if (record.reservedSearch == 0) return 0;
    const Search& s = searches_[record.reservedSearch % SearchSlots];
    if (s.id != record.reservedSearch) return 0;
    const std::vector<DirEntry>& entries = s.listing->entries;
    // With a mask of attr::Directory, directories show up beside plain files, while hidden, system
    // and label entries stay out.
    const std::uint8_t hidden = SearchHiddenBits & ~s.mask;
    std::size_t found = 0;
    std::size_t i = record.reservedPosition;
    for (; i < entries.size() && found < out.size(); ++i) {
        const DirEntry& e = entries[i];
        if ((e.attribute & hidden) != 0) continue;
        if (!s.everything &&
            !(s.exact ? NameIs(e.name, s.name) : KeyMatches(s.pattern, KeyOfName(e.name))))
            continue;
        SearchRecord& r = out[found++];
        r.attribute = e.attribute;
        r.size = e.size;
        r.name = e.name;
        r.reservedSearch = record.reservedSearch;
        // One past the entry's index: it is where the next search goes on, and FoundDetails takes
        // 1 off to get back to the entry.
        r.reservedPosition = static_cast<std::uint32_t>(i + 1);
        r.reservedDirectory = record.reservedDirectory;
    }
    // Kept even when nothing matched, so that a repeated call does not go through the same entries
    // again.
    record.reservedPosition = static_cast<std::uint32_t>(i);
    // The caller's record becomes the last one found, ready to continue from. With matches at
    // indexes 2 and 6 and room for two, it ends at position 7.
    if (found > 0 && &out[found - 1] != &record) record = out[found - 1];
    return found;
}

std::optional<FoundEntryDetails> DosDisk::FoundDetails(const SearchRecord& record) {
    if (record.reservedSearch == 0 || record.reservedPosition == 0) return std::nullopt;
    const Search& s = searches_[record.reservedSearch % SearchSlots];
    if (s.id != record.reservedSearch) return std::nullopt;
    // Details are read for the whole listing at once and kept until another search is asked about.
    if (detailsSearch_ != s.id) {
        const auto* fat = dynamic_cast<const FatVolume*>(s.volume.get());
        // A volume that is not a FatVolume leaves the list empty, so the position check below
        // answers with nothing.
        details_ = fat != nullptr ? fat->Details(*s.listing) : std::vector<EntryDetails>{};
        detailsSearch_ = s.id;
    }
    if (record.reservedPosition > details_.size()) return std::nullopt;
    const EntryDetails& d = details_[record.reservedPosition - 1];
    return FoundEntryDetails{d.date, d.time, d.longName};
}

std::optional<DiskFree> DosDisk::GetDiskFreeSpace(char drive) {
    Drive* d = Use(drive);
    if (d == nullptr || !d->volume || d->volume->Root() == nullptr) return std::nullopt;
    return d->volume->Free();
}

std::optional<std::string> DosDisk::GetVolumeLabel(char drive) {
    Drive* d = Use(drive);
    if (d == nullptr || !d->volume) return std::nullopt;
    return d->volume->Label();
}

std::unique_ptr<TextFile> DosDisk::OpenTextFile(std::string_view name) {
    Drive* d = nullptr;
    std::string_view last;
    const Listing* listing = DirectoryOf(name, d, last);
    const auto key = SearchKey(last);
    if (listing == nullptr || !key || HasWildcards(*key)) return nullptr;
    DosName wanted;
    AssignNameOfKey(*key, wanted);
    // An entry with any of these bits is passed over even if its name fits, and the loop goes on
    // to the next one.
    constexpr std::uint8_t NotPlain =
        attr::Hidden | attr::System | attr::Directory | attr::VolumeLabel;
    for (const DirEntry& e : listing->entries) {
        if ((e.attribute & NotPlain) == 0 && NameIs(e.name, wanted))
            return d->volume->Open(*listing, e);
    }
    return nullptr;
}

std::vector<DosDisk::DriveSpec> DrivesFromEnvironment() {
    auto from = [](const char* variable, const char* fallback) {
        // A variable set to an empty string counts as set: the path is then empty, and Refresh
        // treats that as an empty drive.
        const char* value = std::getenv(variable);
        return std::string(value != nullptr ? value : fallback);
    };
    std::string start;
    // With a null buffer getcwd allocates the string itself, so it is released with free(). Should
    // it fail, C: has an empty path and is an empty drive.
    if (char* cwd = ::getcwd(nullptr, 0)) {
        start = cwd;
        std::free(cwd);
    }
    return {{'A', from("TABRY_DRIVE_A", "/dev/fd0")},
            {'B', from("TABRY_DRIVE_B", "/dev/fd1")},
            {'C', start}};
}

std::unique_ptr<DosDisk> MakeDosDisk() {
    return std::make_unique<DosDisk>(DrivesFromEnvironment(), 'C');
}

}  // namespace tabry
