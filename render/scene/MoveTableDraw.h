// The move list on screen: its rows at the right edge of the view and, when the list
// does not fit, the two arrows that page through it.
#pragma once

#include "render/scene/SceneCamera.h"

class CMoveTable;
class GlBitmapFont;

// Draws the rows of the list from its first shown line (green, the line of the position
// shown red) with the font's glyph lists, each at the world point of its window pixel.
// When the list does not fit the view, draws the arrows in yellow and stores their
// corners in m_ptUp and m_ptDown; m_bOverflow says whether it did. Leaves texturing,
// lighting, blending and the alpha test off, face culling on and the depth test
// comparing less-or-equal. Needs the current GL context.
void DrawMoveTable(CMoveTable& table, const kcscene::Viewport& view, const GlBitmapFont& font);
