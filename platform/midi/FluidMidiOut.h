// The MIDI output on FluidSynth: a General MIDI synthesizer with a sound font, a sequencer
// that holds the scheduled song, and optionally an audio driver that renders in real time.
#pragma once

#include <memory>
#include <string>

#include "platform/midi/MidiOut.h"

struct FluidOutOptions
{
    std::string soundFont;     // path of a .sf2 file
    bool withAudio = true;     // false: no audio driver; the caller renders with Render()
    bool withEffects = true;   // reverb and chorus
    int sampleRate = 44100;
};

class FluidMidiOut : public IMidiOut
{
public:
    // Null, with a reason in error, when the synthesizer, the sound font or every audio
    // driver fails.
    static std::unique_ptr<FluidMidiOut> Open(const FluidOutOptions& options, std::string* error);
    ~FluidMidiOut() override;

    void Play(const MidiSong& song, uint32_t fromMs) override;
    void Stop() override;

    // Renders frames of interleaved stereo and advances the sequencer by their time; only
    // for an output opened without audio.
    bool Render(float* stereo, int frames);

    struct Impl;

private:
    explicit FluidMidiOut(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// The output that MidiOutOpen makes by default: the system's sound font, real-time audio.
std::unique_ptr<IMidiOut> OpenDefaultMidiOut();
