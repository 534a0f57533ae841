#pragma once

#include <string>

// What the sound player needs from an audio system: one waveform effect at a time and one
// MIDI song that is opened, played from its beginning, stopped and closed.
// The program uses SdlMixerBackend; tests use RecordingSoundBackend.

enum class SoundStatus
{
    Ok,        // done
    NoDevice,  // no audio output or no MIDI synthesizer to play through
    BadFile,   // the file is not a regular, readable file of the expected format
    Failed     // anything else (out of memory, the audio library refused)
};

class ISoundBackend
{
public:
    virtual ~ISoundBackend() = default;

    // Plays a waveform file; a new one cuts off the one before. With bWait the call returns
    // when the sound has ended, otherwise at once. Music goes on meanwhile.
    virtual SoundStatus PlayWave(const std::string& strPath, bool bWait) = 0;
    // Ends the waveform sound, if any.
    virtual void StopWave() = 0;

    // Opens a MIDI file as the music. Whatever was open before is closed first; on failure
    // nothing is open afterwards. A backend may go on loading the tune after it returns.
    virtual SoundStatus OpenMidi(const std::string& strPath) = 0;
    // The path of the open tune exactly as given to OpenMidi; empty when nothing is open
    // (also once a tune that was still loading has failed to load).
    virtual std::string OpenMidiPath() const = 0;
    // Starts the open tune from its beginning; a tune still loading starts when it is ready.
    virtual SoundStatus PlayMidi() = 0;
    // Stops the tune; it stays open. Does nothing when nothing is open.
    virtual void StopMidi() = 0;
    // Closes the tune, if any.
    virtual void CloseMidi() = 0;
};
