/*
 * Opens MIDI outputs through one process-wide factory, falling back to OpenDefaultMidiOut while
 * that factory is empty. It hands out raw pointers that MidiOutClose deletes.
 */
#include "platform/midi/MidiOut.h"

#include "platform/midi/FluidMidiOut.h"

namespace {

MidiOutFactory& Factory()
{
    static MidiOutFactory factory;
    return factory;
}

} // namespace

int MidiOutOpen(MidiOutHandle* handle)
{
    if (!handle)
        return 1;
    std::unique_ptr<IMidiOut> out = Factory() ? Factory()() : OpenDefaultMidiOut();
    *handle = out.release();
    // A factory that returns null gives code 2, with the handle cleared.
    return *handle ? 0 : 2;
}

void MidiOutClose(MidiOutHandle handle)
{
    delete handle;
}

MidiOutFactory SetMidiOutFactory(MidiOutFactory factory)
{
    MidiOutFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}
