// The connect and chat dialogs in real windows.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "GuiTest.h"
#include "game/BoardHost.h"
#include "game/CBoard.h"
#include "net/NetGame.h"
#include "net/dialogs/CChatDlg.h"
#include "net/dialogs/CConnectDlg.h"
#include "net/dialogs/ConnectCommand.h"
#include "shell/widgets/FooButton.h"

#include <wx/app.h>
#include <wx/clipbrd.h>

namespace {

struct ConnectFixture : testing::Test
{
    void SetUp() override
    {
        dlg = new CConnectDlg(nullptr);
        dlg->m_strNick = "Anna";
        dlg->m_fnMessage = [this](const wxString& text) { messages.push_back(std::string(text.utf8_str())); };
        dlg->m_fnAddresses = [] { return std::vector<std::string>{"127.0.0.1", "10.0.0.7", "10.0.0.10"}; };
    }
    void TearDown() override { dlg->Destroy(); }

    CConnectDlg* dlg = nullptr;
    std::vector<std::string> messages;
};

TEST_F(ConnectFixture, OpensWithServerAndPort5555AndTakesTheChoice)
{
    // The lambda drives the dialog while it runs modally; RunModal's result is the code the dialog
    // ended with, so the checks inside see the dialog as it was first shown.
    const int result = RunModal(*dlg, [&] {
        EXPECT_EQ(dlg->m_editNick->GetValue(), "Anna");
        EXPECT_EQ(dlg->m_editPort->GetValue(), "5555");
        EXPECT_TRUE(dlg->m_radioServer->GetValue());
        EXPECT_EQ(dlg->m_comboIP->GetValue(), "");
        ASSERT_EQ(dlg->m_comboIP->GetCount(), 3u);
        // The list is sorted as text.
        EXPECT_EQ(dlg->m_comboIP->GetString(0), "10.0.0.10");
        EXPECT_EQ(dlg->m_comboIP->GetString(2), "127.0.0.1");
        EXPECT_TRUE(dlg->m_btnStart->GetGradient());

        // Start! with no address: a message, and the dialog stays.
        dlg->m_btnStart->Click();
        // Pump lets the click's events be handled before the checks, so the dialog would already
        // have ended if the empty address had been accepted.
        Pump(50);
        EXPECT_TRUE(dlg->IsModal());
        EXPECT_EQ(messages, (std::vector<std::string>{"Please select IP address or type it!"}));

        dlg->m_editNick->SetValue("Bert");
        dlg->m_radioClient->SetValue(true);
        // SetValue on a radio button sends no event, so the test sends the click itself with the
        // dialog's IDC_CLIENT id; the dialog's handler is what switches it to client mode.
        wxCommandEvent click(wxEVT_RADIOBUTTON, CConnectDlg::IDC_CLIENT);
        dlg->m_radioClient->GetEventHandler()->ProcessEvent(click);
        dlg->m_comboIP->SetValue("127.0.0.1");
        // The port text is not refused for its trailing letter: the dialog ends with OK and keeps
        // "6000x" as typed.
        dlg->m_editPort->SetValue("6000x");
        dlg->m_btnStart->Click();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dlg->m_strNick, "Bert");
    // m_nServer 0 records the client choice made by the event sent above.
    EXPECT_EQ(dlg->m_nServer, 0);
    EXPECT_EQ(dlg->m_strIP, "127.0.0.1");
    EXPECT_EQ(dlg->m_strPort, "6000x");

    // Opened again: the server is chosen again, the nickname is the one given.
    dlg->m_strNick = "Bert";
    // The second showing starts in server mode again (m_nServer back to 1) although the last run
    // ended as client; the nickname comes from m_strNick as set before opening.
    const int again = RunModal(*dlg, [&] {
        EXPECT_TRUE(dlg->m_radioServer->GetValue());
        EXPECT_EQ(dlg->m_nServer, 1);
        EXPECT_EQ(dlg->m_editNick->GetValue(), "Bert");
        // Escape arrives as a char-hook event sent straight to the dialog's handler, which ends
        // the modal run with wxID_CANCEL.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dlg->GetEventHandler()->ProcessEvent(escape);
    });
    EXPECT_EQ(again, wxID_CANCEL);
}

// The nickname is read through the lambda at each send, so a test can change `nickname` first;
// every chunk the dialog sends is collected in `sent`, in order.
struct ChatFixture : testing::Test
{
    void SetUp() override
    {
        dlg = new CChatDlg(nullptr);
        dlg->m_fnNickname = [this] { return nickname; };
        dlg->m_fnSendChunk = [this](const std::string& chunk) { sent.push_back(chunk); };
    }
    void TearDown() override { dlg->Destroy(); }

    // Types the text into the input and clicks Send, as a user would.
    void Send(const wxString& message)
    {
        dlg->m_editMessage->SetValue(message);
        dlg->m_btnSend->Click();
    }

    CChatDlg* dlg = nullptr;
    std::string nickname = "Player";
    std::vector<std::string> sent;
};

TEST_F(ChatFixture, SendCutsTheLineIntoChunksAndKeepsTheHistory)
{
    // The window is hidden at first, and sending works without showing it.
    EXPECT_FALSE(dlg->IsShown());
    Send("hi");
    EXPECT_EQ(sent, (std::vector<std::string>{"Player : hi"}));
    // Each line goes into the history after a newline, so the history starts with one.
    EXPECT_EQ(dlg->m_strHistory, "\nPlayer : hi");
    EXPECT_EQ(dlg->m_editMessage->GetValue(), "");

    sent.clear();
    Send(wxString(72, 'm'));  // 81 characters with the nickname
    // Chunks hold at most 40 characters: "Player : " is 9, so the first takes 31 m's, the second
    // 40 and the last 1 (9 + 72 = 81 = 40 + 40 + 1); only the first carries the nickname.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "Player : " + std::string(31, 'm'));
    EXPECT_EQ(sent[1], std::string(40, 'm'));
    EXPECT_EQ(sent[2], "m");
    // The history control shows exactly m_strHistory.
    EXPECT_EQ(dlg->m_editHistory->GetValue(), dlg->m_strHistory);

    // An empty message does nothing at all.
    sent.clear();
    const wxString history = dlg->m_strHistory;
    Send("");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(dlg->m_strHistory, history);
}

// What was typed stays in the own history, whatever its language; the chunks are whole
// characters.
TEST_F(ChatFixture, TheOwnHistoryShowsWhatWasTyped)
{
    nickname = "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81";  // Борис
    const std::string typed = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC "
                              "\xF0\x9F\x98\x80 \xC3\xBC \xC3\xA9 \xE2\x82\xAC";  // Привет Γειά 😀 ü é €
    // The text goes in as a wxString built from UTF-8 and comes out as UTF-8 bytes, so the chunk
    // is compared byte for byte.
    Send(wxString::FromUTF8(typed));
    const std::string line = nickname + " : " + typed;
    // The line is 49 bytes but 27 characters, so it stays one chunk: the limit of 40 counts
    // characters, not bytes.
    EXPECT_EQ(sent, (std::vector<std::string>{line}));
    EXPECT_EQ(std::string(dlg->m_strHistory.utf8_str()), "\n" + line);
    EXPECT_EQ(dlg->m_editHistory->GetValue(), dlg->m_strHistory);

    // 45 letters of Ж after "Борис : ": 40 characters in the first chunk, 13 in the second.
    sent.clear();
    std::string zh;
    for (int i = 0; i < 45; ++i)
        zh += "\xD0\x96";
    // The nickname and " : " make 8 characters, so 8 + 45 = 53 splits as 40 + 13; in bytes the
    // first chunk is 10 + 3 + 64 = 77.
    Send(wxString::FromUTF8(zh));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8(sent[0]).length(), 40u);
    EXPECT_EQ(wxString::FromUTF8(sent[1]).length(), 13u);
    // Joined, the chunks give back the whole line, so nothing is lost, doubled or inserted at the
    // cut and no character is split between chunks.
    EXPECT_EQ(sent[0] + sent[1], nickname + " : " + zh);
    // The history holds each chunk on its own line, not the line as typed.
    EXPECT_EQ(std::string(dlg->m_strHistory.utf8_str()), "\n" + line + "\n" + sent[0] + "\n" + sent[1]);
}

TEST_F(ChatFixture, ALineFromTheOpponentShowsTheWindowAndClosingHidesIt)
{
    dlg->m_editMessage->SetValue("half typ");
    // A line from the other side shows the hidden window and leaves the half-typed input alone.
    dlg->AppendLine("Server : Connected! Start to play...");
    // Appearing on screen goes through the window system after the call, so the test waits for it
    // instead of checking at once.
    EXPECT_TRUE(WaitFor([&] { return dlg->IsShownOnScreen(); }));
    EXPECT_EQ(dlg->m_editMessage->GetValue(), "half typ");
    EXPECT_EQ(dlg->m_strHistory, "\nServer : Connected! Start to play...");

    Pump(200);  // settled on screen, as a window is when its user closes it
    // Closing only hides the chat window: the same object is used again below and destroyed in
    // TearDown.
    dlg->Close();
    Pump(50);
    EXPECT_FALSE(dlg->IsShown());
    dlg->AppendLine("Server : caf\xC3\xA9");
    // The next line shows it again at once, since IsShown changes with the call itself.
    EXPECT_TRUE(dlg->IsShown());
    // The UTF-8 bytes given to AppendLine appear in the history as the decoded character.
    EXPECT_EQ(dlg->m_strHistory, wxString::FromUTF8("\nServer : Connected! Start to play...\nServer : caf\xC3\xA9"));
    dlg->Hide();
}

// The controller and the window around the network game, as far as Connect needs them.
struct Surroundings : BoardHost, INetGameHost
{
    void Render() override { ++nRenders; }
    void OnGameState(int, bool, bool, bool) override {}
    void SetWhiteView() override {}
    void SetBlackView() override {}
    void PlaySoundEffect(int) override {}
    void SendMove(int, int, int, int) override {}
    void AnimateMove(Figure*, Figure*, int, int) override {}
    std::string GetNickname() override { return "Anna"; }
    void ResetClocks() override {}
    void ShowChatLine(const std::string&) override {}
    // Messages and notices go into one list, so the check below sees the clipboard text whichever
    // way the network code reports it.
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowNotice(const std::string& text) override { messages.push_back(text); }
    // Every yes-or-no question is answered no.
    bool AskYesNo(const std::string&, const std::string&) override { return false; }

