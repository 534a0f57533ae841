// Helpers shared by the rules library's tests: positions written as short texts and
// figure lists built the way the game builds them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineApi.h"
#include "engine/EngineBoard.h"

namespace enginetest {

// "C3" -> its cell.
int Cell(const std::string& square);

// A new working storage; the move stack is left unwritten.
std::unique_ptr<engine::RulesContext> NewContext();

// Sets up the board from figures written as kind and square, e.g. "wC3 WA1 bD4 BH8"
// (w white man, W white king, b black man, B black king), and the side to move ('w'/'b').
void SetPosition(engine::RulesContext& ctx, const std::string& figures, char side);

// The legal moves of the side to move, in generation order.
std::vector<engine::MoveRecord> LegalMoves(engine::RulesContext& ctx);
// As texts ("C3-D4", "A1-E5 x C3", ...), in generation order.
std::vector<std::string> LegalMoveTexts(engine::RulesContext& ctx);

// A figure list owning its figures, filled as the game fills it.
class FigureList
{
public:
    FigureList() = default;
    explicit FigureList(const std::string& figures) { AddAll(figures); }
    Figure* Add(char kind, const std::string& square);
    void AddAll(const std::string& figures);
    Figure* At(int i) { return list.GetAt(i); }
    Figure* On(const std::string& square);

    CPtrArr<Figure> list;
};

// Reads the figures of a position text (see engine/PositionText.h) into a list.
void FillFromPosition(FigureList& figures, const std::string& position);

// Random positions as they arise in play: 1..maxPerColour figures a side, no man on its
// own far row, kings with the given chance in percent.
std::string RandomPosition(unsigned seed, int maxPerColour, int kingPercent);

// True when built with AddressSanitizer: the tests then search less deeply.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

}  // namespace enginetest
