// A small PNG writer for test artifacts: 8-bit RGB, stored (uncompressed) deflate
// blocks, no dependency beyond the standard library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb: height rows of width x 3 bytes, top row first. False when the sizes don't match
// the buffer or the file can't be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
// The same picture as a binary PPM (P6).
bool WritePpm(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
