/*
 * Turns short texts into rules-library state for the tests: square names into cells, figure
 * strings into a board or a game-style figure list, and seeds into random position texts.
 * SetPosition clears the board and resets the move stack. LegalMoves generates onto that stack but
 * puts its top back afterwards, so it can be called again and again on one context.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/PositionText.h"

namespace enginetest {

using namespace engine;

int Cell(const std::string& square)
{
    // Only uppercase files A to H and rows 1 to 8 pass; anything else throws invalid_argument.
    if (square.size() != 2 || square[0] < 'A' || square[0] > 'H' || square[1] < '1' || square[1] > '8')
        throw std::invalid_argument("bad square " + square);
    const int x = square[0] - 'A';
    const int y = square[1] - '1';
    // Figures stand only on squares with x + y even. A1 is (0,0) and accepted, while B1 is (1,0)
    // and throws.
    if ((x + y) & 1)
        throw std::invalid_argument("light square " + square);
    return XYToCell(x, y);
}

std::unique_ptr<RulesContext> NewContext()
{
    return std::unique_ptr<RulesContext>(new RulesContext);
}

void SetPosition(RulesContext& ctx, const std::string& figures, char side)
{
    ClearBoard(ctx.board);
    std::istringstream in(figures);
    std::string token;
    while (in >> token) {
        // The first character is the kind and the rest is the square, so "wC3" puts a white man on
        // C3. A bad square throws here, before the kind is looked at.
        const int cell = Cell(token.substr(1));
        switch (token[0]) {
        case 'w': ctx.board.cells[cell] = kWhiteMan; break;
        case 'W': ctx.board.cells[cell] = kWhiteKing; break;
        case 'b': ctx.board.cells[cell] = kBlackMan; break;
        case 'B': ctx.board.cells[cell] = kBlackKing; break;
        default: throw std::invalid_argument("bad figure " + token);
        }
    }
    ctx.side = side == 'w' ? kSideWhite : kSideBlack;
    // Empties the move stack and clears any earlier overflow, so LegalMoves starts from slot 0.
    ctx.stack.top = 0;
    ctx.stack.overflow = false;
}

std::vector<MoveRecord> LegalMoves(RulesContext& ctx)
{
    const int top = ctx.stack.top;
    GenerateLegalMoves(ctx);
    // Copies only the records this generation pushed, from the saved top to the new one. It then
    // restores top, leaving the stack as it was found.
    std::vector<MoveRecord> moves(ctx.stack.slots + top, ctx.stack.slots + ctx.stack.top);
    ctx.stack.top = top;
    return moves;
}

std::vector<std::string> LegalMoveTexts(RulesContext& ctx)
{
    std::vector<std::string> texts;
    for (const MoveRecord& m : LegalMoves(ctx))
        texts.push_back(MoveText(m));
    return texts;
}

Figure* FigureList::Add(char kind, const std::string& square)
{
    // Called for its check alone: a bad or light square throws before any figure is added.
    Cell(square);
    Figure* f = list.AddNew();
    // Kings get type 2 and men type 1. Black gets colour 1 and white colour 0.
    f->m_nType = (kind == 'W' || kind == 'B') ? 2 : 1;
    f->m_nColor = (kind == 'b' || kind == 'B') ? 1 : 0;
    f->m_nX = square[0] - 'A';
    f->m_nY = square[1] - '1';
    return f;
}

void FigureList::AddAll(const std::string& figures)
{
    std::istringstream in(figures);
    std::string token;
    while (in >> token)
        Add(token[0], token.substr(1));
}

Figure* FigureList::On(const std::string& square)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        Figure* f = list.GetAt(i);
        // The square is not validated here; the result is null when no figure stands on it.
        if (f->m_nX == square[0] - 'A' && f->m_nY == square[1] - '1')
            return f;
    }
    return nullptr;
}

void FillFromPosition(FigureList& figures, const std::string& position)
{
    for (int r = 0; r < 32; ++r) {
        // at() throws for a text shorter than 32 characters. Anything after the 32nd character,
        // such as the side to move, is ignored.
        const char kind = position.at(r);
        if (kind == '.')
            continue;
        Figure* f = figures.list.AddNew();
        f->m_nType = (kind == 'W' || kind == 'B') ? 2 : 1;
        f->m_nColor = (kind == 'b' || kind == 'B') ? 1 : 0;
        f->m_nX = kXOfRank[r];
        f->m_nY = kYOfRank[r];
    }
}

std::string RandomPosition(unsigned seed, int maxPerColour, int kingPercent)
{
    std::mt19937 rng(seed);
    std::string s(32, '.');
    std::vector<int> ranks(32);
    for (int r = 0; r < 32; ++r)
        ranks[r] = r;
    std::shuffle(ranks.begin(), ranks.end(), rng);
    // Each side gets 1 to maxPerColour figures. Every figure takes the next rank of the shuffled
    // list, so with 12 a side at most 24 distinct ranks are used.
    const int white = 1 + static_cast<int>(rng() % maxPerColour);
    const int black = 1 + static_cast<int>(rng() % maxPerColour);
    int k = 0;
    for (int i = 0; i < white + black; ++i) {
        const int r = ranks[k++];
        const bool isWhite = i < white;
        // White figures on ranks 0 to 3 and black ones on ranks 28 to 31 are always made kings.
        // Elsewhere a draw below kingPercent decides.
        const bool farRow = isWhite ? r < 4 : r >= 28;
        const bool king = farRow || static_cast<int>(rng() % 100) < kingPercent;
        s[r] = isWhite ? (king ? 'W' : 'w') : (king ? 'B' : 'b');
    }
    // One more draw picks the side to move, appended after a space.
    return s + ((rng() & 1) ? " w" : " b");
}

}  // namespace enginetest
