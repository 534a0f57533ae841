// The fast form of the computer's search. It chooses exactly the move, with exactly the
// score, of the plain fixed-depth negamax (ReferenceSearch), by means that cannot change
// a value:
//  - alpha-beta at inner nodes, with move ordering (a move remembered for the position,
//    killer moves, a history of good moves, more captures first);
//  - a transposition table keyed on position, side to move and remaining depth (the
//    capture-only mode below the nominal depth is one depth), with bounds, and win and
//    loss scores stored relative to the node;
//  - at the root, each move is searched on the window (alpha, +infinity), where alpha
//    comes only from root moves already searched exactly: their score where they come
//    earlier in generation order, their score - 1 where they come later. A move that
//    fails low is therefore never the first best move, and the first best move is always
//    searched exactly, whatever order the root moves are taken in;
//  - several threads share the root moves and the table; iterative deepening orders the
//    root moves and fills the table with moves worth trying first.
// No move is ever pruned without proof, nothing is reduced and no depth is extended.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/EngineBoard.h"

namespace engine {

struct FastSearchOptions
{
    int threads = 1;                          // threads used for the deeper iterations
    const std::atomic<bool>* stop = nullptr;  // when set, the search ends soon
    bool iterativeDeepening = true;
    // Threads are started for an iteration only once the one before it visited this many
    // positions (0: always); shorter searches are over before threads would be running.
    uint64_t parallelFrom = 20000;
};

struct FastSearchResult
{
    int index = -1;         // generation index of the chosen root move; -1 without moves
    int score = 0;          // its score (when searched)
    bool searched = false;  // false: no move, or a single legal move taken at once
    bool complete = false;  // the full depth was searched to the end
    int depthDone = 0;      // the deepest iteration completed
    uint64_t nodes = 0;     // positions visited, all threads together
    bool overflow = false;  // a move list did not fit its buffer (never seen in play)
    int threadsUsed = 1;    // the most threads that worked on one iteration
};

// Chooses among the root moves of the position (board, side to move), given in
// generation order. Depths above 63, which no search could finish, count as 63.
FastSearchResult FastSearchRoot(const EngineBoard& board, int side, int depth, const MoveRecord* moves,
                                int count, const FastSearchOptions& options);

// Up to 8 threads, never more than the machine has.
int DefaultSearchThreads();

}  // namespace engine
