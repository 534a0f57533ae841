// Texts of the network dialogs that need no window: the chat line cut into chunks, and the
// port typed in the connect dialog.
#pragma once

#include <string>
#include <vector>

// The longest chat chunk, in characters.
constexpr size_t kChatChunkLength = 40;

// The chat line (nickname, " : ", message) in chunks of kChatChunkLength characters from
// the front, the last one shorter; ceiling(L / 40) chunks for a line of L characters. The
// chunks are UTF-8, cut between characters; on the wire each one takes 40 bytes at most in
// Windows-1252 and 160 in UTF-8 (see WireText.h).
std::vector<std::string> ChatChunks(const std::string& strLineUtf8);

// The port from its text: the value of the leading decimal digits (after blanks), 0 when
// there are none; only the low 16 bits are used.
int ParsePortText(const std::string& strText);
