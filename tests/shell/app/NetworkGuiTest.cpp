// Network play through the program's window: the program's network side (polled by the
// view's timer) against a client without a window in the same process, over 127.0.0.1.
// The connect dialog is filled in and its Start! pressed; commands come as menu events.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "NetTestHost.h"
#include "PlainPeer.h"
#include "RawPeer.h"
#include "game/CScene.h"
#include "net/dialogs/CChatDlg.h"
#include "net/dialogs/CConnectDlg.h"
#include "net/dialogs/CNoticeDlg.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"
#include "shell/view/ViewNetwork.h"
#include "shell/widgets/FooButton.h"

namespace {

const char* const kConnected = " : Connected! Start to play...";

// A port on 127.0.0.1 that nothing listens on now.
int FreeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Lets the connect dialog open for real, types the nickname, the address and the port,
// picks Server and presses Start!. Every other dialog goes to the fixture's recorder, which
// steps aside meanwhile (a hook that lets a dialog through does not stop the next hook
// from answering it).
class ConnectDialogAnswer : public wxModalDialogHook
{
public:
    ConnectDialogAnswer(DialogRecorder& recorder, const std::string& nickname, int port)
        : m_recorder(recorder), m_nickname(nickname), m_port(port)
    {
        m_recorder.Unregister();
        Register();
    }
    ~ConnectDialogAnswer() override
    {
        Unregister();
        m_recorder.Register();
    }

    int Enter(wxDialog* dialog) override
    {
        auto* connect = dynamic_cast<CConnectDlg*>(dialog);
        if (!connect)
            return m_recorder.Enter(dialog);
        ++m_nShown;
        connect->CallAfter([this, connect] { Answer(*connect); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

    int m_nShown = 0;
    bool m_bStillOpen = false;  // Start! did not end the dialog

private:
    void Answer(CConnectDlg& dialog)
    {
        WaitFor([&] { return dialog.IsShownOnScreen(); });
        dialog.m_editNick->SetValue(wxString::FromUTF8(m_nickname));
        dialog.m_comboIP->SetValue("127.0.0.1");
        dialog.m_editPort->SetValue(std::to_string(m_port));
        dialog.m_radioServer->SetValue(true);
        wxCommandEvent start(wxEVT_BUTTON, wxID_OK);
        start.SetEventObject(dialog.m_btnStart);
        dialog.m_btnStart->GetEventHandler()->ProcessEvent(start);
        if (dialog.IsModal()) {
            m_bStillOpen = true;
            dialog.EndModal(wxID_CANCEL);
        }
    }

    DialogRecorder& m_recorder;
    std::string m_nickname;
    int m_port;
};

class NetworkGuiTest : public AppTest
{
protected:
    ViewNetwork& Network() const { return View()->Network(); }

    // The chat window of this test's main window.
    CChatDlg* ChatWindow() const
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* chat = dynamic_cast<CChatDlg*>(window))
                if (chat->GetParent() == Frame() && !chat->IsBeingDeleted())
                    return chat;
        return nullptr;
    }

    // A command as the menu bar delivers it to the frame.
    void MenuCommand(int commandId)
    {
        wxCommandEvent event(wxEVT_MENU, ToWxId(commandId));
        event.SetEventObject(Frame());
        Frame()->GetEventHandler()->ProcessEvent(event);
    }

    // Runs the window's event loop (its poll timer included) and polls the client until
    // cond holds.
    static bool WaitWith(NetTestHost& client, const std::function<bool()>& cond, int timeoutMs = 10000)
    {
        return WaitFor(
            [&] {
                client.m_Net.Poll();
                return cond();
            },
            timeoutMs);
    }

    bool HandShake(NetTestHost& client)
    {
        return WaitWith(client, [&] {
            return Scene().m_bNetGame && client.m_bNetGame && !client.m_views.empty();
        });
    }

    // The message boxes shown so far with this text.
    size_t Messages(const std::string& text) const
    {
        return std::count_if(m_dialogs->m_shown.begin(), m_dialogs->m_shown.end(),
                             [&](const DialogRecorder::Shown& s) { return s.kind == "message" && s.text == text; });
    }

    // The notice window of this test's main window, when it is shown.
    CNoticeDlg* ShownNotice() const
    {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* notice = dynamic_cast<CNoticeDlg*>(window))
                if (notice->GetParent() == Frame() && notice->IsShown())
                    return notice;
        return nullptr;
    }

