// The program's 8-bit code page: every byte of a text names one character of the
// Windows-1252 Latin set (ASCII, the 1252 punctuation in 128-159, Latin-1 above).
#pragma once

#include <cstdint>

// The Unicode character of a byte, or 0 when the byte names no printable character
// (the control codes 0-31 and 127, and the five bytes that the code page leaves free).
char32_t CodePageToUnicode(unsigned char byte);
