// CBoard: one draughts board and the game played on it: the figures in play, the
// captured figures, the selected figure and its possible moves, the capture chains, the
// last move, the history of positions, and the bookkeeping that ties the move list to
// the position shown.
//
// The board reaches its owner through BoardHost and the rules library through the
// bound EngineEntryPoints. Its data are public: the drawing and the saved games read
// them directly.
#pragma once

#include "engine/EngineApi.h"
#include "foundation/CArr.h"
#include "foundation/CArr2D.h"
#include "foundation/CPtrArr.h"
#include "foundation/CStr.h"
#include "foundation/VectorMath.h"
#include "game/CaptureChain.h"
#include "game/ComputerMoveSearch.h"
#include "game/HistorySnapshot.h"

class BoardHost;
class CMoveTable;
struct EngineEntryPoints;
struct GameResult;

class CBoard
{
public:
    CBoard();
    virtual ~CBoard();
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    // ---- Data --------------------------------------------------------------------------
    CPtrArr<CaptureChain> m_arrCaptureChains;  // capture chains of the selected figure; owning
    CArr<XYMove> m_arrMoves;                   // kXYMoveBufferSize records the library fills
    int m_sXYMoveCount = 0;                    // number of records the library wrote
    CPtrArr<Figure> m_arrFigures;              // the figures in play; owning
    CArr2D<Vec3> m_gridVertices;               // 9 x 9 corners of the squares in board space
    int m_bSelected = 0;                       // a figure is selected
    int m_nSelX = 0, m_nSelY = 0;              // square of the selected figure
    Figure* m_pSelFigure = nullptr;            // the selected figure (the animated one during a hop)
    Figure* m_pAnimDeleteFigure = nullptr;     // drawing only: the captured figure of a hop
    float* m_pBoardMatrix = nullptr;           // the controller's 4 x 4 board matrix (OpenGL order)
    CArr<Figure*> m_arrCompDeleteFigures;      // figures the computer's move captures; not owning
    CArr<XYPoint> m_arrPossibleMoves;          // destinations; entry i belongs to move record i
    BoardHost* m_pScene = nullptr;             // the owner
    int m_bAnimating = 0;                      // a move animation runs
    float m_ptAnimPos[3] = {0, 0, 0};          // drawing only: the hopping figure's position
    float m_ptAnimPos2[3] = {0, 0, 0};         // drawing only: the captured figure's position
    float m_mtAnimRot[16] = {};                // drawing only: the captured figure's turn
    CPtrArr<HistorySnapshot> m_arrHistory;     // stored positions, oldest first; owning
    int m_nHistoryPos = -1;                    // index of the step shown; -1 with no step
    int m_bThinking = 0;                       // the computer's move is being searched
    CPtrArr<Figure> m_arrDeletedBlack;         // copies of the captured black figures; owning
    CPtrArr<Figure> m_arrDeletedWhite;         // copies of the captured white figures; owning
    int m_bGameOver = 0;                       // a result has been reported; clicks are refused
    int m_nLastMove[4] = {-1, -1, -1, -1};     // fromX, fromY, toX, toY of the last move
    unsigned int m_nWoodTex = 0;               // drawing only: texture names
    unsigned int m_nBoardTex = 0;
    CMoveTable* m_pMoveTable = nullptr;        // the controller's move list
    int m_nMoveCount = 0;                      // move-list lines that belong to the position shown

    int m_bGameOverParked = 0;                 // the last step's game-over mark while an earlier step is shown
    int m_bReplaying = 0;                      // a replay runs: clicks and history commands are refused
    int m_nReplayStep = 0;                     // the next step a replay shows
    const EngineEntryPoints* m_pEngine = nullptr;  // the bound rules library
    unsigned m_nGameSerial = 0;                // changes whenever the position is rebuilt
    ComputerMoveSearch m_Search;               // the computer's move being searched

