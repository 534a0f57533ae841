// A peer for the tests that keeps to the plain network packages alone: hello, colour,
// move, new game, chat line and close (types 1, 2, 3, 4, 5 and 9), never a game number,
// and every other type ignored. It is a program of its own, written from the protocol's
// description and nothing else: raw POSIX sockets whose bytes it writes and parses
// itself, a small model of that program's state (network game on, waiting for the
// opponent, the last move received, the package pending after a failed send, colour, side
// to move, game running) and a real board to play on, with legal moves found by clicks.
//
// What such a program does, and so what this peer does:
//  - Server: listens on a port (address reuse on); every accepted connection replaces the
//    one before; the hello goes out only while no network game is on. A read failure (end
//    of stream, reset, error) closes the listener and the connection and listens again on
//    the same port with the network game on: a client that comes back is taken without a
//    hello. A failed send only ends sending on that connection.
//  - Client: connects; answers every hello with its own; takes the other colour from the
//    colour package. A failed send keeps the package as the pending one and connects
//    again; so does a read failure. After every successful reconnection the pending
//    package goes out first (the no-move package while no send has failed) and stays what
//    it was. A failed connect asks the user (m_fnAnswer) whether to try again.
//  - Both: a received move is dropped when it repeats the last one received (or carries
//    no move), else played; a received new game resets the board and answers nothing;
//    the peer's close ends the game with a message. It has no timers of its own: a peer
//    that goes away is noticed only by a failed read or send.
//
// On TCP a send into a connection whose other end has gone often succeeds and its bytes
// are lost; this peer counts a send as failed only when the socket reports an error.
//
// The real program's board plays any move it is sent; this one plays it only when the
// rules allow it (the program's checked remote move) and counts the others in
// m_nUnplayable, so that a test sees where the real one would have parted the boards.
//
// Nothing blocks: Poll does what can be done now (accept, complete a connect, write what
// waited for room, read and handle every whole package in order). PollOne handles one
// package at most, as the program's reader takes one package a notification: a test lets
// the user act between two packages that came together.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "NetTestHost.h"
#include "RawPeer.h"

class PlainPeer : public BoardHost
{
public:
    // Two players, the given colour (a server keeps it; a client takes it from the
    // server), a board with a new game.
    explicit PlainPeer(int nPlayerColor = 0, const std::string& strNickname = "Plain");
    // The program goes away as a killed process does: its sockets close, nothing is said.
    ~PlainPeer() override;
    PlainPeer(const PlainPeer&) = delete;
    PlainPeer& operator=(const PlainPeer&) = delete;

    // ---- Connect ------------------------------------------------------------------------
    // Server on the server address and the port (0: one the system picks). Returns the port, 0 when
    // it cannot listen.
    uint16_t Serve(uint16_t nPort = 0);
    // Client to the server address and the port, from the address strFrom (any of 127.0.0.0/8; the
    // system's choice when empty) on this and every later connect. False when strFrom
    // cannot be bound.
    bool Join(uint16_t nPort, const std::string& strFrom = "");
    // The work that can be done now.
    void Poll();
    // As Poll, but handles one whole package at most; the rest waits for the next poll.
    void PollOne();
    // As Poll, but handles nMaxPackages whole packages at most (0: connects, accepts and
    // sends, but handles nothing).
    void PollUpTo(size_t nMaxPackages);
    // A package has come that was not handled yet (or the connection's end, or an error).
    bool PackageWaiting() const;
    // The address the server listens on and the client connects to: 127.0.0.1 unless set
    // (any of 127.0.0.0/8) before Serve or Join.
    void SetServerAddress(const std::string& strAddress) { m_strServer = strAddress; }

    // ---- The user -----------------------------------------------------------------------
    // Every (from, to) this side may play now, found by clicks; nothing stays selected.
    std::vector<std::array<int, 4>> LegalMoves();
    // Clicks the move; true when the board played it.
    bool Play(const std::array<int, 4>& move);
    bool Play(const char* pszFrom, const char* pszTo);
    // New Game: the board starts over; in a network game the peer is told.
    void NewGame();
    // A chat line: nickname, " : " and the text, in pieces of at most 40 characters; only in
    // a network game (the Chat command opens its window only then).
    void Chat(const std::string& strText);
    // Close Connection: in a network game the closing package goes out first.
    void Close();

