// RGB24: one pixel, three bytes in the order red, green, blue.
#pragma once

struct RGB24
{
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

static_assert(sizeof(RGB24) == 3, "pixels are packed three bytes each");
