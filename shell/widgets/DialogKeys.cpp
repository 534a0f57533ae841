/*
 * Provides the dialog-wide key handling behind a wxEVT_CHAR_HOOK binding. The hook uses F1, Escape
 * and Enter, and skips every other key so normal handling goes on. Any modifier passes the key on.
 * Enter in a multi-line text control is passed on so that it types a new line.
 */
#include "shell/widgets/DialogKeys.h"

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "platform/path/ProgramPath.h"
#include "shell/widgets/DesktopOpen.h"
#include "shell/widgets/FooButton.h"

namespace {

// Depth-first search that never enters top-level children such as child dialogs; the first default
// FooButton found wins.
FooButton* FindDefaultButton(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* button = dynamic_cast<FooButton*>(child); button && button->IsDefault())
            return button;
        if (!child->IsTopLevel())
            if (FooButton* inner = FindDefaultButton(child))
                return inner;
    }
    return nullptr;
}

bool Press(FooButton* button)
{
    // A missing, disabled or hidden button counts as not pressed, so the caller can fall back.
    if (!button || !button->IsEnabled() || !button->IsShown())
        return false;
    button->Click();
    return true;
}

void EndDialog(wxDialog* dialog, int code)
{
    // A modal dialog ends with the given code; a modeless one is closed instead.
    if (dialog->IsModal())
        dialog->EndModal(code);
    else
        dialog->Close();
}

} // namespace

std::filesystem::path DialogHelpPath()
{
    return kcpath::ProgramDirectory() / "Sorvaki.chm";
}

void OpenDialogHelp(wxWindow* parent)
{
    OpenHelpFile(DialogHelpPath(), parent);
}

bool HandleDialogKey(wxDialog* dialog, const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers())
        return false;
    if (key == WXK_F1) {
        OpenDialogHelp(dialog);
        return true;
    }
    if (key == WXK_ESCAPE) {
        // The Cancel button is pressed only if it is an enabled, shown FooButton; otherwise the
        // dialog ends with wxID_CANCEL.
        if (!Press(dynamic_cast<FooButton*>(dialog->FindWindow(wxID_CANCEL))))
            EndDialog(dialog, wxID_CANCEL);
        return true;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        wxWindow* focus = wxWindow::FindFocus();
        if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text && text->IsMultiLine())
            return false;
        if (Press(dynamic_cast<FooButton*>(focus)))
            return true;
        if (FooButton* button = FindDefaultButton(dialog))
            return Press(button) || true;
        // Only direct children are checked here. If there are FooButtons but none could be
        // pressed, false lets the key pass on.
        bool hasButtons = false;
        for (wxWindow* child : dialog->GetChildren())
            hasButtons = hasButtons || dynamic_cast<FooButton*>(child) != nullptr;
        if (!hasButtons) {
            EndDialog(dialog, wxID_OK);
            return true;
        }
    }
    return false;
}

void InstallDialogKeys(wxDialog* dialog)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        if (!HandleDialogKey(dialog, event))
            event.Skip();
    });
}
