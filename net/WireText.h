// The character set of the texts on the wire: one byte per character, Windows-1252 (the
// 8-bit set of the peers this protocol grew up with). The program's own texts are UTF-8;
// these functions convert between the two. A character the wire cannot carry becomes '?'.
// The five bytes that Windows-1252 leaves undefined are read as the code points of the
// same value, so every byte string converts to UTF-8 and back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// UTF-8 (the program's text) to wire bytes. Malformed UTF-8 sequences become '?'.
std::string Utf8ToWire(const std::string& strUtf8);

// Wire bytes to UTF-8.
std::string WireToUtf8(const std::string& strWire);

// What stands in the chat window for a control character received from the peer: U+FFFD,
// the replacement character (UTF-8). No byte of the wire converts to it otherwise.
constexpr const char* kShownControl = "\xEF\xBF\xBD";

// A text received from the peer as the chat window shows it: wire bytes to UTF-8, every
// control character (the bytes below 0x20 and 0x7F, and the five bytes that stand for
// control code points) as kShownControl, so that the text is always one whole line.
std::string WireToShownLine(const std::string& strWire);

// nUnits 16-bit units of UTF-16 (little-endian) to wire bytes, one byte per character.
std::string Utf16LeToWire(const uint8_t* pUnits, size_t nUnits);