    bool Square(int x, int y, int color) const
    {
        const Figure* f = Scene().m_Board.GetFigureAt(x, y);
        return f && f->m_nColor == color;
    }

    // Close Connection and Chat only in a network game; Open Game and Save Game As only
    // outside one; Save Game, Connect and the colours never in one.
    void ExpectNetworkCommands(bool bNetGame)
    {
        for (int id : {ID_ACTIONS_CLOSECONNECTION, ID_ACTIONS_CHAT}) {
            EXPECT_EQ(MenuItemEnabled(id), bNetGame) << "command " << id;
            EXPECT_EQ(ToolEnabled(id), bNetGame) << "command " << id;
        }
        for (int id : {ID_FILE_OPEN, ID_FILE_SAVE_AS})
            EXPECT_EQ(MenuItemEnabled(id), !bNetGame) << "command " << id;
        if (bNetGame) {
            for (int id : {ID_FILE_SAVE, ID_ACTIONS_CONNECT, ID_SELECTGAMECOLOR_WHITE, ID_SELECTGAMECOLOR_BLACK})
                EXPECT_FALSE(MenuItemEnabled(id)) << "command " << id;
            EXPECT_FALSE(ToolEnabled(ID_ACTIONS_CONNECT));
        }
    }
};

} // namespace

