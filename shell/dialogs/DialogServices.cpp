/*
 * Holds the replaceable message handler in a function-local static that is made on first use. When
 * the handler is empty, the standard wxMessageBox is shown. Program pictures are read from the
 * program directory through LoadPictureSafely, and dialog units are converted with each window's
 * own font.
 */
#include "shell/dialogs/DialogServices.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "platform/path/ProgramPath.h"
#include "shell/dialogs/SafePicture.h"

namespace {

DialogMessageHandler& Handler()
{
    static DialogMessageHandler handler;
    return handler;
}

} // namespace

void ShowDialogMessage(const wxString& text, wxWindow* parent)
{
    if (Handler()) {
        Handler()(text, parent);
        return;
    }
    wxMessageBox(text, kProgramTitle, wxOK, parent);
}

DialogMessageHandler SetDialogMessageHandler(DialogMessageHandler handler)
{
    // The old handler is moved out before the new one is stored, so the caller gets it back to
    // restore later.
    DialogMessageHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

std::filesystem::path ProgramFile(const char* name)
{
    return kcpath::ProgramDirectory() / name;
}

wxImage LoadProgramImage(const char* name)
{
    wxImage image;
    LoadPictureSafely(ProgramFile(name), image);
    return image;
}

wxIcon LoadProgramIcon()
{
    wxIcon icon;
    const wxImage image = LoadProgramImage(kProgramIconFile);
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

void EndDialogWith(wxDialog* dialog, int code)
{
    if (dialog->IsModal()) {
        dialog->EndModal(code);
    } else {
        dialog->SetReturnCode(code);
        // A modeless dialog is hidden rather than destroyed, so its owner can still read the code.
        dialog->Hide();
    }
}

wxPoint Dlu(wxWindow* window, int x, int y)
{
    return window->ConvertDialogToPixels(wxPoint(x, y));
}

wxSize DluSize(wxWindow* window, int w, int h)
{
    return window->ConvertDialogToPixels(wxSize(w, h));
}