    int nRenders = 0;
    std::vector<std::string> messages;
};

// Returns the connect dialog that is running modally, or null when none is; the tests poll it
// because the dialog is created inside RunConnectCommand.
CConnectDlg* FindConnectDialog()
{
    for (wxWindow* w : wxTopLevelWindows) {
        if (auto* dlg = dynamic_cast<CConnectDlg*>(w); dlg && dlg->IsModal())
            return dlg;
    }
    return nullptr;
}

TEST(ConnectCommand, StartsTheServerWithTheAddressOnTheClipboard)
{
    Surroundings scene;
    CBoard board;
    // The board reports to `scene` as its host; the other pointers stay null.
    board.Init(nullptr, &scene, nullptr, nullptr);
    // `scene` serves both as the board host and as the network game host.
    NetGame net(board, scene, scene);
    std::string nickname = "Anna";

    // Cancelled: nothing changes.
    wxTheApp->CallAfter([] {
        // CallAfter runs this from the event loop of the modal dialog that RunConnectCommand
        // opens; a failed ASSERT here only leaves the lambda.
        ASSERT_TRUE(WaitFor([] { return FindConnectDialog() != nullptr; }));
        FindConnectDialog()->EndModal(wxID_CANCEL);
    });
    // Cancelled: RunConnectCommand returns false and no server was started.
    EXPECT_FALSE(RunConnectCommand(nullptr, net, scene, nickname));
    EXPECT_FALSE(net.IsListening());

    wxTheApp->CallAfter([] {
        // Waits until the dialog is also on screen, and the Pump lets it settle before typing.
        ASSERT_TRUE(WaitFor([] { return FindConnectDialog() != nullptr && FindConnectDialog()->IsShownOnScreen(); }));
        CConnectDlg* dlg = FindConnectDialog();
        Pump(100);
        dlg->m_editNick->SetValue("Bert");
        dlg->m_comboIP->SetValue("127.0.0.1");
        dlg->m_editPort->SetValue("0");  // a port the system picks
        dlg->m_btnStart->Click();
    });
    // Start! in server mode writes the typed nickname back into `nickname`, starts listening and
    // sets both m_bServer and scene's m_nPlayerMode to 1.
    ASSERT_TRUE(RunConnectCommand(nullptr, net, scene, nickname));
    EXPECT_EQ(nickname, "Bert");
    EXPECT_TRUE(net.IsListening());
    EXPECT_EQ(net.m_bServer, 1);
    EXPECT_EQ(scene.m_nPlayerMode, 1);
    EXPECT_EQ(scene.messages,
              (std::vector<std::string>{"The IP address is in clipboard.\nPlease give this address to your opponent."}));
    // The address chosen in the dialog is the text left on the clipboard.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), "127.0.0.1");

    // During a network game Connect does nothing.
    scene.m_bNetGame = 1;
    // No CallAfter is queued, so this call has to return without running the dialog, or the test
    // would never end.
    EXPECT_FALSE(RunConnectCommand(nullptr, net, scene, nickname));

    // A game that begins while the dialog is open is not replaced by its Start!.
    scene.m_bNetGame = 0;
    // The listening port is kept so the checks below can show that the server in place was not
    // replaced.
    const uint16_t nPort = net.Session().ListenPort();
    wxTheApp->CallAfter([&scene] {
        ASSERT_TRUE(WaitFor([] { return FindConnectDialog() != nullptr && FindConnectDialog()->IsShownOnScreen(); }));
        CConnectDlg* dlg = FindConnectDialog();
        Pump(100);
        dlg->m_radioClient->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, CConnectDlg::IDC_CLIENT);
        dlg->m_radioClient->GetEventHandler()->ProcessEvent(click);
        dlg->m_comboIP->SetValue("127.0.0.1");
        // The flag changes while the dialog is still open, before Start! is clicked.
        scene.m_bNetGame = 1;  // the opponent has joined meanwhile
        dlg->m_btnStart->Click();
    });
    // The client choice is dropped: false is returned and the server keeps listening on the same
    // port.
    EXPECT_FALSE(RunConnectCommand(nullptr, net, scene, nickname));
    EXPECT_EQ(net.m_bServer, 1);
    EXPECT_TRUE(net.IsListening());
    EXPECT_EQ(net.Session().ListenPort(), nPort);
    // Ends the listener before `net` and `scene` go out of scope.
    net.CloseConnection();
}

} // namespace
