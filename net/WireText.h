// The character sets of the texts on the wire. A package's text is bytes: Windows-1252
// (one byte per character, the 8-bit set of the peers this protocol grew up with) where
// that set holds the text, else UTF-8. The program's own texts are UTF-8; these functions
// convert between the two and read a received text back the same way:
//   - a text that is valid UTF-8 and holds a multi-byte sequence is UTF-8,
//   - any other text is Windows-1252.
// A text that Windows-1252 holds but whose Windows-1252 bytes would read back as UTF-8
// (such as "Ã©") goes as UTF-8, so that every text reads back as it was written.
// The five bytes that Windows-1252 leaves undefined are read as the code points of the
// same value, so every byte string converts to UTF-8 and back unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// No limit on the length of a wire text.
constexpr size_t kNoWireLimit = size_t(-1);

// UTF-8 (the program's text) to wire bytes. Malformed UTF-8 sequences become '?'. A text
// whose wire form is longer than nMaxBytes is cut between characters to fit.
std::string Utf8ToWire(const std::string& strUtf8, size_t nMaxBytes = kNoWireLimit);

// Wire bytes to UTF-8.
std::string WireToUtf8(const std::string& strWire);

// What stands in the chat window for a control character received from the peer: U+FFFD,
// the replacement character (UTF-8).
constexpr const char* kShownControl = "\xEF\xBF\xBD";

// A text received from the peer as the chat window shows it: wire bytes to UTF-8, every
// control character (the bytes below 0x20 and 0x7F, the code points 0x80 to 0x9F, and the
// line and paragraph separators U+2028 and U+2029) as kShownControl, so that the text is
// always one whole line.
std::string WireToShownLine(const std::string& strWire);

// nUnits 16-bit units of UTF-16 (little-endian) to wire bytes, at most nMaxBytes of them
// (cut between characters). A lone surrogate becomes '?'.
std::string Utf16LeToWire(const uint8_t* pUnits, size_t nUnits, size_t nMaxBytes = kNoWireLimit);

// The UTF-8 text cut into pieces of at most nChars characters each, from the front; the
// pieces are UTF-8, never cut inside a character. Malformed sequences become '?'.
std::vector<std::string> CutUtf8(const std::string& strUtf8, size_t nChars);
