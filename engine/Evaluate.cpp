/*
 * Scores material plus square bonuses, with black mirrored through cell 44 - c. A white man on 10
 * adds 150, and a black man on 34 subtracts 150. The sum is negated for side 2.
 */
#include "engine/Evaluate.h"

namespace engine {

int Evaluate(const EngineBoard& board, int side)
{
    int sum = 0;
    for (int c = kFirstCell; c <= kLastCell; ++c) {
        switch (board.cells[c]) {
        case kWhiteMan: sum += kManValue + kManBonus[c]; break;
        case kWhiteKing: sum += kKingValue + kKingBonus[c]; break;
        case kBlackMan: sum -= kManValue + kManBonus[44 - c]; break;
        case kBlackKing: sum -= kKingValue + kKingBonus[44 - c]; break;
        default: break;
        }
    }
    return side == kSideWhite ? sum : -sum;
}

}  // namespace engine
