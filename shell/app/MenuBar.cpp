/*
 * Builds the five top-level menus and a separate table of extra accelerator keys. Every item goes
 * through Add, so the menus, the toolbar and the accelerators all send the same toolkit ids, made
 * from the command ids by ToWxId. Each item's status-bar prompt comes from the command's texts.
 * Each submenu and menu is created with new and handed to its parent, and the finished wxMenuBar
 * goes to the caller. Text after a tab in a label is the item's shortcut, so those keys need no
 * entry in the extra table.
 */
#include "shell/app/MenuBar.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include "shell/app/CommandIds.h"

namespace {

// The label may carry an "&" mnemonic and a "\tCtrl+X" shortcut. The help string is the command's
// prompt, which the frame shows in the first status pane while the item is highlighted.
void Add(wxMenu* menu, int id, const char* text, wxItemKind kind = wxITEM_NORMAL)
{
    menu->Append(ToWxId(id), wxString::FromUTF8(text), wxString::FromUTF8(GetCommandTexts(id).prompt), kind);
}

wxMenu* ActionsMenu()
{
    auto* m = new wxMenu;
    // Start Game is set apart by the separator below from the file commands, which keep their
    // standard ids.
    Add(m, ID_ACTIONS_STARTGAME, "Start Game\tCtrl+G");
    m->AppendSeparator();
    Add(m, ID_FILE_NEW, "&New Game\tCtrl+N");
    Add(m, ID_FILE_OPEN, "&Open Game...\tCtrl+O");
    Add(m, ID_FILE_SAVE, "&Save Game\tCtrl+S");
    Add(m, ID_FILE_SAVE_AS, "Save Game &As...");
    m->AppendSeparator();
    Add(m, ID_ACTIONS_CONNECT, "Connect to another Player via Inet...");
    Add(m, ID_ACTIONS_CLOSECONNECTION, "Close Connection");
    Add(m, ID_ACTIONS_CHAT, "Chat with Opponent...");
    m->AppendSeparator();
    Add(m, ID_APP_EXIT, "E&xit");
    return m;
}

wxMenu* MovesMenu()
{
    auto* m = new wxMenu;
    // The Alt+Backspace entry in CreateExtraAccelerators also sends ID_EDIT_UNDO, so both keys
    // reach the same handler.
    Add(m, ID_EDIT_UNDO, "&Undo\tCtrl+Z");
    Add(m, ID_MOVES_REDO, "&Redo\tCtrl+Y");
    Add(m, ID_MOVES_GOTOSTART, "Go to Start");
    Add(m, ID_MOVES_GOTOEND, "Go to End");
    Add(m, ID_MOVES_PLAY, "Play");
    return m;
}

wxMenu* ViewMenu()
{
    auto* m = new wxMenu;
    Add(m, ID_VIEW_RESETCAMERA, "Reset Camera");
    Add(m, ID_VIEW_ROTATEBOARD, "Rotate Board");
    return m;
}

wxMenu* SettingsMenu()
{
    auto* m = new wxMenu;
    // Adjacent radio items form one group, so marking one unmarks the other; the separator after
    // them ends the group.
    Add(m, ID_SETTINGS_ONEPLAYER, "&One Player", wxITEM_RADIO);
    Add(m, ID_SETTINGS_TWOPLAYERS, "&Two Players", wxITEM_RADIO);
    m->AppendSeparator();

    // Levels set from the options dialog can leave all three unmarked: check items, not a radio group.
    auto* level = new wxMenu;
    Add(level, ID_GAMELEVEL_EASY, "&Easy", wxITEM_CHECK);
    Add(level, ID_GAMELEVEL_MEDIUM, "&Medium", wxITEM_CHECK);
    Add(level, ID_GAMELEVEL_DIFFICULT, "Difficult", wxITEM_CHECK);
    // Options is a plain item among the check items, so it never carries a mark.
    Add(level, ID_GAMELEVEL_OPTIONS, "&Options");
    // The parent menu takes ownership of the submenu appended here.
    m->AppendSubMenu(level, "&Game Level");
    m->AppendSeparator();

    // The toolkit reports no choice of a radio item that is already marked, but choosing the
    // marked colour again resets the view and the side to move: check items, marked by the
    // enabling rule.
    auto* colour = new wxMenu;
    Add(colour, ID_SELECTGAMECOLOR_WHITE, "&White", wxITEM_CHECK);
    Add(colour, ID_SELECTGAMECOLOR_BLACK, "&Black", wxITEM_CHECK);
    m->AppendSubMenu(colour, "Select Game &Color");
    m->AppendSeparator();

    // Each of the check items from here on toggles on its own; no two of them are tied together.
    Add(m, ID_SETTINGS_SOUNDEFFECTS, "&Sound Effects", wxITEM_CHECK);
    Add(m, ID_SETTINGS_MUSIC, "&Music", wxITEM_CHECK);
    m->AppendSeparator();
    Add(m, ID_SETTINGS_ANIMATION, "&Animation", wxITEM_CHECK);
    Add(m, ID_SETTINGS_MIRROR, "Mi&rror", wxITEM_CHECK);
    Add(m, ID_SETTINGS_SHADOWS, "Shadows", wxITEM_CHECK);
    Add(m, ID_SETTINGS_LETTERS, "Letters", wxITEM_CHECK);
    Add(m, ID_SETTINGS_REMOVEDFIGURES, "Removed Figures", wxITEM_CHECK);
    Add(m, ID_SETTINGS_TEXTUREDFIGURES, "Textured Figures", wxITEM_CHECK);
    Add(m, ID_SETTINGS_TEXTUREDBOARD, "Textured Board", wxITEM_CHECK);
    m->AppendSeparator();
    Add(m, ID_SETTINGS_TIMER, "Timer", wxITEM_CHECK);
    m->AppendSeparator();
    Add(m, ID_SETTINGS_SKY, "Sky", wxITEM_CHECK);
    Add(m, ID_SETTINGS_SETSKY, "Set Sky...");
    Add(m, ID_SETTINGS_SETBACKGROUNDCOLOR, "Set Background Color...");
    Add(m, ID_SETTINGS_SETBACKGROUNDIMAGE, "Set Background Image...");
    Add(m, ID_SETTINGS_REMOVEBACKGROUNDIMAGE, "Remove Background Image");
    m->AppendSeparator();
    Add(m, ID_SETTINGS_LISTOFMOVES, "List of Moves", wxITEM_CHECK);
    return m;
}

wxMenu* HelpMenu()
{
    auto* m = new wxMenu;
    // F1 in the extra accelerator table sends this same id.
    Add(m, ID_HELP_INDEXPAGE, "Index...");
    Add(m, ID_APP_ABOUT, "&About Krelo Checkers...");
    return m;
}

} // namespace

