/*
 * Checks CColor24's float getters, that a copied colour is independent of its source, and
 * ChooseColor, which consults a process-wide dialog hook; the fixture clears that hook after each
 * test so no hook carries over into the next test.
 */
#include <gtest/gtest.h>

#include "foundation/CColor24.h"

namespace {

TEST(CColor24, FloatAccessors)
{
    const CColor24 black;
    EXPECT_EQ(black.GetR() + black.GetG() + black.GetB(), 0.0f);
    const struct {
        unsigned char byte;
        float value;
    } table[] = {{0, 0.0f}, {1, 0.003922f}, {51, 0.2f}, {128, 0.501961f}, {255, 1.0f}};
    for (const auto& t : table) {
        const CColor24 c(t.byte, 0, 0);
        EXPECT_EQ(c.GetR(), t.value) << int(t.byte);
    }
    const CColor24 c(255, 51, 0);
    EXPECT_EQ(c.GetR(), 1.0f);
    EXPECT_EQ(c.GetG(), 0.2f);
    EXPECT_EQ(c.GetB(), 0.0f);
}

TEST(CColor24, CopyKeepsNoLink)
{
    CColor24 src(1, 2, 3), copy;
    copy = src;
    src.red = 200;
    EXPECT_EQ(copy.red, 1);
    EXPECT_EQ(copy.blue, 3);
}

class ColorDialog : public ::testing::Test
{
protected:
    ~ColorDialog() override { CColor24::SetDialogHook(nullptr); }
};

TEST_F(ColorDialog, OkTakesColourCancelKeepsIt)
{
    CColor24 c(10, 20, 30);
    EXPECT_FALSE(c.ChooseColor());  // no dialog installed
    EXPECT_EQ(c.green, 20);

    int shown = 0;
    CColor24::SetDialogHook([&](unsigned char& r, unsigned char& g, unsigned char& b) {
        ++shown;
        EXPECT_EQ(r + g + b, 0);  // the dialog does not start at the current colour
        return false;
    });
    EXPECT_FALSE(c.ChooseColor());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(c.red, 10);
    EXPECT_EQ(c.blue, 30);

    // When the hook returns true, its three bytes become the colour.
    CColor24::SetDialogHook([](unsigned char& r, unsigned char& g, unsigned char& b) {
        r = 0, g = 0, b = 255;
        return true;
    });
    EXPECT_TRUE(c.ChooseColor());
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(c.green, 0);
    EXPECT_EQ(c.blue, 255);
}

}  // namespace
