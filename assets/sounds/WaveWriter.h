#pragma once

#include <cstdint>
#include <vector>

// A mono waveform of 16-bit PCM samples, scaled so that its loudest sample reaches fPeak
// (of full scale), as the bytes of a RIFF WAVE file.
std::vector<uint8_t> EncodeWave(const std::vector<float>& arrSamples, int nRate, float fPeak);
