/*
 * Maps the program's command ids to consecutive toolkit ids and back, and supplies each command's
 * status-bar prompt and tool tip, all from one ordered table. ToWxId and GetCommandTexts find a
 * command by linear search over the table. FromWxId goes back by index, so the two directions
 * agree for every command whose id appears once.
 */
#include "shell/app/CommandIds.h"

#include <wx/defs.h>

namespace {

// One command's id with its status-bar prompt and tool tip; empty strings mean it has none.
struct CommandEntry {
    int id;
    const char* prompt;
    const char* tip;
};

// Order fixes the toolkit ids: entry i is wxID_HIGHEST + 1 + i.
constexpr CommandEntry kCommands[] = {
    {ID_FILE_NEW, "Create a new document", "New"},
    {ID_FILE_OPEN, "Open an existing document", "Open"},
    {ID_FILE_SAVE, "Save the active document", "Save"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name", "Save As"},
    {ID_EDIT_UNDO, "Undo the last action", "Undo"},
    {ID_APP_ABOUT, "Display program information, version number and copyright", "About"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents", "Exit"},
    {ID_HELP, "", ""},
    {ID_MOVES_PLAY, "Play", "Play"},
    {ID_MOVES_REDO, "Redo the last action", "Redo"},
    {ID_SETTINGS_ONEPLAYER, "", ""},
    {ID_SETTINGS_TWOPLAYERS, "", ""},
    {ID_GAMELEVEL_EASY, "", ""},
    {ID_GAMELEVEL_MEDIUM, "", ""},
    {ID_GAMELEVEL_DIFFICULT, "", ""},
    {ID_SELECTGAMECOLOR_WHITE, "", ""},
    {ID_SELECTGAMECOLOR_BLACK, "", ""},
    {ID_SETTINGS_SOUNDEFFECTS, "", ""},
    {ID_SETTINGS_ANIMATION, "", ""},
    {ID_ACTIONS_STARTGAME, "Start Game", "Start Game"},
    {ID_SETTINGS_MUSIC, "", ""},
    {ID_SETTINGS_MIRROR, "", ""},
    {ID_SETTINGS_SKY, "", ""},
    {ID_VIEW_RESETCAMERA, "", ""},
    {ID_SETTINGS_SETSKY, "", ""},
    {ID_SETTINGS_SHADOWS, "", ""},
    {ID_MOVES_REDO_KEY, "", ""},
    {ID_SETTINGS_LETTERS, "", ""},
    {ID_SETTINGS_REMOVEDFIGURES, "", ""},
    {ID_SETTINGS_TEXTUREDFIGURES, "", ""},
    {ID_SETTINGS_TEXTUREDBOARD, "", ""},
    {ID_STOP_THINKING, "Stop Thinking!", "Stop Thinking!"},
    {ID_SETTINGS_TIMER, "", ""},
    {ID_ACTIONS_CONNECT, "Connect to another Player", "Connect to another Player"},
    {ID_ACTIONS_CHAT, "Chat", "Chat"},
    {ID_ACTIONS_CLOSECONNECTION, "Close Connection", "Close Connection"},
    {ID_VIEW_ROTATEBOARD, "Roate Board", "Rotate Board"},
    {ID_MOVES_GOTOSTART, "Go to Start", "Go to Start"},
    {ID_MOVES_GOTOEND, "Go to End", "Go to End"},
    {ID_STOP_THINKING_KEY, "", ""},
    {ID_SETTINGS_LISTOFMOVES, "", ""},
    {ID_HELP_INDEXPAGE, "", ""},
    {ID_GAMELEVEL_OPTIONS, "", ""},
    {ID_SETTINGS_SETBACKGROUNDCOLOR, "", ""},
    {ID_SETTINGS_REMOVEBACKGROUNDIMAGE, "", ""},
    {ID_SETTINGS_SETBACKGROUNDIMAGE, "", ""},
};

// The count comes from the table itself, so an appended command is mapped with no other change.
// Inserting a command in the middle shifts the toolkit ids of every entry after it.
constexpr int kCount = static_cast<int>(sizeof(kCommands) / sizeof(kCommands[0]));

// A linear search; if an id is repeated, the first entry wins.
int IndexOf(int commandId)
{
    for (int i = 0; i < kCount; ++i)
        if (kCommands[i].id == commandId)
            return i;
    return -1;
}

} // namespace

int ToWxId(int commandId)
{
    const int i = IndexOf(commandId);
    // Entry 0 (ID_FILE_NEW) gets wxID_HIGHEST + 1, and entry 1 (ID_FILE_OPEN) gets wxID_HIGHEST +
    // 2.
    return i < 0 ? -1 : wxID_HIGHEST + 1 + i;
}

int FromWxId(int wxId)
{
    const int i = wxId - (wxID_HIGHEST + 1);
    // The inverse of ToWxId by index. Toolkit ids below the first entry or past the last, such as
    // wxID_HIGHEST itself, give -1.
    return (i >= 0 && i < kCount) ? kCommands[i].id : -1;
}

CommandTexts GetCommandTexts(int commandId)
{
    const int i = IndexOf(commandId);
    // Unknown commands get empty strings rather than null, so callers can use the texts directly.
    if (i < 0)
        return {"", ""};
    return {kCommands[i].prompt, kCommands[i].tip};
}
