/*
 * Lets one stream be read twice from where it stood. A stream that can seek goes back to that
 * point for the second pass; any other is copied to a temporary file during the first, and the
 * second reads the copy. FirstPass therefore comes before SecondPass. Either pass ends early,
 * without counting as a failure, when the callback returns false.
 */
#include "preview/stream_input.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <vector>

namespace tabry::preview {

namespace {

constexpr std::size_t PieceBytes = 65536;

// Reads `in` piece by piece into `take`; false when the stream went bad.
bool Pieces(std::istream& in, const StreamInput::Take& take) {
    std::vector<char> buffer(PieceBytes);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer.data());
        if (!take({bytes, static_cast<std::size_t>(in.gcount())})) return true;
    }
    return !in.bad();
}

}  // namespace

StreamInput::StreamInput(std::istream& in) : in_(in) {
    const std::streampos at = in_.tellg();
    seekable_ = at != std::streampos(-1);
    if (seekable_) start_ = at;
    // A failed position query may leave an error state that would block the first read.
    in_.clear();
}

bool StreamInput::FirstPass(const Take& take, std::string& error) {
    if (!seekable_) {
        copy_.reset(std::tmpfile());
        if (!copy_) {
            error = std::string("no room for a temporary copy: ") + std::strerror(errno);
            return false;
        }
    }
    bool copied = true;
    const bool read = Pieces(in_, [&](std::span<const std::uint8_t> piece) {
        // Copied before it is handed on, so that the piece at which `take` stops is in the copy
        // too.
        if (copy_ && std::fwrite(piece.data(), 1, piece.size(), copy_.get()) != piece.size()) {
            copied = false;
            return false;
        }
        return take(piece);
    });
    if (!copied) error = std::string("no room for a temporary copy: ") + std::strerror(errno);
    if (!read) error = std::strerror(errno != 0 ? errno : EIO);
    return read && copied;
}

bool StreamInput::SecondPass(const Take& take, std::string& error) {
    if (seekable_) {
        // Reading to the end left the fail bit set, with which seekg would not move.
        in_.clear();
        if (in_.seekg(start_)) {
            if (Pieces(in_, take)) return true;
        }
        error = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    if (std::fflush(copy_.get()) != 0 || std::fseek(copy_.get(), 0, SEEK_SET) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> buffer(PieceBytes);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), copy_.get())) > 0) {
        if (!take({buffer.data(), n})) return true;
    }
    if (std::ferror(copy_.get())) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tabry::preview
