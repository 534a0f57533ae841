/*
 * Turns float samples into the bytes of a mono 16-bit PCM WAVE file: it finds the loudest sample
 * to set the gain, writes the RIFF header with little-endian helpers, then appends each sample
 * scaled, rounded and clamped.
 */
#include "WaveWriter.h"

#include <algorithm>
#include <cmath>

namespace
{

void PutLe32(std::vector<uint8_t>& arr, uint32_t n)
{
    for (int s = 0; s < 32; s += 8)
        arr.push_back(uint8_t(n >> s));
}

void PutLe16(std::vector<uint8_t>& arr, uint16_t n)
{
    arr.push_back(uint8_t(n));
    arr.push_back(uint8_t(n >> 8));
}

} // namespace

std::vector<uint8_t> EncodeWave(const std::vector<float>& arrSamples, int nRate, float fPeak)
{
    float fMax = 0.0f;
    for (float f : arrSamples)
        fMax = std::max(fMax, std::fabs(f));
    // Maps the loudest sample to fPeak of 32767; an empty or all-zero input gets a scale of 0 and
    // so writes silence.
    const float fScale = fMax > 0.0f ? fPeak * 32767.0f / fMax : 0.0f;

    // Two bytes per mono sample.
    const uint32_t nDataBytes = uint32_t(arrSamples.size() * 2);
    std::vector<uint8_t> arr{'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own eight bytes: the 36 header bytes that follow
    // plus the data.
    PutLe32(arr, 36 + nDataBytes);
    arr.insert(arr.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe32(arr, 16);
    PutLe16(arr, 1);  // PCM
    PutLe16(arr, 1);  // mono
    PutLe32(arr, uint32_t(nRate));
    // Byte rate and block align: two bytes per frame of one channel.
    PutLe32(arr, uint32_t(nRate * 2));
    PutLe16(arr, 2);
    PutLe16(arr, 16);
    arr.insert(arr.end(), {'d', 'a', 't', 'a'});
    PutLe32(arr, nDataBytes);
    for (float f : arrSamples)
    {
        const long n = std::lround(f * fScale);
        // Clamps to ±32767 so that full scale is symmetric; the cast keeps the two's complement
        // bits for the little-endian write.
        PutLe16(arr, uint16_t(int16_t(std::clamp(n, -32767L, 32767L))));
    }
    return arr;
}
