/*
 * Turns raw terminal input, one item at a time, into the program's keys, holding back an Esc until
 * the next input shows whether it stands alone or opens an escape string. Feed dispatches on
 * state_: characters and key codes are translated at once in Ground, Escape examines what follows
 * an Esc, and Csi and Ss3 gather a string in sequence_ until its final character arrives. A string
 * cut short is played back as separate keys. State lasts between calls, so inputs must come in
 * order, with a Timeout to release a pending Esc.
 */
#include "terminal/key_decoder.h"

#include <optional>
#include <string_view>

#include "codepage/cp437.h"

// Only the keypad's key code numbers are taken from here.
#include <curses.h>

namespace tabry {

namespace {

constexpr char32_t EscChar = 27;
constexpr char32_t LineFeed = 10;
constexpr char32_t Delete = 127;
constexpr char32_t CsiIntroducer = '[';
constexpr char32_t Ss3Introducer = 'O';
// Counts the introducer too, so at most 15 parameter characters fit; one more makes InSequence
// abandon the string.
constexpr std::size_t LongestSequence = 16;
constexpr int FunctionKeyCount = 10;

// Modifier parameters of xterm-style escape strings.
constexpr int ModifierNone = 1;
constexpr int ModifierShift = 2;
constexpr int ModifierCtrl = 5;

struct CodeKey {
    int code;
    Key key;
};

// The keypad decoding's codes.
constexpr CodeKey KeypadCodes[] = {
    {KEY_UP, Key::Extended(scan::Up)},         {KEY_DOWN, Key::Extended(scan::Down)},
    {KEY_LEFT, Key::Extended(scan::Left)},     {KEY_RIGHT, Key::Extended(scan::Right)},
    {KEY_HOME, Key::Extended(scan::Home)},     {KEY_END, Key::Extended(scan::End)},
    {KEY_A1, Key::Extended(scan::Home)},       {KEY_C1, Key::Extended(scan::End)},
    {KEY_A3, Key::Extended(scan::PgUp)},       {KEY_C3, Key::Extended(scan::PgDn)},
    {KEY_PPAGE, Key::Extended(scan::PgUp)},    {KEY_NPAGE, Key::Extended(scan::PgDn)},
    {KEY_IC, Key::Extended(scan::Ins)},        {KEY_DC, Key::Extended(scan::Del)},
    {KEY_SLEFT, Key::Extended(scan::Left)},    {KEY_SRIGHT, Key::Extended(scan::Right)},
    {KEY_BTAB, Key::Extended(scan::ShiftTab)}, {KEY_BACKSPACE, Key::Char(keys::Backspace)},
    {KEY_ENTER, Key::Char(keys::Enter)},
};

// Final characters of cursor-key strings ("Esc [ A", "Esc O A", "Esc [ 1 ; 5 D").
struct FinalKey {
    char32_t final;
    Key key;
};
// Matched after either introducer, so "Esc O P" and "Esc [ P" both give function key 1.
constexpr FinalKey CursorFinals[] = {
    {'A', Key::Extended(scan::Up)},    {'B', Key::Extended(scan::Down)},
    {'C', Key::Extended(scan::Right)}, {'D', Key::Extended(scan::Left)},
    {'H', Key::Extended(scan::Home)},  {'F', Key::Extended(scan::End)},
    {'P', Key::Function(1)},           {'Q', Key::Function(2)},
    {'R', Key::Function(3)},           {'S', Key::Function(4)},
};

// Numbers of "Esc [ n ~" strings.
struct NumberKey {
    int number;
    Key key;
};
// Some keys have two numbers, such as 1 and 7 for Home. A number not listed here, such as 16,
// yields no key.
constexpr NumberKey TildeKeys[] = {
    {1, Key::Extended(scan::Home)}, {2, Key::Extended(scan::Ins)},  {3, Key::Extended(scan::Del)},
    {4, Key::Extended(scan::End)},  {5, Key::Extended(scan::PgUp)}, {6, Key::Extended(scan::PgDn)},
    {7, Key::Extended(scan::Home)}, {8, Key::Extended(scan::End)},  {11, Key::Function(1)},
    {12, Key::Function(2)},         {13, Key::Function(3)},         {14, Key::Function(4)},
    {15, Key::Function(5)},         {17, Key::Function(6)},         {18, Key::Function(7)},
    {19, Key::Function(8)},         {20, Key::Function(9)},         {21, Key::Function(10)},
};

// The keys that have a Ctrl form of their own.
struct CtrlKey {
    std::uint8_t plain;
    std::uint8_t withCtrl;
};
constexpr CtrlKey CtrlKeys[] = {
    {scan::Left, scan::CtrlLeft}, {scan::Right, scan::CtrlRight}, {scan::End, scan::CtrlEnd}};

// Wider than what Parameters accepts: a string with "?" or a space is still gathered to its end
// and then dropped whole, instead of spilling its characters as keys.
bool IsParameter(char32_t ch) {
    return ch >= 0x20 && ch <= 0x3F;
}
bool IsFinal(char32_t ch) {
    return ch >= 0x40 && ch <= 0x7E;
}

// The numbers of "n ; m", each 1 when left out; nothing for private or malformed parameters.
std::optional<std::pair<int, int>> Parameters(std::string_view text) {
    // "1;5" ends as {1, 5}; an empty text leaves {0, 0}, which is returned as {1, 1}.
    int values[2] = {0, 0};
    std::size_t index = 0;
    for (const char c : text) {
        if (c == ';') {
            if (++index >= 2) return std::nullopt;
        } else if (c >= '0' && c <= '9') {
            values[index] = values[index] * 10 + (c - '0');
            // Checked at every digit, so the value cannot overflow however many digits follow.
            if (values[index] > 999) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return std::make_pair(values[0] == 0 ? 1 : values[0],
                          values[1] == 0 ? ModifierNone : values[1]);
}

// The number matters only for "~" strings; with a letter the final character alone picks the key,
// and the number is ignored.
std::optional<Key> PlainKey(char32_t introducer, int number, char32_t final) {
    if (final == '~') {
        if (introducer != CsiIntroducer) return std::nullopt;
        for (const NumberKey& k : TildeKeys)
            if (k.number == number) return k.key;
        return std::nullopt;
    }
    if (final == 'Z' && introducer == CsiIntroducer) return Key::Extended(scan::ShiftTab);
    for (const FinalKey& k : CursorFinals)
        if (k.final == final) return k.key;
    return std::nullopt;
}

// "Esc [ 1 ; 5 D" arrives as Left with modifier 5 and becomes CtrlLeft. Shift on an extended key
// gives the plain key, while Ctrl on a key without a Ctrl form, such as Up, gives nothing.
// ShiftTab is accepted only without a modifier.
std::optional<Key> WithModifier(Key key, int modifier) {
    if (modifier == ModifierNone) return key;
    if (key.kind != Key::Kind::Extended || key.code == scan::ShiftTab) return std::nullopt;
    if (modifier == ModifierShift) return key;
    if (modifier != ModifierCtrl) return std::nullopt;
    for (const CtrlKey& k : CtrlKeys)
        if (k.plain == key.code) return Key::Extended(k.withCtrl);
    return std::nullopt;
}

// A complete escape string: its introducer, parameters and final character.
std::optional<Key> DecodeSequence(std::string_view sequence, char32_t final) {
    // The front is there to read because AfterEscape stores the introducer before entering Csi or
    // Ss3.
    const char32_t introducer = static_cast<unsigned char>(sequence.front());
    const auto params = Parameters(sequence.substr(1));
    if (!params) return std::nullopt;
    const auto key = PlainKey(introducer, params->first, final);
    if (!key) return std::nullopt;
    return WithModifier(*key, params->second);
}

}  // namespace

// One input may give no key (an Esc that must wait), one, or several (an abandoned string). The
// handlers call Feed again for an input that ended a pending state, always after returning to
// Ground, so the nesting stops at one level.
std::vector<Key> KeyDecoder::Feed(RawInput input) {
    std::vector<Key> out;
    switch (state_) {
        case State::Ground:
            if (input.kind == RawInput::Kind::Char && input.value == EscChar) {
                state_ = State::Escape;
            } else if (input.kind == RawInput::Kind::Char) {
                Ground(input.value, out);
            } else if (input.kind == RawInput::Kind::KeyCode) {
                KeyCode(static_cast<int>(input.value), out);
            }
            break;
        case State::Escape:
            AfterEscape(input, out);
            break;
        case State::Csi:
        case State::Ss3:
            InSequence(input, out);
            break;
    }
    return out;
}

// Return and line feed both count as Enter, and 8-bit backspace and Delete both as Backspace.
// Characters above 127 go through code page 437; one without a place there is dropped.
void KeyDecoder::Ground(char32_t ch, std::vector<Key>& out) const {
    if (ch == keys::Enter || ch == LineFeed) {
        out.push_back(Key::Char(keys::Enter));
    } else if (ch == keys::Backspace || ch == Delete) {
        out.push_back(Key::Char(keys::Backspace));
    } else if (ch == 0) {
        // A zero byte would read as the start of an extended key: not a key of its own.
    } else if (ch < Delete) {
        out.push_back(Key::Char(static_cast<std::uint8_t>(ch)));
    } else if (const auto byte = cp437::FromUnicode(ch)) {
        out.push_back(Key::Char(*byte));
    }
}

void KeyDecoder::AfterEscape(const RawInput& input, std::vector<Key>& out) {
    if (input.kind == RawInput::Kind::Char) {
        const char32_t ch = input.value;
        // Terminals commonly send Alt with a letter as Esc followed by that letter, so these pairs
        // become one key.
        if (ch == 'c' || ch == 'C' || ch == 'r' || ch == 'R') {
            out.push_back(Key::Extended(ch == 'c' || ch == 'C' ? scan::AltC : scan::AltR));
            state_ = State::Ground;
            return;
        }
        if (ch == CsiIntroducer || ch == Ss3Introducer) {
            // The introducer is kept as the first character: DecodeSequence reads it there, and
            // Abandon can play it back.
            sequence_.assign(1, static_cast<char>(ch));
            state_ = ch == CsiIntroducer ? State::Csi : State::Ss3;
            return;
        }
    }
    out.push_back(Key::Char(keys::Esc));
    // Set before the input is fed again, which would otherwise come straight back here. Esc
    // followed by "x" thus gives two keys, and after a second Esc the first is delivered while the
    // second waits.
    state_ = State::Ground;
    if (input.kind != RawInput::Kind::Timeout) {
        const std::vector<Key> rest = Feed(input);
        out.insert(out.end(), rest.begin(), rest.end());
    }
}

void KeyDecoder::InSequence(const RawInput& input, std::vector<Key>& out) {
    if (input.kind == RawInput::Kind::Char) {
        const char32_t ch = input.value;
        if (IsParameter(ch) && sequence_.size() < LongestSequence) {
            sequence_.push_back(static_cast<char>(ch));
            return;
        }
        if (IsFinal(ch)) {
            // A complete string that names no key of the program is dropped whole.
            if (const auto key = DecodeSequence(sequence_, ch)) out.push_back(*key);
            // sequence_ may keep its old text here, since AfterEscape overwrites it when the next
            // string starts.
            state_ = State::Ground;
            return;
        }
    }
    // The held characters go out before the input that broke the string, keeping the order of
    // typing. "Esc [ 1" followed by a timeout gives Esc, "[" and "1".
    Abandon(out);
    if (input.kind != RawInput::Kind::Timeout) {
        const std::vector<Key> rest = Feed(input);
        out.insert(out.end(), rest.begin(), rest.end());
    }
}

void KeyDecoder::KeyCode(int code, std::vector<Key>& out) const {
    // Bound codes are looked up first, so they take precedence over the fixed table and the
    // function key range.
    if (const auto it = boundCodes_.find(code); it != boundCodes_.end()) {
        out.push_back(it->second);
        return;
    }
    for (const CodeKey& k : KeypadCodes) {
        if (k.code == code) {
            out.push_back(k.key);
            return;
        }
    }
    // KEY_F(n) is KEY_F0 + n, so the subtraction gives 1 to 10. Higher function keys produce
    // nothing.
    if (code >= KEY_F(1) && code <= KEY_F(FunctionKeyCount))
        out.push_back(Key::Function(code - KEY_F0));
}

void KeyDecoder::Abandon(std::vector<Key>& out) {
    state_ = State::Ground;
    out.push_back(Key::Char(keys::Esc));
    for (const char c : sequence_) Ground(static_cast<unsigned char>(c), out);
    sequence_.clear();
}

}  // namespace tabry
