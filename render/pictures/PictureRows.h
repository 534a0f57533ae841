// Row helpers for RGB pictures in memory.
#pragma once

#include "foundation/CArr2D.h"
#include "render/pictures/RGB24.h"

// Turns the picture upside down in place: row r changes place with row height-1-r.
void FlipRows(CArr2D<RGB24>& pixels);
