// The "Music" dialog: a MIDI keyboard control bound to a MIDI file, which StartPlaying
// plays in a loop through the system's MIDI output. The game controller holds one without
// a window (the default constructor); Create makes the window.
#pragma once

#include <cstdint>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "platform/midi/MidiOut.h"

class CMidiKeyboardCtrl;

class CMusicDlg : public wxDialog
{
public:
    static constexpr int IDC_KEYBOARD = 1000;
    static constexpr int kPlayTimerId = 1;

    // The dialog object alone; no window, nothing opened.
    CMusicDlg();
    explicit CMusicDlg(wxWindow* parent);
    bool Create(wxWindow* parent);
    ~CMusicDlg() override;

    // Stops playing, then destroys the window.
    bool Destroy() override;
    void EndModal(int code) override;

    // Starts the bound tune from its beginning and restarts it each time its length has
    // passed; StopPlaying ends it.
    void StartPlaying();
    void StopPlaying();

    // The 1-second timer: restarts the tune once its length has passed.
    void OnTimer(wxTimerEvent& event);

    // "<current directory>/Sounds/SONAT_A1.MID", the tune bound when the window opens.
    static wxString MusicFilePath();

    CMidiKeyboardCtrl* m_keyboard = nullptr;
    MidiOutHandle m_hMidiOut = nullptr;
    uint32_t m_dwLength = 0;
    uint32_t m_dwStartTick = 0;
    wxTimer m_playTimer;
    bool m_bTimerStarted = false;

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void CloseOutput();
};