// The program is the server and plays black: Connect, the hand-shake, the commands' enabling,
// a move each way, chat both ways, and an illegal move that ends the connection.
TEST_F(NetworkGuiTest, ServerInTheWindowPlaysAClient)
{
    MenuCommand(ID_SELECTGAMECOLOR_BLACK);
    ASSERT_EQ(Scene().m_nPlayerColor, 1);

    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    ConnectDialogAnswer answer(*m_dialogs, "Window", port);
    ASSERT_TRUE(MenuItemEnabled(ID_ACTIONS_CONNECT));
    MenuCommand(ID_ACTIONS_CONNECT);
    ASSERT_EQ(answer.m_nShown, 1);
    ASSERT_FALSE(answer.m_bStillOpen);
    ASSERT_TRUE(Network().Net().IsListening());
    EXPECT_EQ(Scene().m_strNickname, "Window");
    EXPECT_EQ(Scene().m_bServer, 1);
    EXPECT_EQ(Scene().m_nPort, port);
    EXPECT_EQ(Scene().m_nPlayerMode, 1);
    EXPECT_EQ(Messages("The IP address is in clipboard.\nPlease give this address to your opponent."), 1u);
    // Listening is no network game yet.
    EXPECT_FALSE(MenuItemEnabled(ID_ACTIONS_CLOSECONNECTION));

    NetTestHost client(1, "Client");
    client.m_Net.StartClient("127.0.0.1", port);
    ASSERT_TRUE(HandShake(client));
    // The server keeps black; the client takes white.
    EXPECT_EQ(Scene().m_nPlayerColor, 1);
    EXPECT_EQ(Scene().m_nCurrentMove, 1);
    EXPECT_EQ(client.m_nPlayerColor, 0);
    EXPECT_EQ(client.m_views.back(), "white");
    EXPECT_EQ(client.m_chat, (std::vector<std::string>{std::string("Window") + kConnected}));
    CChatDlg* chat = ChatWindow();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->IsShown());
    EXPECT_NE(std::string(chat->m_strHistory.utf8_str()).find(std::string("Client") + kConnected), std::string::npos);
    ExpectNetworkCommands(true);

    // Chat with Opponent... shows the window again once it was closed.
    chat->Close();
    EXPECT_FALSE(chat->IsShown());
    MenuCommand(ID_ACTIONS_CHAT);
    EXPECT_TRUE(chat->IsShown());

    // Black may not open.
    ClickSquare(5, 5, Click::Event);
    EXPECT_FALSE(Scene().m_Board.m_bSelected);

    // White's move arrives and is played on the window's board.
    client.Play("C3", "D4");
    ASSERT_EQ(client.Lines(), 1);
    ASSERT_TRUE(WaitWith(client, [&] { return Scene().m_MoveTable.GetCount() == 1 && !View()->IsBusy(); }));
    EXPECT_TRUE(Square(3, 3, 0));
    EXPECT_EQ(Scene().m_Board.GetFigureAt(2, 2), nullptr);
    EXPECT_EQ(Scene().m_bGameRunning, 1);
    EXPECT_EQ(Scene().m_bWaitOpponent, 0);

    // The window's player answers F6 - E5 with the mouse; the client gets it.
    ClickSquare(5, 5, Click::Event);
    ASSERT_TRUE(WaitFor([&] { return Scene().m_Board.m_bSelected != 0; }));
    ClickSquare(4, 4, Click::Event);
    ASSERT_TRUE(WaitWith(client, [&] { return client.Lines() == 2; }));
    const Figure* answered = client.At("E5");
    ASSERT_NE(answered, nullptr);
    EXPECT_EQ(answered->m_nColor, 1);
    EXPECT_EQ(client.At("F6"), nullptr);
    EXPECT_TRUE(Square(4, 4, 1));
    EXPECT_EQ(Scene().m_bWaitOpponent, 1);
    EXPECT_EQ(client.m_bWaitOpponent, 0);

    // Chat both ways.
    ASSERT_TRUE(client.m_Net.SendChat("Client : good luck"));
    ASSERT_TRUE(WaitWith(client, [&] {
        return std::string(chat->m_strHistory.utf8_str()).find("Client : good luck") != std::string::npos;
    }));
    chat->m_editMessage->SetValue("thanks");
    wxCommandEvent send(wxEVT_BUTTON, CChatDlg::IDC_SEND);
    send.SetEventObject(chat->m_btnSend);
    chat->m_btnSend->GetEventHandler()->ProcessEvent(send);
    ASSERT_TRUE(WaitWith(client, [&] { return client.m_chat.size() == 2; }));
    EXPECT_EQ(client.m_chat[1], "Window : thanks");

    // A move that the rules do not allow (white must take on E5): refused, everything closed.
    const auto before = BoardPosition();
    client.m_Net.SendMove(0, 2, 2, 4);
    ASSERT_TRUE(WaitWith(client, [&] { return !Scene().m_bNetGame && !client.m_bNetGame; }));
    EXPECT_EQ(BoardPosition(), before);
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 2);
    const auto refused = std::find_if(m_dialogs->m_shown.begin(), m_dialogs->m_shown.end(),
                                      [](const auto& s) { return s.text.find("refused") != std::string::npos; });
    ASSERT_NE(refused, m_dialogs->m_shown.end());
    EXPECT_EQ(refused->caption, CMainFrame::kTitle);
    EXPECT_EQ(client.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
    EXPECT_FALSE(Network().Net().IsListening());
    EXPECT_FALSE(Network().Net().HasConnection());
    ExpectNetworkCommands(false);
}

