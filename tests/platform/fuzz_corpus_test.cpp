// Replays the kept fuzz inputs (seeds and every input that once failed) through the entry
// points of the fuzz targets.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz_entries.h"
#include "support/fat_fixture.h"

namespace tabry {
namespace {

void Replay(const std::string& folder, void (*entry)(const std::uint8_t*, std::size_t)) {
    const std::filesystem::path dir =
        std::filesystem::path(TABRY_SOURCE_DIR) / "fuzz" / "corpus" / folder;
    int inputs = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(file.path().string());
        const std::string bytes = test::ReadWholeFile(file.path().string());
        entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++inputs;
    }
    EXPECT_GT(inputs, 0);
}

TEST(FuzzCorpus, FatImages) {
    Replay("fat_image", fuzz::ExerciseFatImage);
}
TEST(FuzzCorpus, TextItems) {
    Replay("text_items", fuzz::ExerciseTextItems);
}
TEST(FuzzCorpus, KeyDecoder) {
    Replay("key_decoder", fuzz::ExerciseKeyDecoder);
}

}  // namespace
}  // namespace tabry
