// A click on a square as the view would make it: from an eye above and to one side,
// through a point inside the square but off its diagonal (a point exactly on the edge
// between the square's two triangles counts as outside both).
#pragma once

#include "foundation/VectorMath.h"
#include "game/CBoard.h"

inline void ClickSquare(CBoard& board, const float* mtBoard, int x, int y)
{
    Vec3 local{float(x - 4) + 0.37f, float(y - 4) + 0.61f, 0.0f};
    Vec3 world;
    TransformPoint4x4(&world, &local, mtBoard);
    // The picture-plane point lies between the eye and the board.
    Vec3 eye{world.x + 0.8f, world.y - 1.5f, world.z + 9.0f};
    Vec3 point{world.x + 0.08f, world.y - 0.15f, world.z + 0.9f};
    board.OnClick(point, eye);
}
