// The library as the game program sees it: loaded with dlopen, bound by name through the
// ordinal table, and called with the game's own figure lists.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/ComputerMove.h"

using namespace enginetest;

namespace {

// The loaded library's handle and its four entry points. Any of them stays null if dlopen or its
// lookup fails.
struct Engine
{
    void* handle = nullptr;
    PFN_GetAllMovesForSelFigure getAllMoves = nullptr;
    PFN_GetComputerMove getComputerMove = nullptr;
    PFN_GetCurrentState getCurrentState = nullptr;
    PFN_StopComputerMove stop = nullptr;
};

class Exports : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Loaded once for the whole suite. RTLD_NOW resolves every symbol at load time, so
        // unresolved dependencies show up here and not at a first call.
        s_engine.handle = dlopen(ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
        // On failure every pointer stays null, and SetUp then fails each test with dlerror's text.
        if (!s_engine.handle)
            return;
        // Each entry point is bound by the name EngineExportName gives for its ordinal, 1 to 4.
        // The OrdinalTable test pins that mapping.
        s_engine.getAllMoves =
            reinterpret_cast<PFN_GetAllMovesForSelFigure>(dlsym(s_engine.handle, EngineExportName(1)));
        s_engine.getComputerMove = reinterpret_cast<PFN_GetComputerMove>(dlsym(s_engine.handle, EngineExportName(2)));
        s_engine.getCurrentState = reinterpret_cast<PFN_GetCurrentState>(dlsym(s_engine.handle, EngineExportName(3)));
        s_engine.stop = reinterpret_cast<PFN_StopComputerMove>(dlsym(s_engine.handle, EngineExportName(4)));
    }

    // An ASSERT failure in SetUp skips the test body, so no test calls through a null pointer.
    void SetUp() override
    {
        ASSERT_NE(s_engine.handle, nullptr) << dlerror();
        ASSERT_NE(s_engine.getAllMoves, nullptr);
        ASSERT_NE(s_engine.getComputerMove, nullptr);
        ASSERT_NE(s_engine.getCurrentState, nullptr);
        ASSERT_NE(s_engine.stop, nullptr);
    }

    // If the library writes nothing, -1 comes back.
    static int State(FigureList& f, int colour)
    {
        int state = -1;
        s_engine.getCurrentState(&f.list, colour, &state);
        return state;
    }

    // The records for the figure on the square, as "to x captured ..." texts.
    static std::vector<std::string> Moves(FigureList& f, const std::string& square)
    {
        // The buffer holds kXYMoveBufferSize records. If count is left at -1, the loop below runs
        // zero times and the result is empty.
        std::vector<XYMove> buffer(kXYMoveBufferSize);
        int count = -1;
        s_engine.getAllMoves(&f.list, f.On(square), buffer.data(), &count);
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            const XYMove& m = buffer[i];
            // Coordinates are 0-based, so x 4, y 4 prints as "E5".
            std::string t{static_cast<char>('A' + m.m_ptTo.x), static_cast<char>('1' + m.m_ptTo.y)};
            // Captured squares stop at the first x of -1, or after kXYMoveMaxCaptured entries when
            // the list is full.
            for (int k = 0; k < kXYMoveMaxCaptured && m.m_ptCaptured[k].x != -1; ++k)
                t += std::string(k == 0 ? " x " : " ") + static_cast<char>('A' + m.m_ptCaptured[k].x) +
                     static_cast<char>('1' + m.m_ptCaptured[k].y);
            // A crowning record gets " K"; a man stepping from C7 gives "B8 K".
            if (m.m_bChangeDamka)
                t += " K";
            texts.push_back(t);
        }
        return texts;
    }

    struct Reply
    {
        // The presets are off the board, so an unwritten reply is easy to tell from a real one.
        Figure* mover = nullptr;
        int x = -7;
        int y = -7;
        int result = -1;
    };

    static Reply Computer(FigureList& f, int humanColour, int level, CArr<Figure*>& captured)
    {
        Reply r;
        // humanColour is the human's side and the library moves the other colour. The mover,
        // target square and captured figures come back through the pointers.
        r.result = s_engine.getComputerMove(&f.list, humanColour, level, &captured, &r.mover, &r.x, &r.y);
        return r;
    }

    static Engine s_engine;
};

Engine Exports::s_engine;

using Texts = std::vector<std::string>;