// A program from another address is turned away during a game: the user is told in a
// window beside the game, and the opponent's moves go on arriving while it is open.
TEST_F(NetworkGuiTest, ATurnedAwayProgramIsToldWithoutStoppingTheGame)
{
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    {
        ConnectDialogAnswer answer(*m_dialogs, "Window", port);
        MenuCommand(ID_ACTIONS_CONNECT);
    }
    ASSERT_TRUE(Network().Net().IsListening());
    NetTestHost client(1, "Client");
    client.m_Net.StartClient("127.0.0.1", port);
    ASSERT_TRUE(HandShake(client));
    ASSERT_EQ(Scene().m_nPlayerColor, 0);

    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect(uint16_t(port), "127.0.0.2"));
    ASSERT_TRUE(WaitWith(client, [&] { return ShownNotice() != nullptr; }));
    stranger.Pump();
    EXPECT_FALSE(stranger.m_bEnded);  // held silently, so that it does not come back at once
    EXPECT_TRUE(stranger.m_raw.empty());
    CNoticeDlg* notice = ShownNotice();
    EXPECT_FALSE(notice->IsModal());
    EXPECT_NE(std::string(notice->m_text->GetLabel().utf8_str()).find("127.0.0.2"), std::string::npos);

    // The game goes on both ways while the notice is open.
    ClickSquare(2, 2, Click::Event);
    ASSERT_TRUE(WaitFor([&] { return Scene().m_Board.m_bSelected != 0; }));
    ClickSquare(3, 3, Click::Event);
    ASSERT_TRUE(WaitWith(client, [&] { return client.Lines() == 1; }));
    client.Play("F6", "E5");
    ASSERT_TRUE(WaitWith(client, [&] { return Scene().m_MoveTable.GetCount() == 2 && !View()->IsBusy(); }));
    EXPECT_TRUE(Square(4, 4, 1));
    EXPECT_EQ(ShownNotice(), notice);
    EXPECT_EQ(Scene().m_bNetGame, 1);

    // The connection breaks: the notice says so, and it goes once the client is back.
    const int fd = Network().Net().Session().ConnectionFd();
    ASSERT_GE(fd, 0);
    ::shutdown(fd, SHUT_RDWR);
    ASSERT_TRUE(WaitFor([&] { return Network().Net().Link() == NetLink::PeerAway; }));
    ASSERT_NE(ShownNotice(), nullptr);
    EXPECT_EQ(std::string(ShownNotice()->m_text->GetLabel().utf8_str()).substr(0, 24), "The connection to the op");
    ASSERT_TRUE(WaitWith(client, [&] { return Network().Net().HasConnection() && ShownNotice() == nullptr; }));
    ClickSquare(3, 3, Click::Event);
    ASSERT_TRUE(WaitFor([&] { return Scene().m_Board.m_bSelected != 0; }));
    ClickSquare(5, 5, Click::Event);
    ASSERT_TRUE(WaitWith(client, [&] { return client.Lines() == 3; }));
    Network().Net().NotifyClose();
}

