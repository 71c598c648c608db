/*
 * Feeds arbitrary bytes to the disk reader and catalogue scan, the text item reader and the key
 * decoder. Input that is refused or ends early is a normal outcome; a broken rule ends the process
 * through Check, so that a fuzzer or a replaying test notices it.
 */
#include "fuzz_entries.h"

#include <cstdlib>
#include <vector>

#include "catalogue/get_vol.h"
#include "catalogue/scan_disk.h"
#include "catalogue/text_items.h"
#include "foundation/context.h"
#include "platform/byte_source.h"
#include "platform/dos_disk.h"
#include "platform/fat_volume.h"
#include "platform/key_decoder.h"
#include "support/test_platform.h"

namespace tabry::fuzz {

namespace {

// A file is read this far at most: enough to cross a few clusters.
constexpr std::size_t FileReadLimit = 4096;

// Aborts in every build type, unlike assert, which NDEBUG removes.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Walks the tree depth first. Names must be 1 to 12 characters, as in 8.3 with its dot, and free
// of control codes; a folder or file that cannot be opened is passed over.
void ReadEverything(FatVolume& volume, const Listing& dir) {
    for (const DirEntry& e : dir.entries) {
        for (const char c : e.name) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
        Check(!e.name.empty() && e.name.size() <= 12);
        if (e.attribute & attr::Directory) {
            if (const Listing* sub = volume.Subdirectory(dir, e)) ReadEverything(volume, *sub);
        } else if (auto file = volume.Open(dir, e)) {
            for (std::size_t n = 0; n < FileReadLimit && file->Get(); ++n) {
            }
        }
    }
}

// Borrows the bytes without copying them, so the buffer must outlive the reader.
class BytesFile : public TextFile {
  public:
    BytesFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> Get() override {
        if (at_ == size_) return std::nullopt;
        return data_[at_++];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

void ExerciseFatImage(const std::uint8_t* data, std::size_t size) {
    auto source = std::make_shared<MemoryByteSource>(std::vector<std::uint8_t>(data, data + size));
    const auto volume = FatVolume::Mount(source);
    if (!volume) return;
    if (const Listing* root = volume->Root()) ReadEverything(*volume, *root);
    volume->Label();
    volume->Free();

    // The whole scan, on a fresh mount so that it meets the volume unread.
    test::TestPlatform tp;
    DosDisk disk({}, 'C');
    // The second mount shares the byte source but none of the state the walk above built up.
    disk.Attach('A', FatVolume::Mount(source));
    disk.Attach('C', nullptr);
    Platform platform{tp.display, tp.keyboard, tp.clock, tp.speaker, disk, tp.printer, tp.system};
    Context ctx(platform);
    ctx.state.menu.LabelSize = LabelSizeOf(4);
    ctx.state.menu.LabelWidth = 80;
    // The scan may leave by either exception; the checks after it must hold even for a catalogue
    // cut short.
    try {
        ScanDisk(ctx, "A:*.*");
    } catch (const Unwind&) {
    } catch (const test::ScriptEnded&) {
    }
    std::string label(12, ' ');
    GetVol(ctx, "A", label);
    Check(label.size() == 12);
    Check(ctx.catalogue.FileNames.size() <= static_cast<std::size_t>(MaxCatalogueFiles));
}

void ExerciseTextItems(const std::uint8_t* data, std::size_t size) {
    BytesFile file(data, size);
    TextItemReader reader(file);
    std::size_t items = 0;
    while (const auto item = ReadTextItem(reader)) {
        Check(item->size() <= MaxTextItem);
        // Bounds the loop: 3 bytes may give at most 4 items, so a reader that stops consuming
        // input aborts instead of running forever.
        Check(++items <= size + 1);
    }
}

void ExerciseKeyDecoder(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    // Three bytes make one event: a kind, then a value with its low byte first, so 0x41 0x01 is
    // 0x141. One or two bytes left over are ignored.
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const std::uint32_t value = data[i + 1] | (static_cast<std::uint32_t>(data[i + 2]) << 8);
        switch (data[i] % 3) {
            case 0:
                (void)decoder.Feed(RawInput::Char(static_cast<char32_t>(value)));
                break;
            case 1:
                (void)decoder.Feed(RawInput::KeyCode(static_cast<int>(value)));
                break;
            default:
                (void)decoder.Feed(RawInput::Timeout());
                // A timeout must settle whatever sequence was begun, leaving nothing pending.
                Check(!decoder.Pending());
                break;
        }
    }
}

}  // namespace tabry::fuzz
