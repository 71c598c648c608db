#pragma once
// Epson control characters as string literals, so expected printer output reads as the
// sequence it is: ESC "3\x12" is "set line spacing to 18 units", ESC "r\x02" "select colour 2".

#define ESC "\x1B"
#define SI "\x0F"
#define SO "\x0E"
#define DC4 "\x14"
#define FF "\x0C"
#define CRLF "\r\n"

// The mode sequences of a label, by name.
#define BODY_MODE SI ESC "3\x12" ESC "S1"
#define HEADER_MODE ESC "3\x0C" ESC "S1" SI
#define SCRIPT_OFF ESC "T"
#define TITLE_ON SI ESC "G" SO
#define CONTINUATION_FEED ESC "3\x08" CRLF
