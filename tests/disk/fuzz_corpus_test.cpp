// Replays the kept fuzz inputs (seeds and every input that once failed) through the entry
// points of the fuzz targets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "disk/fat_volume.h"
#include "disk/isolated_decode.h"
#include "flux/flux_format.h"
#include "support/fat_fixture.h"
#include "support/fuzz_entries.h"

namespace tabry {
namespace {

std::filesystem::path CorpusDir(const std::string& folder) {
    return std::filesystem::path(TABRY_SOURCE_DIR) / "fuzz" / "corpus" / folder;
}

template <typename Entry>
void Replay(const std::string& folder, Entry entry) {
    int inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(CorpusDir(folder))) {
        SCOPED_TRACE(file.path().string());
        const std::string bytes = test::ReadWholeFile(file.path().string());
        entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

// The archive families, by their corpus folders' names.
constexpr const char* ArchiveFamilies[] = {"imd", "tele", "copyqm", "dsk", "apridisk", "cfi"};

constexpr const char* FluxFormatKeys[] = {"mfi", "scp", "hfe", "kryoflux"};

// Every kept flux input through the flux decoder; the seeds decode to a volume.
TEST(FuzzCorpus, FluxImages) {
    for (const char* format : FluxFormatKeys) {
        SCOPED_TRACE(format);
        Replay(std::string("flux_") + format, [&](const std::uint8_t* data, std::size_t size) {
            fuzz::ExerciseFlux(data, size, format);
        });
        for (const auto& file :
             std::filesystem::directory_iterator(CorpusDir(std::string("flux_") + format))) {
            if (file.path().filename().string().starts_with("fuzzed-")) continue;
            SCOPED_TRACE(file.path().string());
            // A KryoFlux stream file names its set: the folder it lies in.
            auto source = DecodeFlux(*FluxFormatNamed(format), file.path().string());
            ASSERT_NE(source, nullptr);
            EXPECT_NE(FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source))), nullptr);
        }
    }
}

TEST(FuzzCorpus, FatImages) {
    Replay("fat_image", fuzz::ExerciseFatImage);
}
// Through the child, as the program decodes: whatever libdsk makes of a kept input, this
// process goes on.
TEST(FuzzCorpus, ArchiveImages) {
    for (const char* family : ArchiveFamilies) {
        SCOPED_TRACE(family);
        const auto formats = fuzz::FamilyFormats(family);
        Replay(std::string("archive_") + family, [&](const std::uint8_t* data, std::size_t size) {
            fuzz::ExerciseArchive(data, size, formats);
        });
    }
}

// The seeds (every kept input not named "fuzzed-") are sound images of their family, so that
// fuzzing starts from disks that decode.
TEST(FuzzCorpus, ArchiveSeedsDecodeToAVolume) {
    for (const char* family : ArchiveFamilies) {
        for (const auto& file :
             std::filesystem::directory_iterator(CorpusDir(std::string("archive_") + family))) {
            if (file.path().filename().string().starts_with("fuzzed-")) continue;
            SCOPED_TRACE(file.path().string());
            const int fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
            auto source = DecodeIsolated(fd, fuzz::FamilyFormats(family));
            ::close(fd);
            ASSERT_TRUE(source);
            const auto volume = FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source)));
            ASSERT_TRUE(volume);
            EXPECT_FALSE(volume->Root()->entries.empty());
        }
    }
}

TEST(FuzzCorpus, TextItems) {
    Replay("text_items", fuzz::ExerciseTextItems);
}
TEST(FuzzCorpus, RescueMaps) {
    Replay("rescue_map", fuzz::ExerciseRescueMap);
}
TEST(FuzzCorpus, SectorRecords) {
    Replay("sector_records", fuzz::ExerciseSectorRecords);
}
TEST(FuzzCorpus, KeyDecoder) {
    Replay("key_decoder", fuzz::ExerciseKeyDecoder);
}

}  // namespace
}  // namespace tabry
