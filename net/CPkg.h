// CPkg: one package of the network conversation: a text, a type and four move bytes.
//
// The stream between the two programs is nothing but packages back to back. One package
// on the wire (multi-byte numbers little-endian):
//   text length   1, 3 or 7 bytes (see WriteTextLength)
//   text          the text's bytes (Windows-1252 or UTF-8), no terminating zero
//   type          1 byte
//   move bytes    from x, from y, to x, to y, 1 byte each
// The type goes before the move bytes. There is no header, no class tag and no checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Package types. A receiver ignores every other value.
enum : uint8_t
{
    PKG_CHAT = 1,     // one chunk (at most 40 characters) of a chat line
    PKG_MOVE = 2,     // from x, from y, to x, to y of the move just made
    PKG_HELLO = 3,    // nickname + " : Connected! Start to play..."
    PKG_COLOR = 4,    // "WHITE" or "BLACK": the server's colour; the client takes the other
    PKG_NEWGAME = 5,  // a new game starts on both sides
    PKG_GAME = 6,     // the number of the game that the sender's next packages belong to, in
                      // the move bytes (32 bits, little-endian); a receiver that does not know
                      // the type skips it. Sent only around a new game and after a comeback.
    PKG_CLOSE = 9,    // the sender closes the connection or the program
};

// The hello line's tail after the nickname.
constexpr const char* kHelloTail = " : Connected! Start to play...";

class CPkg
{
public:
    // A package that carries no move: empty text, type 2, 0xFF in the four move bytes.
    CPkg();
    virtual ~CPkg() = default;
    CPkg(const CPkg&) = default;
    CPkg& operator=(const CPkg&) = default;

    // Empties the text; the type and the move bytes stay.
    void Init();

    // Appends the package in its wire form.
    void Serialize(std::vector<uint8_t>& out) const;
    std::vector<uint8_t> ToBytes() const;

    // The four move bytes and the type are equal (the text is not compared).
    bool IsSameMove(const CPkg& other) const;

    // The type and a move byte as the receivers compare them: signed 8-bit values.
    int Type() const { return static_cast<int8_t>(m_byType); }
    int Data(int i) const { return static_cast<int8_t>(m_byData[i]); }

    std::string m_strText;  // the text's bytes: Windows-1252 or UTF-8 (see WireText.h)
    uint8_t m_byData[4];    // from x, from y, to x, to y; a negative from x means no move
    uint8_t m_byType;
};

// A package of the type with an empty text and no move.
CPkg TypedPackage(uint8_t nType);

// The game-number package (type 6, empty text) and the number it carries.
CPkg GameMarkPackage(uint32_t nGame);
uint32_t GameNumberOf(const CPkg& pkg);

// The text length prefix as the writer encodes it:
//   below 255:           one byte L
//   255 to 65533:        0xFF, then L as 16 bits
//   65534 and above:     0xFF, 0xFFFF, then L as 32 bits
void WriteTextLength(std::vector<uint8_t>& out, uint32_t nLength);
