// CColor24: an RGB colour of three bytes, with float accessors for OpenGL and a
// colour dialog reached through a replaceable hook.
#pragma once

#include <array>
#include <functional>

// Shows the platform's modal colour dialog. Returns true and fills red, green and blue
// when the user confirms with OK; false when the user cancels. The application installs
// one built on its GUI toolkit; tests install their own.
using ColorDialogHook = std::function<bool(unsigned char& red, unsigned char& green, unsigned char& blue)>;

class CColor24
{
public:
    CColor24() = default;
    CColor24(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}
    CColor24(const CColor24&) = default;
    virtual ~CColor24() = default;

    CColor24& operator=(CColor24 other)
    {
        red = other.red;
        green = other.green;
        blue = other.blue;
        return *this;
    }

    // The channel as a fraction of full intensity (0.0 to 1.0, six decimals).
    float GetR() const { return s_fTable[red]; }
    float GetG() const { return s_fTable[green]; }
    float GetB() const { return s_fTable[blue]; }

    // Lets the user pick a colour in the installed colour dialog. The dialog starts
    // without the current colour. OK takes the chosen colour and returns true; Cancel,
    // or no dialog installed, keeps the colour and returns false.
    bool ChooseColor();

    static void SetDialogHook(ColorDialogHook hook);

    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

private:
    static const std::array<float, 256> s_fTable;
};
