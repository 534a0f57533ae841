// The MIDI keyboard control of the music dialog: five octaves of piano keys, with the keys
// of the bound tune lit while it plays. It holds the tune and its playing state for the
// MIDI library (MidiLibrary.h), which is handed Control().
#pragma once

#include <bitset>

#include <wx/control.h>
#include <wx/timer.h>

#include "platform/midi/MidiLibrary.h"

class CMidiKeyboardCtrl : public wxControl
{
public:
    static constexpr int kFirstKey = 36;  // C two octaves below middle C
    static constexpr int kLastKey = 96;   // C three octaves above it

    CMidiKeyboardCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    MidiControl& Control() { return m_control; }

    // To be called after the control's playing state changed: lights the keys while the
    // tune plays (a redraw every 50 ms) and puts them out when it stops.
    void PlayingChanged();

    // The keys lit now: those sounding at the tune's current position while it plays.
    std::bitset<128> LitKeys() const;

    // Draws the keyboard with the given keys lit into dc over size.
    static void DrawKeyboard(wxDC& dc, const wxSize& size, const std::bitset<128>& lit);

    // True for the black keys.
    static bool IsBlackKey(int key);

private:
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);

    MidiControl m_control;
    wxTimer m_redraw;
    std::bitset<128> m_shown;
};