// A program that keeps to the plain packages as the window's client: the hand-shake begins its
// board from the opening, it comes back by itself after its connection broke (with the no-move
// package), and started again it waits for the hello, which the window gives it: a new game
// on both boards, and the window's user is told.
TEST_F(NetworkGuiTest, APlainClientComesBackAndStartsAgain)
{
    const int port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    {
        ConnectDialogAnswer answer(*m_dialogs, "Window", port);
        MenuCommand(ID_ACTIONS_CONNECT);
    }
    ASSERT_TRUE(Network().Net().IsListening());
    auto plain = std::make_unique<PlainPeer>(1, "Plain");
    plain->Play("C3", "D4");  // a game of its own at one board before it connects
    plain->Join(uint16_t(port));
    const auto poll = [&](const std::function<bool()>& cond) {
        return WaitFor([&] {
            plain->Poll();
            return cond();
        });
    };
    ASSERT_TRUE(poll([&] { return Scene().m_bNetGame && plain->IsNetGame() && !plain->m_views.empty(); }));
    EXPECT_TRUE(plain->Lines().empty());
    EXPECT_EQ(plain->Figures(), FiguresOf(Scene().m_Board));

    const auto playEach = [&](const char* pszOurs, const char* pszOursTo, const char* pszTheirs,
                              const char* pszTheirsTo) {
        const size_t nLines = plain->Lines().size();
        const auto from = Sq(pszOurs);
        const auto to = Sq(pszOursTo);
        ClickSquare(from[0], from[1], Click::Event);
        ASSERT_TRUE(WaitFor([&] { return Scene().m_Board.m_bSelected != 0; }));
        ClickSquare(to[0], to[1], Click::Event);
        ASSERT_TRUE(poll([&] { return plain->Lines().size() == nLines + 1; }));
        ASSERT_TRUE(plain->Play(pszTheirs, pszTheirsTo));
        ASSERT_TRUE(poll([&] { return Scene().m_MoveTable.GetCount() == int(nLines) + 2 && !View()->IsBusy(); }));
        EXPECT_EQ(plain->Figures(), FiguresOf(Scene().m_Board));
    };
    playEach("C3", "D4", "F6", "E5");

    // Its connection breaks: it connects again and begins with the no-move package.
    const int nConnections = plain->m_nConnections;
    ::shutdown(plain->ConnectionFd(), SHUT_RDWR);
    ASSERT_TRUE(poll([&] { return plain->m_nConnections > nConnections && Network().Net().Link() == NetLink::Hosting; }));
    EXPECT_EQ(plain->m_nConnections, nConnections + 1);
    playEach("D4", "F6", "G7", "E5");  // the capture, and the answer
    EXPECT_EQ(plain->m_nConnections, nConnections + 1);

    // Started again: it waits for the hello, and gets it.
    plain = std::make_unique<PlainPeer>(1, "Plain");
    plain->Join(uint16_t(port));
    ASSERT_TRUE(poll([&] { return !plain->m_chat.empty() && plain->IsNetGame() && !plain->m_views.empty(); }));
    EXPECT_EQ(plain->m_chat, (std::vector<std::string>{std::string("Window") + kConnected}));
    ASSERT_TRUE(poll([&] { return Scene().m_MoveTable.GetCount() == 0 && ShownNotice() != nullptr; }));
    EXPECT_EQ(std::string(ShownNotice()->m_text->GetLabel().utf8_str()), nettext::kPeerStartedAgain);
    EXPECT_EQ(plain->Figures(), FiguresOf(Scene().m_Board));
    playEach("C3", "D4", "F6", "E5");
    const auto refused = std::find_if(m_dialogs->m_shown.begin(), m_dialogs->m_shown.end(),
                                      [](const auto& s) { return s.text.find("refused") != std::string::npos; });
    EXPECT_EQ(refused, m_dialogs->m_shown.end()) << refused->text;
    Network().Net().NotifyClose();
}

