#pragma once

#include "Music.h"

// The four songs of background music, each a little over a minute long.
music::Song ComposeQuietEvening();   // calm piano music, F major
music::Song ComposeCourtyardAir();   // baroque-like harpsichord and strings, D major
music::Song ComposeVillageWaltz();   // folk waltz with accordion and violin, A minor
music::Song ComposeLateBlue();       // soft swinging jazz with vibraphone, B flat major

// When every song's last note ends: a little over a minute, so that each song has ended before
// the music timer starts the next one (every 63 seconds).
constexpr double kSongSeconds = 60.8;

// Helpers shared by the songs.
namespace music
{
// Lets every note that starts at or after nFrom ring until nUntil.
void HoldFrom(Instrument& inst, int64_t nFrom, int64_t nUntil);
// Sustain pedal: lifted at each chord change of the harmony and pressed again just after it.
void PedalByHarmony(Instrument& inst, const Harmony& harmony, int64_t nFrom, int64_t nTo);
// The notes in [nFrom, nTo).
std::vector<Note> Slice(const std::vector<Note>& arrNotes, int64_t nFrom, int64_t nTo);
} // namespace music
