/*
 * Holds one keyboard control's tune and playback state in a MidiControl and drives an opened MIDI
 * output from it. The playing position is the start position plus the ticks that have passed since
 * playing began.
 */
#include "platform/midi/MidiLibrary.h"

int ConnectDataFile(MidiControl& control, const char* path)
{
    // These are cleared first, so a failed load leaves no tune, path or position behind.
    control.bBound = false;
    control.path.clear();
    control.dwPositionMs = 0;
    const int rc = path ? LoadMidiFile(path, control.song) : kMidiErrOpen;
    if (rc != 0)
        return rc;
    control.bBound = true;
    control.path = path;
    return 0;
}

int SetStartPosition(MidiControl& control, uint32_t positionMs)
{
    control.dwPositionMs = positionMs;
    return 0;
}

uint32_t GetTimeLength(const MidiControl& control)
{
    return control.bBound ? control.song.lengthMs : 0;
}

int SetPlayingStatus(MidiControl& control, MidiPlayingStatus status)
{
    if (status.dwPlay) {
        // A different output is stopped before it is replaced.
        if (control.bPlaying && control.phMidiOut && *control.phMidiOut && control.phMidiOut != status.phMidiOut)
            (*control.phMidiOut)->Stop();
        control.bPlaying = true;
        control.dwStartTick = status.dwTick;
        control.phMidiOut = status.phMidiOut;
        if (control.bBound && control.phMidiOut && *control.phMidiOut)
            (*control.phMidiOut)->Play(control.song, control.dwPositionMs);
    } else {
        if (control.phMidiOut && *control.phMidiOut)
            (*control.phMidiOut)->Stop();
        control.bPlaying = false;
        control.phMidiOut = nullptr;
    }
    return 0;
}

uint32_t PlayingPositionMs(const MidiControl& control, uint32_t nowTick)
{
    if (!control.bPlaying)
        return 0;
    // Unsigned subtraction still gives the right result across a 32-bit tick wrap: with start
    // 0xFFFFFF00 and now 0x100, 512 ms have passed.
    return control.dwPositionMs + (nowTick - control.dwStartTick);
}
