#pragma once

#include "platform/sound/ISoundBackend.h"
#include "platform/sound/SoundFont.h"

#include <memory>
#include <string>

// Sound through SDL2_mixer on SDL's audio subsystem alone: waveform files on one mixing
// channel, MIDI music through the synthesizer (FluidSynth) with a General MIDI sound font.
// The audio device is opened at the first sound. When that fails the run goes on silent:
// no later sound tries again, and the audio libraries write nothing about it.
// A tune is checked at once and then loaded by a worker thread (the synthesizer with its
// sound font takes a while): OpenMidi and PlayMidi return at once, and the tune starts
// when it is ready unless it has been stopped or closed meanwhile.
// SDL_mixer has one music stream per process, so one object of this class plays at a time:
// the program uses Process(). Called from one thread (the user-interface thread).
class SdlMixerBackend : public ISoundBackend
{
public:
    // strSoundFont: the sound font(s) for MIDI music; empty leaves music without a synthesizer
    // (opening a tune then answers NoDevice).
    explicit SdlMixerBackend(std::string strSoundFont = FindSystemSoundFont());
    ~SdlMixerBackend() override;

    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // The process's own backend, made at the first call.
    static SdlMixerBackend& Process();

    SoundStatus PlayWave(const std::string& strPath, bool bWait) override;
    void StopWave() override;
    SoundStatus OpenMidi(const std::string& strPath) override;
    std::string OpenMidiPath() const override;
    SoundStatus PlayMidi() override;
    void StopMidi() override;
    void CloseMidi() override;

    // True once the audio device is open.
    bool IsDeviceOpen() const;
    // How many times the audio device has been asked to open.
    int DeviceOpenAttempts() const;
    // While held, tunes are checked and kept but not loaded: the program holds loading back
    // until its window has drawn its first frame, which the loading would slow down.
    void HoldLoading(bool bHold);
    // Waits until no tune is being loaded, at most nTimeoutMs; true when none is.
    bool WaitForMidiLoaded(int nTimeoutMs) const;
    // True while the waveform sound or the music is heard.
    bool IsWavePlaying() const;
    bool IsMidiPlaying() const;

    // Files larger than these are refused as bad files.
    static constexpr size_t kMaxWaveBytes = 64u << 20;
    static constexpr size_t kMaxMidiBytes = 8u << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