// The order of the Append calls is the order of the menus from left to right.
wxMenuBar* CreateMainMenuBar()
{
    auto* bar = new wxMenuBar;
    bar->Append(ActionsMenu(), "&Actions");
    bar->Append(MovesMenu(), "&Moves");
    bar->Append(ViewMenu(), "&View");
    bar->Append(SettingsMenu(), "&Settings");
    bar->Append(HelpMenu(), "&Help");
    return bar;
}

wxAcceleratorTable CreateExtraAccelerators()
{
    // Escape and Ctrl+P both send ID_STOP_THINKING_KEY, an id of its own, apart from the toolbar's
    // ID_STOP_THINKING.
    wxAcceleratorEntry entries[] = {
        wxAcceleratorEntry(wxACCEL_ALT, WXK_BACK, ToWxId(ID_EDIT_UNDO)),
        wxAcceleratorEntry(wxACCEL_CTRL, 'P', ToWxId(ID_STOP_THINKING_KEY)),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, ToWxId(ID_STOP_THINKING_KEY)),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, ToWxId(ID_HELP_INDEXPAGE)),
    };
    // The count is taken from the array itself, so a new entry needs no other change.
    return wxAcceleratorTable(static_cast<int>(sizeof(entries) / sizeof(entries[0])), entries);
}
