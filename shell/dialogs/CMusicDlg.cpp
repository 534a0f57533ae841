/*
 * Plays one MIDI file over and over and shows its notes on the keyboard control, which holds the
 * tune. OnInitDialog binds the file. StartPlaying opens the output and starts a 1-second timer,
 * which restarts play once the tune's length has passed. EndModal, Destroy and the destructor each
 * call StopPlaying, so the output is closed however the dialog ends.
 */
#include "shell/dialogs/CMusicDlg.h"

#include <wx/filefn.h>

#include "platform/midi/MidiClock.h"
#include "platform/midi/MidiLibrary.h"
#include "shell/dialogs/CMidiKeyboardCtrl.h"
#include "shell/dialogs/DialogServices.h"
#include "shell/widgets/DialogKeys.h"

// For two-step creation; Create must be called before the dialog is used.
CMusicDlg::CMusicDlg() : m_playTimer(this, kPlayTimerId) {}

CMusicDlg::CMusicDlg(wxWindow* parent) : m_playTimer(this, kPlayTimerId)
{
    Create(parent);
}

bool CMusicDlg::Create(wxWindow* parent)
{
    if (!wxDialog::Create(parent, wxID_ANY, "Music", wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
    SetClientSize(DluSize(this, 186, 46));
    m_keyboard = new CMidiKeyboardCtrl(this, IDC_KEYBOARD, Dlu(this, 9, 10), DluSize(this, 169, 28));
    Bind(wxEVT_INIT_DIALOG, &CMusicDlg::OnInitDialog, this);
    Bind(wxEVT_TIMER, &CMusicDlg::OnTimer, this, kPlayTimerId);
    InstallDialogKeys(this);
    Centre();
    return true;
}

CMusicDlg::~CMusicDlg()
{
    // Running after Destroy or EndModal is harmless, since StopPlaying checks the handle and the
    // timer flag.
    StopPlaying();
}

bool CMusicDlg::Destroy()
{
    StopPlaying();
    return wxDialog::Destroy();
}

void CMusicDlg::EndModal(int code)
{
    StopPlaying();
    wxDialog::EndModal(code);
}

wxString CMusicDlg::MusicFilePath()
{
    // The path is relative to the current working directory, not the program folder.
    return wxGetCwd() + "/Sounds/SONAT_A1.MID";
}

void CMusicDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    // Any output left open from an earlier showing is closed before the file is bound.
    CloseOutput();
    const int result = ConnectDataFile(m_keyboard->Control(), MusicFilePath().utf8_str());
    // A negative result is an error code, shown as a number.
    if (result < 0)
        ShowDialogMessage(wxString::Format("Error = %d", result), this);
}

void CMusicDlg::CloseOutput()
{
    if (m_hMidiOut) {
        MidiOutClose(m_hMidiOut);
        m_hMidiOut = nullptr;
    }
}

void CMusicDlg::StartPlaying()
{
    if (!m_keyboard)
        return;
    MidiControl& control = m_keyboard->Control();
    SetStartPosition(control, 0);
    m_dwLength = GetTimeLength(control);

    CloseOutput();
    // On failure the handle stays null, and the playing status below is still applied.
    if (MidiOutOpen(&m_hMidiOut) != 0) {
        ShowDialogMessage("Error opening Mapper", this);
        m_hMidiOut = nullptr;
    }

    MidiPlayingStatus status;
    status.dwTick = MidiTickCount();
    status.dwLength = m_dwLength;
    status.dwPlay = 1;
    // The library is given the member's address, so it sees whatever handle StartPlaying and
    // CloseOutput leave there.
    status.phMidiOut = &m_hMidiOut;
    SetPlayingStatus(control, status);
    m_dwStartTick = status.dwTick;

    m_playTimer.Start(1000);
    m_bTimerStarted = true;
    m_keyboard->PlayingChanged();
}

void CMusicDlg::StopPlaying()
{
    if (m_keyboard) {
        // A status with only the current tick set is applied before PlayingChanged, so the
        // keyboard sees the new state when it adjusts its timer.
        MidiPlayingStatus status;
        status.dwTick = MidiTickCount();
        SetPlayingStatus(m_keyboard->Control(), status);
        m_keyboard->PlayingChanged();
    }
    CloseOutput();
    if (m_bTimerStarted) {
        m_playTimer.Stop();
        m_bTimerStarted = false;
    }
}

void CMusicDlg::OnTimer(wxTimerEvent& event)
{
    // Unsigned subtraction survives the tick counter wrapping: a start of 0xFFFFFF00 and a current
    // tick of 0x100 give 0x200 elapsed.
    if (static_cast<uint32_t>(MidiTickCount() - m_dwStartTick) > m_dwLength)
        StartPlaying();
    event.Skip();
}
