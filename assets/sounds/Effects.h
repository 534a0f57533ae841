#pragma once

#include <vector>

constexpr int kEffectRate = 44100;

// A figure set down on the wooden board: a short knock of a few wooden resonances.
std::vector<float> MakeStepSound();
// A game lost against the computer: a short, falling phrase in G minor on a soft reed voice,
// closing on a quiet minor chord.
std::vector<float> MakeLossSound();
