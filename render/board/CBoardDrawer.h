// CBoardDrawer: the drawing side of a board: the figure meshes, one frame of the board
// (its sides, the figures with their mirror images, the captured figures beside it, the
// squares with the marks of the selection, its destinations and the last move, the
// shadows), the hop of a moving figure, and the two board pictures.
//
// Everything is drawn in board space: the board lies in the plane z = 0 from -4 to 4
// in x and y, z up; the caller has the board matrix on the modelview. The board's own
// data (figures, selection, last move, animation fields, texture names) are read from
// and written to the CBoard given.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CPtrArr.h"
#include "render/board/Mesh.h"

class CBoard;
struct Figure;

// The controller's settings that the drawing reads.
struct BoardDrawSettings
{
    int bMirror = 1;           // mirror images below the board, translucent squares
    int bShadows = 1;          // a shadow under every figure in play
    int bDeleteFigures = 1;    // the captured figures beside the board
    int bTexturedFigures = 0;  // the figures carry the wood picture
    int bTexturedBoard = 1;    // the dark squares carry the board picture
};

// Where a captured figure stands beside the board, and in which colour it is drawn.
struct CapturedPlace
{
    const Figure* pFigure = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float colour[3] = {0.0f, 0.0f, 0.0f};
};

// A message box: its text and its caption.
using BoardMessageFn = std::function<void(const std::string& strText, const std::string& strCaption)>;

class CBoardDrawer
{
public:
    static constexpr int kAnimationFrames = 20;

    // Builds the two meshes (men and kings share one shape). Needs no GL context.
    CBoardDrawer();
    CBoardDrawer(const CBoardDrawer&) = delete;
    CBoardDrawer& operator=(const CBoardDrawer&) = delete;

    // The mesh of a figure type (1 man, 2 king); none for any other type, and a figure
    // without a mesh is not drawn at all.
    const Mesh* GetMesh(int nType) const;

    // Draws one frame of the board. Needs the current GL context.
    void Draw(CBoard& board, const BoardDrawSettings& settings) const;

    // Loads "Textures/wood.bmp" (the figures) and "Textures/board.bmp" (the dark squares)
    // from the program directory into the board's m_nWoodTex and m_nBoardTex, replacing
    // the textures made before. A picture that can't be read gets the message "Can't load
    // image" (caption "Board") and no texture; after a failed wood.bmp the board picture
    // isn't tried. Returns the number of textures made. Needs the current GL context.
    int LoadTextures(CBoard& board, const std::filesystem::path& programDir, const BoardMessageFn& message) const;

    // The hop of figure f to square (nToX, nToY), with a captured figure spinning up
    // beside it or none: 20 frames, each drawn by drawFrame. Moves nothing in the game;
    // afterwards m_pSelFigure is what it was. Does nothing for a null figure.
    void AnimateMove(CBoard& board, Figure* f, Figure* pCaptured, int nToX, int nToY,
                     const std::function<void()>& drawFrame) const;

    // The places of the captured figures beside the board: the black ones along the +x
    // side from its -y end, the white ones along the -x side from its +y end, men and
    // kings in two columns. Figures of an unknown type get no place.
    static void PlaceCapturedFigures(const CBoard& board, std::vector<CapturedPlace>& places);

    // The colour of a figure in play.
    static void FigureColour(const Figure& figure, float colour[3]);

    CPtrArr<Mesh> m_arrMeshes;  // index 0 men, 1 kings

private:
    void DrawMesh(const Mesh& mesh) const;

    void DrawFigures(CBoard& board, const BoardDrawSettings& settings) const;
    void DrawCapturedFigures(const CBoard& board) const;
    void DrawSquares(const CBoard& board, const BoardDrawSettings& settings) const;
    void DrawLastMove(const CBoard& board) const;
    void DrawShadows(const CBoard& board) const;
};
