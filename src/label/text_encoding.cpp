#include "label/text_encoding.h"

#include "codepage/cp437.h"
#include "disk/dos_names.h"

namespace tabry {

namespace {

constexpr std::uint8_t CtrlZ = 26;
constexpr char Missing = '?';
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The bytes of a UTF-8 sequence that `lead` starts; 1 for ASCII and for a byte that starts none.
std::size_t SequenceLength(std::uint8_t lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Drops a sequence that the read limit cut in two at the end of the text.
void DropCutSequence(std::string& text) {
    const std::size_t back = std::min<std::size_t>(text.size(), 3);
    for (std::size_t i = 1; i <= back; ++i) {
        const auto byte = static_cast<std::uint8_t>(text[text.size() - i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        if (SequenceLength(byte) > i) text.resize(text.size() - i);
        return;
    }
}

// Whether the text is valid UTF-8 with at least one character beyond ASCII.
bool IsMultiByteUtf8(std::string_view text) {
    bool multiByte = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (!NextCodePoint(text, pos)) return false;
        multiByte |= pos - start > 1;
    }
    return multiByte;
}

std::string Utf8ToCp437(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t ch = *NextCodePoint(text, pos);
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else {
            const auto byte = cp437::FromUnicode(ch);
            out.push_back(byte ? static_cast<char>(*byte) : Missing);
        }
    }
    return out;
}

}  // namespace

std::string ReadCp437Text(TextFile& file, std::size_t limit) {
    std::string text;
    std::optional<std::uint8_t> byte;
    while (text.size() < limit && (byte = file.Get()) && *byte != CtrlZ)
        text.push_back(static_cast<char>(*byte));
    std::string whole = text;
    if (text.size() == limit && file.Get()) DropCutSequence(whole);
    return IsMultiByteUtf8(whole) ? Utf8ToCp437(whole) : text;
}

std::optional<std::uint8_t> TextInMemory::Get() {
    if (next_ >= text_.size()) return std::nullopt;
    return static_cast<std::uint8_t>(text_[next_++]);
}

}  // namespace tabry
