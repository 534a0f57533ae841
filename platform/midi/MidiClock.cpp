/*
 * MidiTickCount gives milliseconds from a replaceable source, or from the steady clock when none
 * is set. SetMidiTickSource swaps in a source and returns the previous one so that it can be
 * restored.
 */
#include "platform/midi/MidiClock.h"

#include <chrono>

namespace {

MidiTickSource& Source()
{
    static MidiTickSource source;
    return source;
}

} // namespace

uint32_t MidiTickCount()
{
    if (Source())
        return Source()();
    // The steady clock's epoch is unspecified, and uint32 wraps after about 49.7 days, so only
    // differences are meaningful.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

MidiTickSource SetMidiTickSource(MidiTickSource source)
{
    // Passing an empty function restores the steady clock.
    MidiTickSource old = std::move(Source());
    Source() = std::move(source);
    return old;
}