    // ---- Set-up and figures (CBoard.cpp) ---------------------------------------------
    // Wires the board to its owner, board matrix, move list and rules library, builds
    // the square grid and lays out a new game. The engine may be bound later (the
    // pointer is kept). Returns 1.
    int Init(float* pBoardMatrix, BoardHost* pScene, CMoveTable* pMoveTable,
             const EngineEntryPoints* pEngine);
    void NewGame();
    Figure* GetFigureAt(int x, int y);
    static int IsOnBoard(int x, int y);
    void DeleteFigure(Figure* pFigure);
    void ClearFigures();
    void RecordMove();
    static CStr GetSquareName(int x, int y);
    // Sets m_nMoveCount, kept within 0 and the number of move-list lines.
    void SetMoveCount(int nCount);
    // The number of move-list lines.
    int GetLineCount() const;
    // Something runs that must not be interrupted: the computer's search, a replay or a hop.
    int IsBusy() const { return (m_bThinking || m_bReplaying || m_bAnimating) ? 1 : 0; }

    // ---- Playing a move (BoardMove.cpp) -----------------------------------------------
    // A left click: the point under the mouse on the camera's picture plane and the eye.
    void OnClick(Vec3 point, Vec3 eye);
    // The square under the line through eye and point, if any.
    bool PickSquare(const Vec3& point, const Vec3& eye, int& x, int& y) const;
    int IsPossibleMove(Figure* pFigure, int x, int y);
    void CalcPossibleMoves();
    // Removes the figures of the longest chain ending on (x, y) (the first of equals) and
    // crowns the mover (m_pSelFigure unless given) when that chain says so.
    void ApplyCaptures(int x, int y, Figure* pMover = nullptr);
    int IsPromotionRow(int x, int y);
    // Network game: sends m_nLastMove to the opponent.
    void SendLastMove();
    // The state of a colour from the rules library (1, lost, when it is not bound).
    int GetGameState(int nColor);
    // The rules library can be asked for moves and states.
    bool CanAskEngine() const;

    // ---- The computer's move (ComputerMove.cpp) ---------------------------------------
    // Start Game: the computer's opening move.
    void ComputerMove();
    // Runs the prepared search; any thread, while m_bThinking is 1.
    void SearchComputerMove();
    // Applies the searched move on the user-interface thread and finishes the turn.
    // Does nothing when no search is outstanding or the position was rebuilt meanwhile.
    void ApplyComputerMove();
    // Asks a running search to finish early with the best move found so far.
    void StopComputerSearch();

    // ---- History and replay (BoardHistory.cpp) ----------------------------------------
    void PushHistory();
    void Undo();
    void Redo();
    void GoToStart();
    void GoToEnd();
    // The whole replay at once, without pauses (headless use).
    void Replay();
    // Starts a replay; returns false when there is nothing to replay or something runs.
    bool BeginReplay();
    // Shows the next position of a running replay. Returns true when a position was
    // shown (call again after the pause), false once the replay has finished.
    bool ReplayStep();
    // Ends a running replay at once, on the position shown.
    void EndReplay();
    // Stop: ends a running replay and shows the last position, as Go to End does.
    void StopReplay();
    // ---- A loaded game (BoardLoad.cpp) ------------------------------------------------
    // After a saved game's figures, captured figures, history steps and move-list lines
    // have been put in place, and the owner holds the file's mode, colours and side to
    // move: the step shown (the one that holds the position and side to move), the lines
    // and side to move of every step, the line count and last move shown, the game-over
    // mark of a finished game, and whether the game runs. A position that no step holds
    // (an empty history, or one cut off before the position) becomes the last step, except
    // in a game that waits for the computer to open.
    // nStepShown, when it is a step that holds the position, is the step shown; otherwise
    // the last step that holds the position (with the side to move) is.
    void SettleLoadedGame(int nStepShown = -1);
    // The step shown, when a later step holds the same position (a reader of the saved
    // game could not tell which of them was shown); else -1.
    int StepShownUnlessPlain() const;

private:
    void Select(Figure* pFigure, int x, int y);
    void PlaySelectedMove(int x, int y);
    bool WaitsForFirstMove() const;
    void FinishTurn();
    void BeginComputerSearch(int nKind);
    void RunSearchInLineUnlessHosted();
    void RestoreStep(int nStep);
    void ParkGameOver();
    void ApplyStepColour(const HistorySnapshot& step);
    int StepLineCount(int nStep) const;
    bool ShowsStep(const HistorySnapshot& step) const;
    int StepState(const HistorySnapshot& step, int nColor) const;
    GameResult LastTurnResult(const HistorySnapshot& step) const;
    void FinishReplay();
};
