#pragma once
// What the fuzz targets feed their inputs to; the corpus replay test runs the same code, so
// every kept input is checked by the normal test suite too.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tabry {
struct ArchiveFormat;
}

namespace tabry::fuzz {

// Takes the bytes as a disk image: mounts it, reads every directory and file that can be
// reached, the label and the free space, and runs the whole disk scan over it as drive A.
void ExerciseFatImage(const std::uint8_t* data, std::size_t size);
// Takes the bytes as an archive image file of `format`, decoded by its decoder in a child
// process as the program does (with a time limit of half a second); then as ExerciseFatImage
// on the decoded disk.
void ExerciseArchive(const std::uint8_t* data, std::size_t size, const ArchiveFormat& format);
// The same with the decoder run in this process, so that a fault in it shows.
void ExerciseArchiveInProcess(const std::uint8_t* data, std::size_t size,
                              const ArchiveFormat& format);
// Takes the bytes as a flux image of one format (mfi, scp, hfe, or kryoflux: the bytes as
// the stream file track00.0.raw of a folder), decoded in this process as the program does;
// then as ExerciseFatImage on the decoded disk.
void ExerciseFlux(const std::uint8_t* data, std::size_t size, std::string_view format);
// Takes the bytes as a text file and reads every item of it.
void ExerciseTextItems(const std::uint8_t* data, std::size_t size);
// Takes the bytes as a ddrescue mapfile: a map read from them holds only unfinished blocks
// that lie within the numbers.
void ExerciseRescueMap(const std::uint8_t* data, std::size_t size);
// Takes the bytes as an ImageDisk or TeleDisk file: reads the status its records give each
// sector, and lays them over a decoded 360 KB disk.
void ExerciseSectorRecords(const std::uint8_t* data, std::size_t size);
// Takes every three bytes as one terminal input for the key decoder (its kind, then a value):
// characters, keypad codes and time-outs in any order. A time-out always ends an unfinished
// escape string.
void ExerciseKeyDecoder(const std::uint8_t* data, std::size_t size);

}  // namespace tabry::fuzz