TEST(EngineApi, OrdinalTable)
{
    EXPECT_STREQ(EngineExportName(1), "GetAllMovesForSelFigure");
    EXPECT_STREQ(EngineExportName(2), "GetComputerMove");
    EXPECT_STREQ(EngineExportName(3), "GetCurrentState");
    EXPECT_STREQ(EngineExportName(4), "StopComputerMove");
    // Ordinals outside 1 to 4 give null.
    EXPECT_EQ(EngineExportName(0), nullptr);
    EXPECT_EQ(EngineExportName(5), nullptr);
}

TEST_F(Exports, StateOfTheGame)
{
    FigureList empty;
    // With no figures at all, both colours count as lost.
    EXPECT_EQ(State(empty, 0), kEngineStateLost);
    EXPECT_EQ(State(empty, 1), kEngineStateLost);

    FigureList onlyBlack("bB6 BD8");
    EXPECT_EQ(State(onlyBlack, 0), kEngineStateLost);
    // With no white figures left, white has lost and black has won.
    EXPECT_EQ(State(onlyBlack, 1), kEngineStateWon);

    // White's only man is blocked; black can move.
    FigureList blocked("wA1 bB2 bC3");
    EXPECT_EQ(State(blocked, 0), kEngineStateLost);
    // Black is not blocked: the men on B2 and C3 can still move.
    EXPECT_EQ(State(blocked, 1), kEngineStateGoesOn);

    // Only the mobility of the colour asked about counts.
    FigureList blackBlocked("bH8 wG7 wF6 wA1");
    // Black's only man on H8 has G7 in front of it and F6 behind that, so it can neither step nor
    // capture. White's free man on A1 does not change black's result.
    EXPECT_EQ(State(blackBlocked, 1), kEngineStateLost);
    EXPECT_EQ(State(blackBlocked, 0), kEngineStateGoesOn);
}

// The game lists a figure's moves and asks for the state from one thread while the
// computer may search on another; a tool may also ask for both from two threads at once.
TEST_F(Exports, MovesAndStateMayBeAskedAtTheSameTime)
{
    FigureList opening("wA1 wC1 wE1 wG1 wB2 wD2 wF2 wH2 wA3 wC3 wE3 wG3 "
                       "bB8 bD8 bF8 bH8 bA7 bC7 bE7 bG7 bB6 bD6 bF6 bH6");
    FigureList blocked("wA1 bB2 bC3");
    // The expected answers are fixed first on one thread, so the race below compares against known
    // values.
    const Texts expectedMoves = Moves(opening, "C3");
    ASSERT_EQ(expectedMoves, (Texts{"B4", "D4"}));
    ASSERT_EQ(State(blocked, 0), kEngineStateLost);

    constexpr int kRounds = 100000;
    // A two-party barrier: each thread adds 1 to ready and spins until both have, so the two loops
    // start together and overlap.
    std::atomic<int> ready{0};
    // Each counter is written by one thread only and read after join, so plain ints suffice.
    int wrongMoves = 0;
    int wrongStates = 0;
    std::thread movesThread([&] {
        std::vector<XYMove> buffer(kXYMoveBufferSize);
        Figure* selected = opening.On("C3");
        ready.fetch_add(1);
        while (ready.load() < 2) {
        }
        for (int i = 0; i < kRounds; ++i) {
            int count = -1;
            s_engine.getAllMoves(&opening.list, selected, buffer.data(), &count);
            // B4 is (1,3), and the second record needs only x 3 to be D4.
            if (count != 2 || buffer[0].m_ptTo.x != 1 || buffer[0].m_ptTo.y != 3 || buffer[1].m_ptTo.x != 3)
                ++wrongMoves;
        }
    });
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    // Runs at the same time as the moves loop, on positions that share nothing.
    for (int i = 0; i < kRounds; ++i)
        if (State(blocked, 0) != kEngineStateLost)
            ++wrongStates;
    movesThread.join();
    EXPECT_EQ(wrongMoves, 0);
    EXPECT_EQ(wrongStates, 0);
}

