// The program's command vocabulary. Every command keeps its own numeric id; the
// toolkit refuses menu ids above 0x7FFF, so each id maps to a toolkit id through
// one table (ToWxId / FromWxId).
#pragma once

enum CommandId : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_EDIT_UNDO = 57643,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP = 57670,
    ID_MOVES_PLAY = 1000,
    ID_MOVES_REDO = 32771,
    ID_SETTINGS_ONEPLAYER = 32772,
    ID_SETTINGS_TWOPLAYERS = 32773,
    ID_GAMELEVEL_EASY = 32775,
    ID_GAMELEVEL_MEDIUM = 32776,
    ID_GAMELEVEL_DIFFICULT = 32777,
    ID_SELECTGAMECOLOR_WHITE = 32778,
    ID_SELECTGAMECOLOR_BLACK = 32779,
    ID_SETTINGS_SOUNDEFFECTS = 32780,
    ID_SETTINGS_ANIMATION = 32781,
    ID_ACTIONS_STARTGAME = 32783,
    ID_SETTINGS_MUSIC = 32785,
    ID_SETTINGS_MIRROR = 32786,
    ID_SETTINGS_SKY = 32787,
    ID_VIEW_RESETCAMERA = 32788,
    ID_SETTINGS_SETSKY = 32789,
    ID_SETTINGS_SHADOWS = 32790,
    ID_MOVES_REDO_KEY = 32791,
    ID_SETTINGS_LETTERS = 32792,
    ID_SETTINGS_REMOVEDFIGURES = 32793,
    ID_SETTINGS_TEXTUREDFIGURES = 32794,
    ID_SETTINGS_TEXTUREDBOARD = 32795,
    ID_STOP_THINKING = 32796,
    ID_SETTINGS_TIMER = 32797,
    ID_ACTIONS_CONNECT = 32798,
    ID_ACTIONS_CHAT = 32800,
    ID_ACTIONS_CLOSECONNECTION = 32801,
    ID_VIEW_ROTATEBOARD = 32805,
    ID_MOVES_GOTOSTART = 32807,
    ID_MOVES_GOTOEND = 32808,
    ID_STOP_THINKING_KEY = 32813,
    ID_SETTINGS_LISTOFMOVES = 32815,
    ID_HELP_INDEXPAGE = 32816,
    ID_GAMELEVEL_OPTIONS = 32819,
    ID_SETTINGS_SETBACKGROUNDCOLOR = 23456,
    ID_SETTINGS_REMOVEBACKGROUNDIMAGE = 34521,
    ID_SETTINGS_SETBACKGROUNDIMAGE = 35621,
};

// The toolkit id of a command; -1 for an id that isn't in the table.
int ToWxId(int commandId);
// The command of a toolkit id; -1 for a toolkit id that no command has.
int FromWxId(int wxId);

// Status-bar prompt and tool tip of a command (empty texts when it has none).
struct CommandTexts {
    const char* prompt;
    const char* tip;
};
CommandTexts GetCommandTexts(int commandId);
