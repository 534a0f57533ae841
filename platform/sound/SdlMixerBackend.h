#pragma once

#include "platform/sound/ISoundBackend.h"
#include "platform/sound/SoundFont.h"

#include <memory>
#include <string>

// Sound through SDL2_mixer on SDL's audio subsystem alone: waveform files on one mixing
// channel, MIDI music through the synthesizer (FluidSynth) with a General MIDI sound font.
// The audio device is opened at the first sound; when that fails the next sound tries again.
// SDL_mixer has one music stream per process, so one object of this class plays at a time:
// the program uses Process().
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
    const std::string& OpenMidiPath() const override;
    SoundStatus PlayMidi() override;
    void StopMidi() override;
    void CloseMidi() override;

    // True once the audio device is open.
    bool IsDeviceOpen() const;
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
