// Message boxes shown while the object lives: recorded and answered with OK instead of being
// shown. Other dialogs are shown as usual.
#pragma once

#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

class MessageBoxRecorder : public wxModalDialogHook
{
public:
    MessageBoxRecorder() { Register(); }
    ~MessageBoxRecorder() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box)
            return wxID_NONE;
        texts.push_back(std::string(box->GetMessage().utf8_str()));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

    std::vector<std::string> texts;
};
