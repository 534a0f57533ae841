// Pictures of whole frames saved as test artifacts (<build>/artifacts/*.png), drawn with
// the program's own pictures and skies when the build has made them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "SceneRig.h"
#include "TestBmp.h"
#include "render/scene/SceneCamera.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1024;
constexpr int kH = 768;

// The program folder of the build, when its pictures are there.
fs::path ProgramFolderWithPictures()
{
    // KC_BIN_DIR is the build's program folder; an empty path is returned unless both board
    // pictures are regular files there.
    const fs::path bin = KC_BIN_DIR;
    std::error_code ec;
    if (fs::is_regular_file(bin / "Textures" / "wood.bmp", ec) && fs::is_regular_file(bin / "Textures" / "board.bmp", ec))
        return bin;
    return {};
}

// How many different colours the frame shows (a blank or broken frame has few).
size_t DistinctColours(OffscreenGL& gl)
{
    // Each channel keeps its top 5 bits, which makes a 15-bit key and 32768 slots; for example
    // (255, 128, 0) gives (31 << 10) | (16 << 5) | 0 = 32256. Colours within 8 levels of each
    // other count once, and a trailing partial pixel is ignored.
    const std::vector<uint8_t> rgb = gl.ReadRgb();
    std::vector<bool> seen(1 << 15, false);
    size_t n = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int key = ((rgb[i] >> 3) << 10) | ((rgb[i + 1] >> 3) << 5) | (rgb[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) {
            seen[static_cast<size_t>(key)] = true;
            ++n;
        }
    }
    return n;
}

// AddNew gives the slot of a new element, which is filled with type, colour and square. Captured
// figures are added with the default square 0, 0.
void AddFigure(CPtrArr<Figure>& list, int nType, int nColor, int x = 0, int y = 0)
{
    *list.AddNew() = Figure{nType, nColor, x, y};
}

}  // namespace

TEST(SceneArtifacts, OpeningPosition)
{
    SceneRig rig(kW, kH, true, ProgramFolderWithPictures());
    ASSERT_TRUE(rig.Gl().IsValid());
    rig.Start();
    rig.Render();
    EXPECT_TRUE(rig.m_messages.empty());
    EXPECT_GT(DistinctColours(rig.Gl()), 40u);
    EXPECT_TRUE(rig.Gl().SavePng("scene_opening.png"));
}

TEST(SceneArtifacts, KingsAndCapturedFigures)
{
    SceneRig rig(kW, kH, true, ProgramFolderWithPictures());
    ASSERT_TRUE(rig.Gl().IsValid());
    rig.Start();
    CScene& s = rig.Scene();
    CBoard& board = s.m_Board;

    // The opening figures are cleared so the frame shows only the position built below.
    board.m_arrFigures.RemoveAll();
    const int men[][3] = {{0, 0, 0}, {0, 2, 0}, {0, 1, 1}, {0, 4, 2}, {0, 6, 2}, {0, 3, 3}, {1, 1, 5}, {1, 5, 5},
                          {1, 7, 5}, {1, 2, 6}, {1, 6, 6}, {1, 3, 7}};
    for (const auto& m : men)
        AddFigure(board.m_arrFigures, 1, m[0], m[1], m[2]);
    AddFigure(board.m_arrFigures, 2, 0, 5, 3);  // a white king
    AddFigure(board.m_arrFigures, 2, 1, 2, 4);  // a black king
    for (int i = 0; i < 5; ++i)
        AddFigure(board.m_arrDeletedBlack, 1, 1);
    AddFigure(board.m_arrDeletedBlack, 2, 1);
    for (int i = 0; i < 4; ++i)
        AddFigure(board.m_arrDeletedWhite, 1, 0);
    const int last[4] = {6, 4, 5, 3};
    std::copy(last, last + 4, board.m_nLastMove);

    const char* lines[] = {"C3 - D4", "F6 - E5", "D4 - F6", "G7 - E5", "E3 - F4", "E5 - G3", "H2 - F4",
                           "B6 - C5", "F4 - D6", "C7 - E5", "G3 - H4", "E5 - F4", "H4 - G5", "F4 - E3"};
    for (const char* line : lines)
        s.m_MoveTable.AddLine(line, 0, 0, 0, 0);
    // The move count is taken from the table so it matches the 14 lines added.
    board.m_nMoveCount = s.m_MoveTable.GetCount();
    s.m_bGameRunning = 1;
    s.m_stWhite = {0, 4, 17};
    s.m_stBlack = {0, 3, 52};
    // A drag turns the view away from the default camera before the frame is drawn.
    kcscene::RotateCamera(s, -25, 20);

    rig.Render();
    // A frame with only a few colours means the drawing failed, so more than 40 five-bit colours
    // are required before the picture is saved.
    EXPECT_GT(DistinctColours(rig.Gl()), 40u);
    EXPECT_TRUE(rig.Gl().SavePng("scene_kings_captured.png"));
}
