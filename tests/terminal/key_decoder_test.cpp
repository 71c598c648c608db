/*
 * Feeds scripted terminal input to a key decoder and compares the keys that come out with those
 * the program expects. Characters, curses key codes and the passing of the escape delay all enter
 * through Feed, which returns a list of keys, possibly empty, so an Esc can be held back until
 * what follows decides its meaning. The decoder remembers unfinished input between calls:
 * independent cases therefore get a fresh one, while the tests of waiting and of bound codes keep
 * one across several calls.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <curses.h>

#include "support/test_platform.h"

namespace tabry {
namespace {

using namespace test;

// In a script, this character stands for "the escape delay passed with nothing more".
constexpr char32_t TimeoutMark = U'\U0010FFFF';
// A string rather than a character, so that a script can be joined as U"\x1b" + T.
const std::u32string T(1, TimeoutMark);

// Feeds one input at a time and joins the results in order. The decoder stays the caller's, with
// whatever is still pending: a script that ends in Esc without the mark yields no key for it yet.
std::vector<Key> Decode(KeyDecoder& decoder, const std::u32string& script) {
    std::vector<Key> keys;
    for (const char32_t ch : script) {
        const RawInput input = ch == TimeoutMark ? RawInput::Timeout() : RawInput::Char(ch);
        for (const Key& key : decoder.Feed(input)) keys.push_back(key);
    }
    return keys;
}

// Starts from a new decoder and discards it afterwards, so input still held back at the end of the
// script is missing from the result.
std::vector<Key> Decode(const std::u32string& script) {
    KeyDecoder decoder;
    return Decode(decoder, script);
}

struct ScriptCase {
    const char* what;
    std::u32string script;
    std::vector<Key> keys;
};

// Strings run together in one script check that the decoder finds where each ends: after the
// dropped ones only the plain letter comes out. When the delay or an unfitting character cuts a
// string short, what was held back comes out in typing order, so Esc [ 1 é gives four keys. In the
// modified forms the second parameter is 2 for Shift, 3 for Alt and 5 for Ctrl.
TEST(KeyDecoder, DecodesTypedInputToTheProgramsKeys) {
    // The Alt script is split into several literals because a hex escape takes in every hex digit
    // after it: a c straight after \x1b would become part of the number. A letter such as x ends
    // the escape and can follow directly.
    const ScriptCase cases[] = {
        {"plain letters", U"aZ", {Ch('a'), Ch('Z')}},
        {"Enter as CR and as LF", U"\r\n", {Enter, Enter}},
        {"Backspace as BS and as DEL", U"\b\x7f", {Backspace, Backspace}},
        {"Tab", U"\t", {Tab}},
        {"control letters stay control keys", U"\x01\x19", {Ch('\x01'), Ch('\x19')}},
        {"a zero byte is no key", std::u32string(1, U'\0'), {}},
        {"lone Esc after the delay", U"\x1b" + T, {Esc}},
        {"Alt-C and Alt-R in either case",
         U"\x1b"
         U"c\x1b"
         U"C\x1b"
         U"r\x1b"
         U"R",
         {AltC, AltC, AltR, AltR}},
        {"Esc, the delay, then c is two keys", U"\x1b" + T + U"c", {Esc, Ch('c')}},
        {"Esc and another letter", U"\x1bx", {Esc, Ch('x')}},
        {"Esc Esc", U"\x1b\x1b" + T, {Esc, Esc}},
        {"UTF-8 letters CP437 holds", U"é░ü", {Ch('\x82'), Ch('\xB0'), Ch('\x81')}},
        {"characters CP437 lacks are dropped", U"€a☃", {Ch('a')}},
        {"cursor keys", U"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA", {Up, Down, Right, Left, Up}},
        {"Home and End", U"\x1b[H\x1b[F\x1bOH\x1b[1~\x1b[4~", {Home, End, Home, Home, End}},
        {"editing keys",
         U"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {Ins, Del, Ext(scan::PgUp), Ext(scan::PgDn)}},
        {"Ctrl-Left, Ctrl-Right, Ctrl-End",
         U"\x1b[1;5D\x1b[1;5C\x1b[1;5F",
         {CtrlLeft, CtrlRight, CtrlEnd}},
        {"Shift-Tab", U"\x1b[Z", {ShiftTab}},
        {"a shifted arrow is the arrow", U"\x1b[1;2A", {Up}},
        {"other modified keys are dropped whole", U"\x1b[1;3A\x1b[1;5A\x1b[1;2Pq", {Ch('q')}},
        {"function keys", U"\x1bOP\x1bOS\x1b[15~\x1b[17~\x1b[21~", {F(1), F(4), F(5), F(6), F(10)}},
        {"unknown strings are dropped whole", U"\x1b[23~\x1b[?1;2ca", {Ch('a')}},
        {"an unfinished string cut off by the delay is typed keys",
         U"\x1b[1" + T,
         {Esc, Ch('['), Ch('1')}},
        {"Esc O cut off is Esc and O", U"\x1bO" + T, {Esc, Ch('O')}},
        {"an unfinished string broken by a letter",
         U"\x1b[1é",
         {Esc, Ch('['), Ch('1'), Ch('\x82')}},
    };
    for (const ScriptCase& c : cases) EXPECT_EQ(Decode(c.script), c.keys) << c.what;
}

struct CodeCase {
    int code;
    std::vector<Key> keys;
};

// Curses has already recognised these keys, so each code gives its key in the same call, without a
// delay. An empty list means that the code is dropped, as F11, resize and mouse are.
TEST(KeyDecoder, MapsKeypadCodesToScanCodes) {
    const CodeCase cases[] = {
        {KEY_UP, {Up}},         {KEY_DOWN, {Down}},     {KEY_LEFT, {Left}},
        {KEY_RIGHT, {Right}},   {KEY_HOME, {Home}},     {KEY_END, {End}},
        {KEY_IC, {Ins}},        {KEY_DC, {Del}},        {KEY_PPAGE, {Ext(73)}},
        {KEY_NPAGE, {Ext(81)}}, {KEY_BTAB, {ShiftTab}}, {KEY_BACKSPACE, {Backspace}},
        {KEY_ENTER, {Enter}},   {KEY_F(1), {F(1)}},     {KEY_F(10), {F(10)}},
        {KEY_F(11), {}},        {KEY_RESIZE, {}},       {KEY_MOUSE, {}},
    };
    for (const CodeCase& c : cases) {
        KeyDecoder decoder;
        EXPECT_EQ(decoder.Feed(RawInput::KeyCode(c.code)), c.keys) << "code " << c.code;
    }
}

TEST(KeyDecoder, BoundRunTimeCodesDecodeAsTheirKeys) {
    KeyDecoder decoder;
    // Values above KEY_MAX lie outside curses' predefined key codes, so this one cannot clash with
    // any of them.
    const int ctrlLeftCode = KEY_MAX + 7;
    decoder.BindCode(ctrlLeftCode, CtrlLeft);
    EXPECT_EQ(decoder.Feed(RawInput::KeyCode(ctrlLeftCode)), std::vector<Key>{CtrlLeft});
    // A binding covers its own code alone: the next number, never bound, gives no key.
    EXPECT_EQ(decoder.Feed(RawInput::KeyCode(KEY_MAX + 8)), std::vector<Key>{});
}

TEST(KeyDecoder, EscWaitsForTheDelayOrTheNextInput) {
    KeyDecoder decoder;
    EXPECT_TRUE(Decode(decoder, U"\x1b").empty());
    EXPECT_TRUE(decoder.Pending());
    // A keypad key right after Esc: the Esc was a key of its own.
    EXPECT_EQ(decoder.Feed(RawInput::KeyCode(KEY_UP)), (std::vector<Key>{Esc, Up}));
    EXPECT_FALSE(decoder.Pending());
    // The Esc already went out before Up, so a late timeout must not deliver it a second time.
    EXPECT_TRUE(decoder.Feed(RawInput::Timeout()).empty());
}

}  // namespace
}  // namespace tabry