TEST_F(Exports, MovesOfASelectedFigure)
{
    // A man that could only step gets nothing while its neighbour must capture.
    FigureList compulsory("wA3 wC3 bD4 bH8");
    // A3 could step to B4, but capturing is compulsory for the whole side, so its list is empty.
    EXPECT_EQ(Moves(compulsory, "A3"), Texts{});
    EXPECT_EQ(Moves(compulsory, "C3"), (Texts{"E5 x D4"}));

    // Stepping onto the far row crowns; no captures.
    FigureList crowning("wC7 bH2");
    // Both steps reach row 8 and carry the crown mark. The black man on H2 is out of reach.
    EXPECT_EQ(Moves(crowning, "C7"), (Texts{"B8 K", "D8 K"}));

    // Two captures in capture order, ended by (-1, -1).
    FigureList two("wC3 bD4 bF6");
    // C3 takes D4 landing on E5, then F6 landing on G7. Both captured squares go into one record,
    // in that order.
    EXPECT_EQ(Moves(two, "C3"), (Texts{"G7 x D4 F6"}));

    // The king's three landing squares, in the reverse of their generation order.
    FigureList king("WA1 bC3 wG7");
    EXPECT_EQ(Moves(king, "A1"), (Texts{"F6 x C3", "E5 x C3", "D4 x C3"}));
    // G7 could step, but A1's capture is compulsory, so G7 gets nothing.
    EXPECT_EQ(Moves(king, "G7"), Texts{});

    // Black's quiet moves.
    FigureList black("bD6 wA1");
    // Black men move towards row 1, so D6 goes to E5 or C5.
    EXPECT_EQ(Moves(black, "D6"), (Texts{"E5", "C5"}));
}

