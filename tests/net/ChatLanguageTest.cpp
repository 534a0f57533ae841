// Nicknames and chat in any language over loopback: between two of the program's own
// network games, and against a peer that writes the wire's bytes itself (RawPeer), in
// both roles. A text Windows-1252 holds goes byte for byte as Windows-1252, any other as
// UTF-8, and each side shows what the other typed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <poll.h>

#include "NetTestHost.h"
#include "RawPeer.h"
#include "net/ChatText.h"

namespace {

const std::string kTail = " : Connected! Start to play...";

// What the players type: Cyrillic, Greek, an emoji, and text Windows-1252 holds.
const char* const kMessages[] = {
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBA\xD0\xB0\xD0\xBA \xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0?",  // Привет, как дела?
    "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC \xCF\x83\xCE\xBF\xCF\x85",  // Γειά σου
    "gg \xF0\x9F\x98\x80",                                        // gg 😀
    "\xC3\xBC \xC3\xA9 \xE2\x82\xAC",                             // ü é €
};

const std::string kBoris = "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81";  // Борис
const std::string kZoe = "Zo\xC3\xAB";                                   // Zoë

// What the chat dialog does with a typed message: the line in chunks, each one sent.
std::vector<std::string> SendLine(NetTestHost& from, const std::string& strMessage)
{
    const std::vector<std::string> chunks = ChatChunks(from.m_strNickname + " : " + strMessage);
    for (const std::string& chunk : chunks)
        EXPECT_TRUE(from.m_Net.SendChat(chunk));
    return chunks;
}

TEST(ChatLanguage, TwoProgramsChatInAnyLanguageBothWays)
{
    NetTestHost server{0, kBoris};
    NetTestHost client{0, kZoe};
    ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
    client.m_Net.StartClient("127.0.0.1", server.m_Net.Session().ListenPort());
    ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
    EXPECT_EQ(client.m_chat, (std::vector<std::string>{kBoris + kTail}));
    EXPECT_EQ(server.m_chat, (std::vector<std::string>{kZoe + kTail}));

    // A long line: 100 Cyrillic letters after the nickname go in three whole pieces.
    std::string strLong;
    for (int i = 0; i < 100; ++i)
        strLong += "\xD0\xB6";  // ж
    std::vector<std::string> messages(std::begin(kMessages), std::end(kMessages));
    messages.push_back(strLong);

    for (NetTestHost* from : {&server, &client}) {
        NetTestHost& to = from == &server ? client : server;
        SCOPED_TRACE(from->m_strNickname);
        for (const std::string& m : messages) {
            SCOPED_TRACE(m);
            const size_t nBefore = to.m_chat.size();
            const std::vector<std::string> chunks = SendLine(*from, m);
            ASSERT_TRUE(PollUntil(server, client, [&] { return to.m_chat.size() == nBefore + chunks.size(); }));
            EXPECT_EQ(std::vector<std::string>(to.m_chat.begin() + std::ptrdiff_t(nBefore), to.m_chat.end()), chunks);
        }
    }
    EXPECT_EQ(ChatChunks(kBoris + " : " + strLong).size(), 3u);
    EXPECT_TRUE(server.m_messages.empty());
    EXPECT_TRUE(client.m_messages.empty());
    EXPECT_EQ(server.m_bNetGame, 1);
    EXPECT_EQ(client.m_bNetGame, 1);
}

// A nickname longer than the other side's reader takes: the hello is cut between
// characters, so the other side still reads it as the letters that were typed.
TEST(ChatLanguage, AnOverlongNicknameIsCutBetweenCharacters)
{
    std::string strNick;
    for (int i = 0; i < 40000; ++i)
        strNick += "\xD0\x96";  // Ж: 80000 bytes in UTF-8
    NetTestHost server{0, strNick};
    NetTestHost client{0, kZoe};
    ASSERT_TRUE(server.m_Net.StartServer("127.0.0.1", 0));
    client.m_Net.StartClient("127.0.0.1", server.m_Net.Session().ListenPort());
    ASSERT_TRUE(PollUntil(server, client, [&] { return server.m_bNetGame && client.m_bNetGame; }));
    ASSERT_EQ(client.m_chat.size(), 1u);
    EXPECT_EQ(client.m_chat[0], strNick.substr(0, 65534));  // 32767 whole letters
    EXPECT_TRUE(client.m_messages.empty());
}

// ---- Against a peer that writes the bytes itself ------------------------------------------------

enum class Role
{
    Server,  // the program is the server; the peer connects to it
    Client,  // the program is the client; the peer is its server
};

bool Until(NetTestHost& program, RawPeer& peer, const std::function<bool()>& cond, int nMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    for (;;) {
        program.m_Net.Poll();
        peer.Pump();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::poll(nullptr, 0, 1);
    }
}

// The hand-shake with the peer: the peer's hello carries strPeerHello byte for byte. The
// program's hello is the first package the peer gets.
bool HandShake(Role role, NetTestHost& program, RawPeer& peer, const std::string& strPeerHello)
{
    if (role == Role::Server) {
        if (!program.m_Net.StartServer("127.0.0.1", 0) || !peer.Connect(program.m_Net.Session().ListenPort()))
            return false;
        return Until(program, peer, [&] { return peer.Got(PKG_HELLO); }) &&
               peer.Send(WireBytes(PKG_HELLO, strPeerHello)) &&
               Until(program, peer, [&] { return peer.Got(PKG_COLOR) && program.m_bNetGame; });
    }
    const uint16_t nPort = peer.Listen();
    program.m_Net.StartClient("127.0.0.1", nPort);
    return Until(program, peer, [&] { return peer.m_nAccepted == 1 || peer.AcceptWaiting(); }) &&
           peer.Send(WireBytes(PKG_HELLO, strPeerHello)) && Until(program, peer, [&] { return peer.Got(PKG_HELLO); }) &&
           peer.Send(WireBytes(PKG_COLOR, "WHITE")) && Until(program, peer, [&] { return !program.m_views.empty(); });
}

std::vector<std::string> ChatTexts(const RawPeer& peer)
{
    std::vector<std::string> out;
    for (const RawPkg& p : peer.m_got) {
        if (p.nType == PKG_CHAT)
            out.push_back(p.strText);
    }
    return out;
}

TEST(ChatLanguage, ARawPeersUtf8AndWindows1252BytesShowAsMeant)
{
    for (Role role : {Role::Server, Role::Client}) {
        SCOPED_TRACE(role == Role::Server ? "program is server" : "program is client");
        NetTestHost program{role == Role::Server ? 1 : 0, kBoris};
        RawPeer peer;
        // The peer's nickname in UTF-8.
        ASSERT_TRUE(HandShake(role, program, peer, "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7" + kTail));  // Νίκη
        // The program's hello (a client's after the hand-shake's new game), in UTF-8 on the wire.
        const size_t nHello = role == Role::Client ? 1 : 0;
        ASSERT_GT(peer.m_got.size(), nHello);
        EXPECT_EQ(peer.m_got[nHello].nType, PKG_HELLO);
        EXPECT_EQ(peer.m_got[nHello].strText, kBoris + kTail);
        ASSERT_FALSE(program.m_chat.empty());
        EXPECT_EQ(program.m_chat[0], "\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xB7" + kTail);

        struct Case
        {
            std::string wire;   // what the peer sends
            std::string shown;  // what the program shows (UTF-8)
        };
        const Case received[] = {
            {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
            {"\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC", "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC"},
            {"gg \xF0\x9F\x98\x80", "gg \xF0\x9F\x98\x80"},
            {"\xFC \xE9 \x80", "\xC3\xBC \xC3\xA9 \xE2\x82\xAC"},  // Windows-1252
            {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2"},  // Windows-1251 is read as 1252
            {"\xD0\x96\r\n\xE2\x80\xA8x", "\xD0\x96\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},  // one line still
        };
        const size_t nBefore = program.m_chat.size();
        for (const Case& c : received)
            ASSERT_TRUE(peer.Send(WireBytes(PKG_CHAT, c.wire)));
        ASSERT_TRUE(Until(program, peer, [&] { return program.m_chat.size() == nBefore + std::size(received); }));
        for (size_t i = 0; i < std::size(received); ++i)
            EXPECT_EQ(program.m_chat[nBefore + i], received[i].shown) << i;

        // What the program sends: Windows-1252 byte for byte where it holds the text.
        const struct
        {
            std::string chunk;
            std::string wire;
        } sent[] = {
            {kZoe + " : \xC3\xBC \xC3\xA9 \xE2\x82\xAC", "Zo\xEB : \xFC \xE9 \x80"},
            {kBoris + " : gg \xF0\x9F\x98\x80", kBoris + " : gg \xF0\x9F\x98\x80"},
            {"\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC", "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC"},
        };
        for (const auto& s : sent)
            ASSERT_TRUE(program.m_Net.SendChat(s.chunk));
        ASSERT_TRUE(Until(program, peer, [&] { return ChatTexts(peer).size() == std::size(sent); }));
        for (size_t i = 0; i < std::size(sent); ++i)
            EXPECT_EQ(ChatTexts(peer)[i], sent[i].wire) << i;
        EXPECT_TRUE(program.m_messages.empty());
        EXPECT_EQ(program.m_bNetGame, 1);
    }
}

} // namespace
