/*
 * Wraps the FluidSynth objects in Impl: settings, a synthesizer with one sound font, a sequencer
 * driving that synthesizer, and an optional audio driver. Open builds them in that order; on any
 * failure it returns null, and the half-built Impl is freed by its destructor in reverse order.
 * Play schedules a song's channel messages on the sequencer relative to its current tick. Stop
 * removes the scheduled events and silences the synthesizer. Render is used instead of a driver
 * when audio is off.
 */
#include "platform/midi/FluidMidiOut.h"

#include <fluidsynth.h>

#include "platform/sound/QuietAudioLibraries.h"
#include "platform/sound/SoundFont.h"

struct FluidMidiOut::Impl
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_sequencer_t* sequencer = nullptr;
    fluid_seq_id_t synthId = -1;
    fluid_audio_driver_t* driver = nullptr;

    // Each pointer is checked, because Open may fail after building only some of them.
    ~Impl()
    {
        // The driver renders on its own thread: it goes first, the synthesizer last.
        if (driver)
            delete_fluid_audio_driver(driver);
        if (sequencer)
            delete_fluid_sequencer(sequencer);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

namespace {

// Fills evt with the song's channel message; false for a message the synthesizer ignores.
bool ToFluidEvent(const MidiEvent& e, fluid_event_t* evt)
{
    // The low nibble is the channel and the high nibble the message kind; status 0x93, for
    // example, is a note-on on channel 3.
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_event_noteoff(evt, channel, e.data1);
        return true;
    case 0x90:
        // A note-on with velocity 0 means note-off in MIDI.
        if (e.data2 == 0)
            fluid_event_noteoff(evt, channel, e.data1);
        else
            fluid_event_noteon(evt, channel, e.data1, e.data2);
        return true;
    case 0xA0:
        fluid_event_key_pressure(evt, channel, e.data1, e.data2);
        return true;
    case 0xB0:
        fluid_event_control_change(evt, channel, e.data1, e.data2);
        return true;
    case 0xC0:
        fluid_event_program_change(evt, channel, e.data1);
        return true;
    case 0xD0:
        fluid_event_channel_pressure(evt, channel, e.data1);
        return true;
    case 0xE0:
        // Pitch bend is 14 bits, data1 the low 7 and data2 the high 7; data1 0 and data2 0x40 give
        // 8192, the centre.
        fluid_event_pitch_bend(evt, channel, e.data1 | (e.data2 << 7));
        return true;
    // System messages (0xF0 to 0xFF) are not sent.
    default:
        return false;
    }
}

} // namespace

FluidMidiOut::FluidMidiOut(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

FluidMidiOut::~FluidMidiOut() = default;

std::unique_ptr<FluidMidiOut> FluidMidiOut::Open(const FluidOutOptions& options, std::string* error)
{
    QuietAudioLibraries();
    // Returns null and fills error only when the caller gave one.
    auto fail = [error](const char* why) {
        if (error)
            *error = why;
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    impl->settings = new_fluid_settings();
    if (!impl->settings)
        return fail("no synthesizer settings");
    fluid_settings_setnum(impl->settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setint(impl->settings, "synth.reverb.active", options.withEffects ? 1 : 0);
    fluid_settings_setint(impl->settings, "synth.chorus.active", options.withEffects ? 1 : 0);
    // One thread renders: the audio driver's (or the caller's); the sound font loads on this one.
    fluid_settings_setint(impl->settings, "synth.cpu-cores", 1);
    LoadSoundFontsOnThisThreadOnly();
    impl->synth = new_fluid_synth(impl->settings);
    if (!impl->synth)
        return fail("the synthesizer cannot be made");
    // An empty path fails without trying to load; the last argument asks FluidSynth to reset the
    // presets to the new font.
    if (options.soundFont.empty() || fluid_synth_sfload(impl->synth, options.soundFont.c_str(), 1) == FLUID_FAILED)
        return fail("the sound font cannot be loaded");

    // The sequencer runs on the synthesizer's sample clock, so its time is the time rendered.
    impl->sequencer = new_fluid_sequencer2(0);
    if (!impl->sequencer)
        return fail("the sequencer cannot be made");
    // The registration id is the destination used by Play and Stop.
    impl->synthId = fluid_sequencer_register_fluidsynth(impl->sequencer, impl->synth);
    if (impl->synthId == FLUID_FAILED)
        return fail("the sequencer cannot drive the synthesizer");

    if (options.withAudio) {
        // Drivers are tried in this order and the first one that opens is kept; each attempt
        // overwrites audio.driver.
        for (const char* name : {"pulseaudio", "alsa", "sdl2"}) {
            fluid_settings_setstr(impl->settings, "audio.driver", name);
            impl->driver = new_fluid_audio_driver(impl->settings, impl->synth);
            if (impl->driver)
                break;
        }
        if (!impl->driver)
            return fail("no audio output");
    }
    return std::unique_ptr<FluidMidiOut>(new FluidMidiOut(std::move(impl)));
}

void FluidMidiOut::Play(const MidiSong& song, uint32_t fromMs)
{
    // Play replaces whatever is playing: the queue is emptied, then the synthesizer is reset so no
    // program or controller carries over.
    Stop();
    fluid_synth_system_reset(m_impl->synth);
    fluid_event_t* evt = new_fluid_event();
    if (!evt)
        return;
    // Source -1 means no sending client; the destination is the registered synthesizer.
    fluid_event_set_source(evt, -1);
    fluid_event_set_dest(evt, m_impl->synthId);
    // With the default time scale a tick is a millisecond, so times are added directly: with
    // fromMs 5000, an event at 6200 goes to now + 1200. Events before fromMs are dropped, so notes
    // held from earlier are not resumed.
    const unsigned int now = fluid_sequencer_get_tick(m_impl->sequencer);
    for (const MidiEvent& e : song.events) {
        if (e.timeMs < fromMs || !ToFluidEvent(e, evt))
            continue;
        // The final 1 marks the time as absolute, not relative.
        fluid_sequencer_send_at(m_impl->sequencer, evt, now + (e.timeMs - fromMs), 1);
    }
    delete_fluid_event(evt);
}

void FluidMidiOut::Stop()
{
    // Source -1 and type -1 match all, so every event queued for the synthesizer is removed.
    fluid_sequencer_remove_events(m_impl->sequencer, -1, m_impl->synthId, -1);
    // Channel -1 silences every channel at once.
    fluid_synth_all_sounds_off(m_impl->synth, -1);
}

bool FluidMidiOut::Render(float* stereo, int frames)
{
    // With a driver, rendering belongs to the driver's thread, so this returns false.
    if (m_impl->driver || frames <= 0)
        return false;
    // Left goes to offset 0 and right to offset 1, each with stride 2, which interleaves them in
    // one buffer.
    return fluid_synth_write_float(m_impl->synth, frames, stereo, 0, 2, stereo, 1, 2) == FLUID_OK;
}

std::unique_ptr<IMidiOut> OpenDefaultMidiOut()
{
    // Default options are audio on, effects on and 44100 Hz; the reason for a failure is
    // discarded.
    FluidOutOptions options;
    options.soundFont = FindSystemSoundFont();
    return FluidMidiOut::Open(options, nullptr);
}
