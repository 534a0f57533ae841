/*
 * Draws a piano keyboard from kFirstKey to kLastKey and lights the notes the bound tune sounds at
 * its current position. A 50 ms timer runs only while the tune plays. Each tick compares the keys
 * now lit with m_shown, the set last painted, and repaints only when they differ.
 */
#include "shell/dialogs/CMidiKeyboardCtrl.h"

#include <wx/dcbuffer.h>

#include "platform/midi/MidiClock.h"

namespace {

const wxColour kLitColour(80, 140, 230);

// Counts the white keys below key, where kWhiteInOctave[n] is the number of white pitch classes
// below n. Key 36 gives 3*7+0 = 21, and key 38 (a D) gives 22.
int WhiteKeysBefore(int key)
{
    static const int kWhiteInOctave[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    return (key / 12) * 7 + kWhiteInOctave[key % 12];
}

} // namespace

CMidiKeyboardCtrl::CMidiKeyboardCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_redraw(this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CMidiKeyboardCtrl::OnPaint, this);
    Bind(wxEVT_TIMER, &CMidiKeyboardCtrl::OnTimer, this);
}

void CMidiKeyboardCtrl::PlayingChanged()
{
    // The timer is started or stopped only when the playing state changes, so repeated calls do
    // not restart it.
    if (m_control.bPlaying && !m_redraw.IsRunning())
        m_redraw.Start(50);
    else if (!m_control.bPlaying && m_redraw.IsRunning())
        m_redraw.Stop();
    Refresh();
}

bool CMidiKeyboardCtrl::IsBlackKey(int key)
{
    const int n = key % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

std::bitset<128> CMidiKeyboardCtrl::LitKeys() const
{
    if (!m_control.bPlaying || !m_control.bBound)
        return {};
    const uint32_t at = PlayingPositionMs(m_control, MidiTickCount());
    // A position past the tune's length lights no key.
    if (at > m_control.song.lengthMs)
        return {};
    return NotesSoundingAt(m_control.song, at);
}

void CMidiKeyboardCtrl::DrawKeyboard(wxDC& dc, const wxSize& size, const std::bitset<128>& lit)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // WhiteKeysBefore(96) = 56 and WhiteKeysBefore(36) = 21, so there are 56-21+1 = 36 white keys.
    const int whiteCount = WhiteKeysBefore(kLastKey) - WhiteKeysBefore(kFirstKey) + 1;
    // Using size.x-1 keeps the right edge of the last outline inside the control.
    const double whiteWidth = static_cast<double>(size.x - 1) / whiteCount;
    const int blackHeight = size.y * 3 / 5;
    const int blackWidth = std::max(2, static_cast<int>(whiteWidth * 0.6));
    auto left = [&](int key) {
        return static_cast<int>((WhiteKeysBefore(key) - WhiteKeysBefore(kFirstKey)) * whiteWidth);
    };

    dc.SetPen(*wxBLACK_PEN);
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        if (IsBlackKey(key))
            continue;
        const int x = left(key);
        // The width runs to the left edge of the next white key: two semitones up if the next key
        // is black, one if it is white.
        const int w = left(key + (IsBlackKey(key + 1) ? 2 : 1)) - x;
        dc.SetBrush(lit.test(static_cast<size_t>(key)) ? wxBrush(kLitColour) : *wxWHITE_BRUSH);
        // The last key has no next white key, so it takes whiteWidth. The +1 makes neighbouring
        // outlines share a border.
        dc.DrawRectangle(x, 0, (key == kLastKey ? static_cast<int>(whiteWidth) : w) + 1, size.y);
    }
    // Black keys are drawn second so that they cover the tops of the white keys.
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        if (!IsBlackKey(key))
            continue;
        // left() of a black key equals the left edge of the white key above it, so the black key
        // is centred on the boundary between the two white keys.
        const int x = left(key) - blackWidth / 2;
        dc.SetBrush(lit.test(static_cast<size_t>(key)) ? wxBrush(kLitColour) : *wxBLACK_BRUSH);
        dc.DrawRectangle(x, 0, blackWidth, blackHeight);
    }
}

void CMidiKeyboardCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // The painted set is kept so that OnTimer can tell when a repaint is needed.
    m_shown = LitKeys();
    DrawKeyboard(dc, GetClientSize(), m_shown);
}

void CMidiKeyboardCtrl::OnTimer(wxTimerEvent&)
{
    if (LitKeys() != m_shown)
        Refresh();
}
