// add: the sources are read and hashed on every core, and stored one at a time in the order
// given, each disk in a transaction of its own.

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include "collection/commands.h"
#include "collection/read_disk.h"
#include "collection/shown_text.h"

namespace tabry::collection {

namespace {

// How many disks may be read ahead of the one being stored, per reader.
constexpr std::size_t ReadAheadPerReader = 2;
constexpr std::string_view Prefix = "tabry-catalogue: ";

struct OutcomeWord {
    AddOutcome outcome;
    std::string_view word;
};
constexpr OutcomeWord OutcomeWords[] = {
    {AddOutcome::Added, "added"},
    {AddOutcome::NewSource, "the same disk as one already there, source added"},
    {AddOutcome::Replaced, "holds another disk now, replaced"},
    {AddOutcome::Unchanged, "unchanged, already there"},
};

// An outcome without an entry in the table gives an empty word.
std::string_view WordOf(AddOutcome outcome) {
    for (const OutcomeWord& w : OutcomeWords)
        if (w.outcome == outcome) return w.word;
    return {};
}

// The sources read in parallel; Take(k) waits for source k.
class Readers {
  public:
    // Keeps a reference to the sources, which must outlive the readers. The slots are sized in
    // full here, so they do not move while threads fill them. With 4 readers the window is 8:
    // sources 0 to 7 may be started before the first is taken, which bounds the results held in
    // memory.
    Readers(const std::vector<std::string>& sources, unsigned count)
        : sources_(sources),
          slots_(sources.size()),
          ready_(sources.size(), false),
          window_(std::max<std::size_t>(1, count) * ReadAheadPerReader) {
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    }
    // Also runs when storing a disk throws. Waiting threads wake and leave, but one that is in the
    // middle of a disk finishes it first, so the join can take as long as that read.
    ~Readers() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    Readers(const Readers&) = delete;
    Readers& operator=(const Readers&) = delete;

    // Call it once for each source, in ascending order. The window moves only with what has been
    // taken, so waiting for a source far ahead could block for good, and a second call for the
    // same source would return an empty outcome.
    ReadOutcome Take(std::size_t k) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ready_[k]; });
        ReadOutcome outcome = std::move(slots_[k]);
        slots_[k] = {};
        taken_ = k + 1;
        lock.unlock();
        // Readers and the taker wait on the same condition variable, so all are woken; waking just
        // one could pick a thread whose condition still does not hold.
        changed_.notify_all();
        return outcome;
    }

  private:
    void Work() {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return stopping_ || next_ >= sources_.size() || next_ < taken_ + window_;
                });
                if (stopping_ || next_ >= sources_.size()) return;
                // Claimed under the lock, so no two threads read the same source.
                k = next_++;
            }
            // Read without the lock, which is what lets the disks be read in parallel.
            ReadOutcome outcome = ReadDisk(sources_[k]);
            {
                const std::lock_guard lock(mutex_);
                slots_[k] = std::move(outcome);
                ready_[k] = true;
            }
            changed_.notify_all();
        }
    }

    const std::vector<std::string>& sources_;
    std::vector<ReadOutcome> slots_;
    std::vector<bool> ready_;
    std::size_t window_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

void Say(const Streams& io, const std::string& text) {
    // The prefix is printed with its length, since a string view need not end in a null character.
    std::fprintf(io.err, "%.*s%s\n", static_cast<int>(Prefix.size()), Prefix.data(), text.c_str());
    std::fflush(io.err);
}

}  // namespace

std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills the caller's own structure instead of a shared static one.
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

int AddCommand(Store& store, const std::vector<std::string>& sources, const Streams& io,
               unsigned readers) {
    // hardware_concurrency may return 0 when the number is unknown, so at least one reader is
    // used. The count is then capped at the number of sources; with no sources no thread starts
    // and only the closing line is printed.
    if (readers == 0) readers = std::max(1U, std::thread::hardware_concurrency());
    readers = static_cast<unsigned>(std::min<std::size_t>(readers, sources.size()));
    Readers reading(sources, readers);
    int stored = 0;
    int skipped = 0;
    const std::string total = std::to_string(sources.size());
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const std::string shown = TerminalSafe(sources[k]);
        ReadOutcome outcome = reading.Take(k);
        if (!outcome.disk) {
            ++skipped;
            Say(io, shown + ": skipped: " + outcome.problem);
            continue;
        }
        const DiskRecord& disk = *outcome.disk;
        // Only this thread uses the store, so disks go in by source order, whichever read finishes
        // first.
        const AddOutcome added = store.Add(disk, NowUtc());
        ++stored;
        std::string line = "disk ";
        // Counts places in the source list, skipped ones included: with the second of three
        // skipped, the last still reads "disk 3 of 3".
        line += std::to_string(k + 1);
        line += " of ";
        line += total;
        line += ": ";
        line += shown;
        if (disk.volumeLabel) line += " (" + TerminalSafe(*disk.volumeLabel) + ")";
        Say(io,
            line + ", " + std::to_string(disk.fileCount) + " files: " + std::string(WordOf(added)));
    }
    Say(io, std::to_string(stored) + (stored == 1 ? " disk" : " disks") + " read, " +
                std::to_string(skipped) + (skipped == 1 ? " source" : " sources") + " skipped");
    // One skipped source is enough for SomeFailed, even though the other disks have been stored.
    return skipped > 0 ? SomeFailed : AllDone;
}

}  // namespace tabry::collection