// Close Connection from the menu tells the client; so does closing the main window.
TEST_F(NetworkGuiTest, ClosingTellsTheClient)
{
    ASSERT_TRUE(Network().Net().StartServer("127.0.0.1", 0));
    {
        NetTestHost client(1, "Client");
        client.m_Net.StartClient("127.0.0.1", Network().Net().Session().ListenPort());
        ASSERT_TRUE(HandShake(client));
        ASSERT_TRUE(MenuItemEnabled(ID_ACTIONS_CLOSECONNECTION));
        MenuCommand(ID_ACTIONS_CLOSECONNECTION);
        EXPECT_EQ(Messages("Close Connect"), 1u);
        const auto shown = std::find_if(m_dialogs->m_shown.begin(), m_dialogs->m_shown.end(),
                                        [](const auto& s) { return s.text == "Close Connect"; });
        ASSERT_NE(shown, m_dialogs->m_shown.end());
        EXPECT_EQ(shown->caption, CMainFrame::kTitle);
        EXPECT_EQ(shown->parent, Frame());
        EXPECT_EQ(Scene().m_bNetGame, 0);
        EXPECT_FALSE(Network().Net().IsListening());
        ASSERT_TRUE(WaitWith(client, [&] { return !client.m_messages.empty(); }));
        EXPECT_EQ(client.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
        EXPECT_EQ(client.m_bNetGame, 0);
        ExpectNetworkCommands(false);
        // Closed once: nothing more reaches the client.
        Pump(200);
        client.m_Net.Poll();
        EXPECT_EQ(client.m_messages.size(), 1u);
        EXPECT_EQ(Messages("Close Connect"), 1u);
    }

    // A new game over a new connection, then the program's window is closed.
    ASSERT_TRUE(MenuItemEnabled(ID_ACTIONS_CONNECT));
    ASSERT_TRUE(Network().Net().StartServer("127.0.0.1", 0));
    NetTestHost client(1, "Client");
    client.m_Net.StartClient("127.0.0.1", Network().Net().Session().ListenPort());
    ASSERT_TRUE(HandShake(client));
    client.Play("C3", "D4");  // the window's side plays white: the client waits
    ASSERT_EQ(client.Lines(), 0);
    Frame()->Close();
    ASSERT_TRUE(WaitWith(client, [&] { return !m_frame && !client.m_messages.empty(); }));
    EXPECT_EQ(client.m_messages, (std::vector<std::string>{nettext::kOpponentClosed}));
    EXPECT_EQ(client.m_bNetGame, 0);
}

// From Connect on, the game stays one of two players with the colours it started with: a
// switch to One Player or to Black while the server waits would leave the two boards apart.
TEST_F(NetworkGuiTest, PlayersAndColoursStayWhileTheConnectionIsOpen)
{
    ASSERT_TRUE(Network().Net().StartServer("127.0.0.1", 0));
    ASSERT_EQ(Scene().m_nPlayerMode, 1);
    for (int id : {ID_SETTINGS_ONEPLAYER, ID_SELECTGAMECOLOR_BLACK}) {
        EXPECT_FALSE(MenuItemEnabled(id)) << "command " << id;
        MenuCommand(id);
    }
    EXPECT_EQ(Scene().m_nPlayerMode, 1);
    EXPECT_EQ(Scene().m_nPlayerColor, 0);
    EXPECT_EQ(Scene().m_bGameRunning, 0);

    NetTestHost client(0, "Client");
    client.m_Net.StartClient("127.0.0.1", Network().Net().Session().ListenPort());
    ASSERT_TRUE(HandShake(client));
    EXPECT_FALSE(MenuItemEnabled(ID_SETTINGS_ONEPLAYER));
    MenuCommand(ID_SETTINGS_ONEPLAYER);
    EXPECT_EQ(Scene().m_nPlayerMode, 1);

    // The window's white move reaches the client, and no computer answers it here.
    std::array<int, 2> from{};
    std::array<int, 2> to{};
    ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
    ASSERT_TRUE(WaitWith(client, [&] { return client.Lines() == 1; }));
    EXPECT_TRUE(WaitUntilIdle());
    EXPECT_EQ(Scene().m_MoveTable.GetCount(), 1);
    EXPECT_EQ(Scene().m_bWaitOpponent, 1);

    // Once the connection is closed, both are free again (before a game runs).
    Network().Net().CloseConnection();
    MenuCommand(ID_FILE_NEW);
    EXPECT_TRUE(MenuItemEnabled(ID_SETTINGS_ONEPLAYER));
    EXPECT_TRUE(MenuItemEnabled(ID_SELECTGAMECOLOR_BLACK));
}

// A peer that writes its own bytes sends texts with control characters: each package is
// one line in the chat window, shown whole, and the history is what the window shows.
TEST_F(NetworkGuiTest, ControlCharactersFromThePeerShowAsOneWholeLine)
{
    ASSERT_TRUE(Network().Net().StartServer("127.0.0.1", 0));
    RawPeer peer;
    ASSERT_TRUE(peer.Connect(Network().Net().Session().ListenPort()));
    ASSERT_TRUE(WaitFor([&] {
        peer.Pump();
        return peer.Got(PKG_HELLO);
    }));
    ASSERT_TRUE(peer.Send(WireBytes(PKG_HELLO, std::string("Peer\0 : Connected! Start to play...", 35))));
    ASSERT_TRUE(peer.Send(WireBytes(PKG_CHAT, "\r\nServer : I resign\x1B")));
    CChatDlg* chat = ChatWindow();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(WaitFor([&] { return chat->m_strHistory.Freq('\n') == 2; }));
    const wxString shown = wxString::FromUTF8("\xEF\xBF\xBD");
    EXPECT_EQ(chat->m_strHistory,
              "\nPeer" + shown + " : Connected! Start to play...\n" + shown + shown + "Server : I resign" + shown);
    EXPECT_EQ(chat->m_editHistory->GetValue(), chat->m_strHistory);
    EXPECT_EQ(chat->m_editHistory->GetNumberOfLines(), 3);
    EXPECT_TRUE(Scene().m_bNetGame);
    Network().Net().CloseConnection();
}
