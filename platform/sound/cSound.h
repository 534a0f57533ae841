#pragma once

#include <cstdint>
#include <string>

class ISoundBackend;

// Plays one sound or music file, chosen by the file's extension: ".wav" as a waveform sound,
// ".mid", ".midi" and ".rmi" as MIDI music. Playing returns at once; the sound goes on in the
// background. Either kind stops whatever played before.
class cSound
{
public:
    // Result codes of Play.
    static constexpr uint32_t kStarted = 0;
    static constexpr uint32_t kFileNotFound = 2;         // missing, or a directory
    static constexpr uint32_t kMidiInternalError = 277;  // the MIDI music could not be opened or started
    static constexpr uint32_t kMidiInvalidFile = 296;    // not a MIDI file that can be played
    static constexpr uint32_t kNoMidiDevice = 343;       // no audio output or synthesizer for music
    static constexpr uint32_t kUnknownType = 50123;      // extension none of the four, or no extension
    static constexpr uint32_t kWaveFailed = 50124;       // the waveform file could not be started

    // Plays through the process's audio output (SdlMixerBackend::Process()).
    cSound();
    // Plays through the given backend, which must outlive this object.
    explicit cSound(ISoundBackend& backend);
    virtual ~cSound();

    cSound(const cSound&) = delete;
    cSound& operator=(const cSound&) = delete;

    uint32_t Play(const char* szPath);
    uint32_t Play(const std::string& strPath);
    void Stop();

private:
    ISoundBackend& m_Backend;
};