    // ---- What it shows ------------------------------------------------------------------
    std::vector<FigureAt> Figures() const;
    std::vector<std::string> Lines() const;
    bool IsServer() const { return m_bServer != 0; }
    bool IsNetGame() const { return m_bNetGame != 0; }
    // The colour it plays: the colour its board moves (in a network game the local colour).
    // A client that no colour package reached yet plays the side its board began with
    // (white), whatever colour its settings hold.
    int Colour() const { return m_nCurrentMove; }
    // The user may move now.
    // (A client's user waits for the colour: between its hello and the colour it would play
    // the colour it had before. Once that connection has broken, the colour will not come,
    // and the user plays the colour it has.)
    bool MayMove() { return m_bNetGame && (m_bServer || m_bColourTaken) && !LegalMoves().empty(); }
    // Client: the user waits for the colour of the hand-shake that a hello began; when
    // nothing more comes, the user waits no longer and plays the colour it has.
    bool AwaitsColour() const { return !m_bServer && m_bNetGame && !m_bColourTaken; }
    void StopAwaitingColour() { m_bColourTaken = true; }
    // A connection stands (a client's connect has completed).
    bool IsConnected() const;
    // Client: a connect (the first or a reconnection) is under way; its user can do nothing
    // meanwhile (the program's connect blocks).
    bool Dialing() const { return m_dial != Dial::None; }
    // The connection of the game (not the listener); -1 when none stands.
    int ConnectionFd() const;
    // Nothing unread, nothing unsent, no connection waiting to be accepted or completed.
    bool Idle() const;

    // What the user saw and was asked, in order.
    std::vector<std::string> m_chat;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_asked;  // "caption|question"
    std::vector<std::string> m_results;
    std::vector<std::string> m_views;
    // Answers the questions (caption, question); No when unset.
    std::function<bool(const std::string&, const std::string&)> m_fnAnswer;

    // What happened on the wire.
    std::vector<RawPkg> m_handled;   // every package read whole, in order, whatever its type
    int m_nConnections = 0;          // connections accepted (server) or made (client)
    int m_nReadFailures = 0;         // reads that ended the connection
    int m_nSendFailures = 0;         // sends that the socket refused
    int m_nUnplayable = 0;           // received moves the board could not play (dropped)
    std::vector<std::string> m_unplayable;  // the reasons
    int m_nBeeps = 0;                // the client's beep, one a package
    int m_nClockResets = 0;

    // ---- The program's own state --------------------------------------------------------
    // (m_bNetGame, m_bWaitOpponent, m_nPlayerColor, m_nCurrentMove and m_bGameRunning are
    // the BoardHost fields.)
    int m_bServer = 1;
    uint16_t m_nPort = 0;
    RawPkg m_pkgLastReceived;  // the last move applied
    RawPkg m_pkgPending;       // client: the last package whose send failed

    CBoard m_Board;
    CMoveTable m_MoveTable;
    float m_mtBoard[16];

    // ---- BoardHost --------------------------------------------------------------------------
    void Render() override {}
    void OnGameState(int nState, bool bReportWin, bool bReportLoss, bool bStepSound) override;
    void SetWhiteView() override { m_views.push_back("white"); }
    void SetBlackView() override { m_views.push_back("black"); }
    void PlaySoundEffect(int) override {}
    // The board's own move in a network game: waiting on, then the move package.
    void SendMove(int nFromX, int nFromY, int nToX, int nToY) override;
    void AnimateMove(Figure*, Figure*, int, int) override {}

private:
    enum class Dial
    {
        None,        // no connect under way
        Joining,     // the first connect (Connect)
        Rejoining,   // the reconnection after a failure
    };

    // Transport
    void Send(const RawPkg& pkg);
    bool Write(const std::vector<uint8_t>& bytes);
    bool FlushOut();
    // False when the source address cannot be bound (the connect then fails).
    bool StartConnect();
    void PollConnect();
    void ConnectDone(bool bOk);
    void AcceptWaiting();
    void ReadAndHandle(size_t nMaxPackages);
    bool Listen();
    void ReconnectServer();
    void ReconnectClient();
    void CloseClient();
    void CloseConnection();
    void CloseSocket(int& fd);
    bool Ask(const std::string& strCaption, const std::string& strQuestion);

    // The packages
    void Handle(const RawPkg& pkg);
    void OnHelloAsClient(const RawPkg& pkg);
    void AnswerColour(const RawPkg& hello);
    void TakeColour(const RawPkg& pkg);
    void OnMove(const RawPkg& pkg);
    void OnNewGame();
    // The steps of a new game that both New Game and a received new game take.
    void ClearGame();
    void OnClose();
    void ResetLastReceived();
    std::string HelloText() const;

    std::string m_strNickname;
    std::string m_strFrom;       // client: the address it connects from; empty: any
    std::string m_strServer = "127.0.0.1";
    int m_listenFd = -1;
    int m_fd = -1;
    Dial m_dial = Dial::None;
    bool m_bSendBroken = false;  // server: this connection sends nothing more
    bool m_bColourTaken = false; // client: the colour of the last hand-shake has come
    bool m_bNothingReadYet = false;  // client: the connection has brought no package yet
    std::vector<uint8_t> m_in;   // read, not handled yet (a partial package at most after Poll)
    std::vector<uint8_t> m_out;  // waiting for room in the socket
    RawPkg m_pkgWriting;         // client: the package whose bytes wait in m_out
};
