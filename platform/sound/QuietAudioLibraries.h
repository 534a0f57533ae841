#pragma once

// The audio libraries under the sound player and the music dialog write to the program's
// standard error on their own: ALSA an error report for every failed attempt to open a
// device, FluidSynth its warnings and notes. The program shows no such messages.
// Sets quiet handlers in both libraries; once per process, from any thread.
void QuietAudioLibraries();

// FluidSynth loads a sound font's samples with a team of OpenMP threads started from the
// loading thread, one per processor, which then stay alive beside the program. Keeps the
// calling thread's OpenMP work to that thread alone; call it on the thread that loads.
void LoadSoundFontsOnThisThreadOnly();
