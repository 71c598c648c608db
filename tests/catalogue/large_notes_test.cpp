// Notes files far larger than anything the label can hold, and files of binary bytes, read
// through the real disk services from a FAT image and from a directory drive. Eleven items of
// at most 255 characters are all the program takes, so only a small part of such a file may
// be read; how much the process reads is taken from the kernel's own count.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "catalogue/text_files.h"
#include "catalogue_rig.h"
#include "label/text_items.h"

namespace tabry {
namespace {

using namespace test;

constexpr std::size_t FiftyMegabytes = 50u << 20;
constexpr int ImageKilobytes = 64 * 1024;
constexpr std::size_t NoteWidth = 53;  // label size 2: a line of 57, less 4
constexpr std::size_t ReadBudget = 1u << 20;
const std::string Untouched = "untouched";

// What the kernel counts as read by this process so far (read and pread on any descriptor).
std::uint64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return 0;
}

bool ReadCountAvailable() {
    return std::ifstream("/proc/self/io").good();
}

// Drive A holding THIS525.TXT, as an image made by mtools or as a directory.
struct NotesDrive {
    NotesDrive(bool fat, const std::string& notes) {
        if (fat) {
            image.emplace(ImageKilobytes);
            image->File("THIS525.TXT", notes);
            path = image->Path();
        } else {
            dir.emplace();
            dir->Write("THIS525.TXT", notes);
            path = dir->Path();
        }
    }
    std::optional<FatImage> image;
    std::optional<ScratchDir> dir;
    std::string path;
};

struct NotesRead {
    std::vector<std::string> notes;  // NoteLines 1..11
    std::uint64_t bytesRead = 0;
};

// Reads the notes file of drive A as the scan does, every note line starting as Untouched.
NotesRead ReadNotes(const std::string& driveA) {
    CatalogueRig rig(driveA, 2);
    rig.ctx.platform.disk.SelectDefaultDrive('A');
    for (int n = 1; n <= NoteLineTotal; ++n) rig.ctx.catalogue.noteLines[n] = Untouched;
    const std::uint64_t before = BytesReadSoFar();
    ReadNotesFile(rig.ctx.platform.disk, rig.ctx.catalogue.noteLines,
                  rig.ctx.state.menu.labelWidth);
    NotesRead read;
    read.bytesRead = BytesReadSoFar() - before;
    for (int n = 1; n <= NoteLineTotal; ++n) read.notes.push_back(rig.ctx.catalogue.noteLines[n]);
    return read;
}

// Eleven items of 255 characters taken one after another from a text without delimiters,
// each cut to the note width.
std::vector<std::string> ElevenSlices(const std::string& text) {
    std::vector<std::string> notes;
    for (std::size_t k = 0; k < std::size_t{NoteLineTotal}; ++k)
        notes.push_back(text.substr(k * MaxTextItem, NoteWidth));
    return notes;
}

// Every byte value but those that end an item, skip spaces, quote or end the file, repeated.
std::string BinaryWithoutDelimiters(std::size_t size) {
    std::string alphabet;
    for (int b = 0; b < 256; ++b) {
        if (b != ',' && b != '\r' && b != '\n' && b != ' ' && b != '"' && b != 26)
            alphabet.push_back(static_cast<char>(b));
    }
    std::string text;
    text.reserve(size);
    while (text.size() < size)
        text.append(alphabet, 0, std::min(alphabet.size(), size - text.size()));
    return text;
}

std::string Letters(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + i % 23);
    return text;
}

std::string RandomBytes(std::size_t size) {
    std::mt19937_64 random(525);
    std::string text(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(&text[i], &word, 8);
    }
    return text;
}

std::vector<std::string> FirstEmptyRestUntouched() {
    std::vector<std::string> notes(NoteLineTotal, Untouched);
    notes[0].clear();
    return notes;
}

std::vector<std::string> AllUntouched() {
    return std::vector<std::string>(NoteLineTotal, Untouched);
}

TEST(LargeNotesFile, ReadsElevenItemsAndNoMore) {
    TABRY_REQUIRE_FAT_TOOLS();
    if (!ReadCountAvailable()) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    struct Case {
        const char* what;
        std::function<std::string()> make;
        // Nothing: the notes are checked for what any file must give (see below).
        std::function<std::optional<std::vector<std::string>>(const std::string&)> expected;
    };
    const Case cases[] = {
        {"one line of letters without a delimiter", [] { return Letters(FiftyMegabytes); },
         [](const std::string& text) { return ElevenSlices(text); }},
        {"one line of binary bytes without a delimiter",
         [] { return BinaryWithoutDelimiters(FiftyMegabytes); },
         [](const std::string& text) { return ElevenSlices(text); }},
        // An empty first line whose line end takes every LF after it: the end of the file
        // comes before a second item.
        {"only LF bytes", [] { return std::string(FiftyMegabytes, '\n'); },
         [](const std::string&) { return FirstEmptyRestUntouched(); }},
        {"only spaces", [] { return std::string(FiftyMegabytes, ' '); },
         [](const std::string&) { return AllUntouched(); }},
        {"random bytes", [] { return RandomBytes(FiftyMegabytes); },
         [](const std::string&) { return std::nullopt; }},
    };
    for (const Case& c : cases) {
        const std::string text = c.make();
        const auto expected = c.expected(text);
        std::optional<std::vector<std::string>> first;
        for (const bool fat : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (fat ? " on a FAT image" : " on a directory drive"));
            const NotesDrive drive(fat, text);
            const NotesRead read = ReadNotes(drive.path);
            EXPECT_LT(read.bytesRead, ReadBudget);
            ASSERT_EQ(read.notes.size(), std::size_t{NoteLineTotal});
            if (expected) {
                EXPECT_EQ(read.notes, *expected);
            }
            for (const std::string& note : read.notes) EXPECT_LE(note.size(), NoteWidth);
            // Both kinds of drive deliver the same bytes.
            if (first) {
                EXPECT_EQ(read.notes, *first);
            }
            first = read.notes;
        }
    }
}

}  // namespace
}  // namespace tabry