TEST_F(Exports, MovesLeaveTheRecordsTheyDoNotOwn)
{
    FigureList two("wC3 bD4 bF6");
    XYMove buffer[3];
    // Every byte is set to 0x55 so that any field the library writes stands out. m_ptFrom is then
    // preset to C3's (2,2) to check it is left alone.
    std::memset(buffer, 0x55, sizeof buffer);
    buffer[0].m_ptFrom = XYPoint{2, 2};
    int count = 0;
    // count starts at 0 here, so the ASSERT below also proves the library wrote it.
    s_engine.getAllMoves(&two.list, two.On("C3"), buffer, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(buffer[0].m_ptFrom.x, 2);
    EXPECT_EQ(buffer[0].m_ptFrom.y, 2);
    // The two captures fill entries 0 and 1; entry 2 must hold the -1 end marker.
    EXPECT_EQ(buffer[0].m_ptCaptured[2].x, -1);
    EXPECT_EQ(buffer[0].m_ptCaptured[3].x, 0x55555555);  // behind the end marker
    // Only count records are written, however large the buffer.
    EXPECT_EQ(buffer[1].m_ptTo.x, 0x55555555);           // behind the last record
}

TEST_F(Exports, ComputerMoveWithCapturesInOrder)
{
    // Black (the computer) has one move: three captures.
    FigureList f("bA7 wB6 wD4 wF4 wH8");
    CArr<Figure*> captured;
    const Reply r = Computer(f, 0, 1, captured);
    EXPECT_EQ(r.result, 0);
    ASSERT_EQ(r.mover, f.On("A7"));
    EXPECT_EQ(r.x, 6);
    EXPECT_EQ(r.y, 4);
    ASSERT_EQ(captured.GetSize(), 3);
    EXPECT_EQ(captured[0], f.On("B6"));
    EXPECT_EQ(captured[1], f.On("D4"));
    EXPECT_EQ(captured[2], f.On("F4"));
    // The library moves and removes nothing.
    EXPECT_EQ(f.list.GetCount(), 5);
    // The mover still stands on A7 (0,6) as a man of type 1.
    EXPECT_EQ(r.mover->m_nX, 0);
    EXPECT_EQ(r.mover->m_nY, 6);
    EXPECT_EQ(r.mover->m_nType, 1);
}

TEST_F(Exports, ComputerQuietMoveLeavesTheCapturedListAlone)
{
    FigureList f("bH8 bB8 wA1 wC1");
    Figure sentinel{};
    CArr<Figure*> captured;
    // A sentinel entry shows whether the library clears or appends to the list. A quiet move must
    // leave it as the only entry.
    captured.Add(&sentinel);
    const Reply r = Computer(f, 0, 0, captured);
    EXPECT_EQ(r.result, 0);
    ASSERT_NE(r.mover, nullptr);
    EXPECT_EQ(r.mover->m_nColor, 1);
    ASSERT_EQ(captured.GetSize(), 1);
    EXPECT_EQ(captured[0], &sentinel);
}

TEST_F(Exports, ComputerManCrowned)
{
    // White plays (human black): the man on C7 steps onto row 8 and becomes a king in place.
    FigureList steps("wC7 bH2");
    CArr<Figure*> captured;
    // With the human on black (1), the library moves white. The reply row is 7, but the figure
    // stays on C7 (2,6) with its type already 2.
    Reply r = Computer(steps, 1, 0, captured);
    ASSERT_EQ(r.mover, steps.On("C7"));
    EXPECT_EQ(r.y, 7);
    EXPECT_EQ(r.mover->m_nType, 2);
    EXPECT_EQ(r.mover->m_nX, 2);
    EXPECT_EQ(r.mover->m_nY, 6);

    // Crowned in the middle of a capture and ending off the far row.
    FigureList midway("wB6 bC7 bF6");
    // captured is still empty after the quiet crowning move, so its size here counts this capture
    // alone.
    r = Computer(midway, 1, 2, captured);
    ASSERT_EQ(r.mover, midway.On("B6"));
    // Crowned on D8, the king takes F6 and may stop on G5 (6,4) or H4 (7,3); either is accepted.
    EXPECT_EQ(r.y, r.x == 6 ? 4 : 3);
    EXPECT_EQ(r.mover->m_nType, 2);
    ASSERT_EQ(captured.GetSize(), 2);
    EXPECT_EQ(captured[0], midway.On("C7"));
    EXPECT_EQ(captured[1], midway.On("F6"));
}

TEST_F(Exports, ComputerWithoutAMoveChangesNothing)
{
    // Black, the computer, is blocked.
    FigureList f("bH8 wG7 wF6 wA1");
    Figure sentinel{};
    CArr<Figure*> captured;
    captured.Add(&sentinel);
    // Each output is preset to a value no reply would give, so every one must come back unchanged
    // while the result is still 0.
    Figure* mover = &sentinel;
    int x = 11;
    int y = 12;
    EXPECT_EQ(s_engine.getComputerMove(&f.list, 0, 2, &captured, &mover, &x, &y), 0);
    EXPECT_EQ(mover, &sentinel);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    ASSERT_EQ(captured.GetSize(), 1);
    EXPECT_EQ(captured[0], &sentinel);
}

TEST_F(Exports, InputOutsideTheContractIsRefused)
{
    struct Case
    {
        const char* name;
        void (*spoil)(FigureList&);
    };
    // Each case spoils one thing in an otherwise valid list of three figures.
    const Case cases[] = {
        {"off the board", [](FigureList& f) { f.At(0)->m_nX = 8; }},
        {"negative row", [](FigureList& f) { f.At(0)->m_nY = -2; }},
        {"light square", [](FigureList& f) { f.At(0)->m_nX = 1; }},
        {"two on one square", [](FigureList& f) { f.Add('b', "C3"); }},
        {"type out of range", [](FigureList& f) { f.At(0)->m_nType = 3; }},
        {"colour out of range", [](FigureList& f) { f.At(0)->m_nColor = 2; }},
        {"thirteen of a colour",
         [](FigureList& f) { f.AddAll("wA1 wE1 wG1 wB2 wD2 wF2 wH2 wA3 wE3 wG3 wB4 wD4"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureList f("wC3 bD6 bB6");
        c.spoil(f);
        // For every spoiled list both colours read as lost, no moves are listed, and no computer
        // move is made.
        EXPECT_EQ(State(f, 0), kEngineStateLost);
        EXPECT_EQ(State(f, 1), kEngineStateLost);
        XYMove buffer[4];
        int count = -1;
        // f.At(1) is bD6, which no case alters, so the refusal has to come from checking the whole
        // list.
        s_engine.getAllMoves(&f.list, f.At(1), buffer, &count);
        EXPECT_EQ(count, 0);
        Figure* mover = nullptr;
        int x = 11;
        int y = 12;
        CArr<Figure*> captured;
        EXPECT_EQ(s_engine.getComputerMove(&f.list, 0, 1, &captured, &mover, &x, &y), 0);
        EXPECT_EQ(mover, nullptr);
        EXPECT_EQ(x, 11);
        EXPECT_EQ(captured.GetSize(), 0);
    }

    // Null pointers.
    FigureList f("wC3 bD6");
    XYMove buffer[4];
    int count = -1;
    // Each call gets exactly one null argument, and count must come back 0 wherever it can be
    // written.
    s_engine.getAllMoves(nullptr, f.At(0), buffer, &count);
    EXPECT_EQ(count, 0);
    count = -1;
    s_engine.getAllMoves(&f.list, nullptr, buffer, &count);
    EXPECT_EQ(count, 0);
    count = -1;
    s_engine.getAllMoves(&f.list, f.At(0), nullptr, &count);
    EXPECT_EQ(count, 0);
    // With a null count nothing can be checked beyond the call returning.
    s_engine.getAllMoves(&f.list, f.At(0), buffer, nullptr);
    int state = -1;
    s_engine.getCurrentState(nullptr, 0, &state);
    EXPECT_EQ(state, kEngineStateLost);
    s_engine.getCurrentState(&f.list, 0, nullptr);
    CArr<Figure*> captured;
    Figure* mover = nullptr;
    int x = 11;
    int y = 12;
    EXPECT_EQ(s_engine.getComputerMove(nullptr, 0, 1, &captured, &mover, &x, &y), 0);
    EXPECT_EQ(s_engine.getComputerMove(&f.list, 0, 1, nullptr, &mover, &x, &y), 0);
    EXPECT_EQ(s_engine.getComputerMove(&f.list, 0, 1, &captured, nullptr, &x, &y), 0);
    EXPECT_EQ(s_engine.getComputerMove(&f.list, 0, 1, &captured, &mover, nullptr, &y), 0);
    EXPECT_EQ(mover, nullptr);
    EXPECT_EQ(x, 11);

    // A list whose pointers include a null one.
    FigureList holes("wC3 bD6");
    Figure* keep = holes.list.GetAt(1);
    // GetAt yields the slot itself, so the pointer is nulled in place. It is then put back so the
    // list still holds its figure.
    holes.list.GetAt(1) = nullptr;
    EXPECT_EQ(State(holes, 0), kEngineStateLost);
    holes.list.GetAt(1) = keep;
}

TEST_F(Exports, LevelsFarOutsideTheMenuStillPlay)
{
    FigureList f("wC3 bF6 bH8");
    CArr<Figure*> captured;
    // Far below any menu level, yet a black move still comes back.
    const Reply low = Computer(f, 0, -1000000, captured);
    ASSERT_NE(low.mover, nullptr);
    EXPECT_EQ(low.mover->m_nColor, 1);
}

TEST_F(Exports, StopEndsALongSearchWithALegalMove)
{
    // Four kings a side: a search this deep would run for ages.
    FigureList f("WA1 WC1 WE1 WG1 BB8 BD8 BF8 BH8");
    CArr<Figure*> captured;
    Reply r;
    // At level 56 the search would run far longer than the test. The stop call 200 ms later from
    // the main thread must end it with a real move.
    std::thread search([&] { r = Computer(f, 0, 56, captured); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s_engine.stop();
    search.join();
    EXPECT_EQ(r.result, 0);
    ASSERT_NE(r.mover, nullptr);
    EXPECT_EQ(r.mover->m_nColor, 1);
    // The destination is one the rules allow for that figure.
    const std::string from{static_cast<char>('A' + r.mover->m_nX), static_cast<char>('1' + r.mover->m_nY)};
    const std::string to{static_cast<char>('A' + r.x), static_cast<char>('1' + r.y)};
    bool legal = false;
    // These quiet king moves list as the bare square, so to can match an entry directly.
    for (const std::string& m : Moves(f, from))
        legal = legal || m == to;
    EXPECT_TRUE(legal) << from << "-" << to;

    // A stop asked for between searches does not cut the next one short: white's reply
    // is the searched move, not the first legal one.
    FigureList next;
    FillFromPosition(next, "B...bbB..............W....W..... w");
    auto ctx = NewContext();
    engine::ComputerMoveOptions reference;
    reference.kind = engine::SearchKind::Reference;
    // The reference search gives the move a full search picks. A generationIndex above 0 lets the
    // check below tell it apart from the first legal move.
    const engine::ComputerMoveResult expected = engine::ComputeComputerMove(*ctx, next.list, 0, 5, reference);
    ASSERT_GT(expected.generationIndex, 0);
    // A stop with no search running must not carry over into the next call.
    s_engine.stop();
    const Reply r2 = Computer(next, 1, 1, captured);
    EXPECT_EQ(r2.mover, expected.mover);
    EXPECT_EQ(r2.x, expected.destX);
    EXPECT_EQ(r2.y, expected.destY);
}

}  // namespace
