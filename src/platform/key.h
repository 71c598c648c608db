#pragma once
// A key as the keyboard delivers it: an ordinary character (1..255, CP437), an extended key
// (the PC scan code that follows a zero byte), or one of the function keys F1..F10, which are
// events rather than entry keys.

#include <cstdint>

namespace tabry {

struct Key {
    enum class Kind : std::uint8_t { Char, Extended, Function };
    Kind kind = Kind::Char;
    std::uint8_t code = 0;

    static constexpr Key Char(std::uint8_t c) { return Key{Kind::Char, c}; }
    static constexpr Key Extended(std::uint8_t scan) { return Key{Kind::Extended, scan}; }
    static constexpr Key Function(int n) {
        return Key{Kind::Function, static_cast<std::uint8_t>(n)};
    }

    bool IsChar(std::uint8_t c) const { return kind == Kind::Char && code == c; }
    bool IsExtended(std::uint8_t scan) const { return kind == Kind::Extended && code == scan; }
    bool IsFunction() const { return kind == Kind::Function; }
    bool operator==(const Key&) const = default;
};

// Character codes of the control keys.
namespace keys {
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Enter = 13;
inline constexpr std::uint8_t Esc = 27;
}  // namespace keys

// Scan codes of the extended keys.
namespace scan {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t AltR = 19;
inline constexpr std::uint8_t AltC = 46;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;
inline constexpr std::uint8_t CtrlLeft = 115;
inline constexpr std::uint8_t CtrlRight = 116;
inline constexpr std::uint8_t CtrlEnd = 117;
}  // namespace scan

}  // namespace tabry
