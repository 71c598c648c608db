#pragma once
// Console fonts in the PSF formats (version 1 and 2, plain or gzip-compressed), as Debian's
// console-setup package installs them. The glyphs are looked up through the font's Unicode
// table, so a font of any order gives the CP437 characters; a character the font lacks keeps
// the built-in glyph.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "preview/font.h"

namespace tabry::preview {

// A font read from the bytes of a PSF file, or nothing when they are not one (or the glyphs
// are wider or taller than a Glyph holds).
std::optional<Font> ParsePsfFont(std::span<const std::uint8_t> bytes);

// Reads and parses a font file; `error` receives the reason when it fails.
std::optional<Font> LoadFontFile(const std::string& path, std::string& error);

// The console fonts tried, in order, when no font is named.
std::vector<std::string> ConsoleFontCandidates();

}  // namespace tabry::preview
