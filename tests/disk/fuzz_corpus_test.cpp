// Replays the kept fuzz inputs (seeds and every input that once failed) through the entry
// points of the fuzz targets.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "disk/archive_format.h"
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

// Every format of the archive table has a corpus folder, named by its key, from which its fuzz
// targets are made; every such folder is a format's.
TEST(FuzzCorpus, ArchiveFoldersAreTheTablesFormats) {
    std::vector<std::string> folders;
    for (const auto& entry : std::filesystem::directory_iterator(CorpusDir(""))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("archive_")) folders.push_back(name.substr(8));
    }
    std::vector<std::string> keys;
    for (const ArchiveFormat& format : ArchiveFormats()) keys.emplace_back(format.key);
    std::sort(folders.begin(), folders.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(folders, keys);
}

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
    for (const ArchiveFormat& format : ArchiveFormats()) {
        SCOPED_TRACE(std::string(format.key));
        Replay("archive_" + std::string(format.key),
               [&](const std::uint8_t* data, std::size_t size) {
                   fuzz::ExerciseArchive(data, size, format);
               });
    }
}

// The seeds (every kept input not named "fuzzed-") are sound images of their family, so that
// fuzzing starts from disks that decode.
TEST(FuzzCorpus, ArchiveSeedsDecodeToAVolume) {
    for (const ArchiveFormat& format : ArchiveFormats()) {
        int seeds = 0;
        for (const auto& file :
             std::filesystem::directory_iterator(CorpusDir("archive_" + std::string(format.key)))) {
            if (file.path().filename().string().starts_with("fuzzed-")) continue;
            SCOPED_TRACE(file.path().string());
            ++seeds;
            const int fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
            auto source = DecodeIsolated(fd, *format.decoder, &format);
            ::close(fd);
            ASSERT_TRUE(source);
            const auto volume = FatVolume::Mount(std::shared_ptr<ByteSource>(std::move(source)));
            ASSERT_TRUE(volume);
            EXPECT_FALSE(volume->Root()->entries.empty());
        }
        EXPECT_GT(seeds, 0) << format.key;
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
