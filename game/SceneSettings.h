// The 27 settings that the settings file and every saved game carry in their section
// "Settings", and the checks a file's values must pass.
//
// The schema is written once as templates over the holder of the values, so the same
// keys bind the controller's own members (CScene) and a stand-alone copy
// (SceneSettingsValues) that a saved game is read into before it is accepted.
#pragma once

#include <string>

#include "foundation/CColor24.h"
#include "foundation/CFileStorage.h"
#include "foundation/CStr.h"
#include "foundation/VectorMath.h"

// The header line at the top of both files.
inline constexpr const char* kSettingsHeader = "; Krelo Checkers 2.5";

// The game levels that the computer plays (the menu sets 0, 1, 2; the options dialog -5 to 5).
inline constexpr int kMinGameLevel = -5;
inline constexpr int kMaxGameLevel = 5;

// A float read from a file is taken only when it is finite and its size is below this: no
// camera, matrix or tilt of the game comes near it.
inline constexpr int kMaxFileFloat = 1000;

// A copy of the 27 settings, under the controller's member names.
struct SceneSettingsValues
{
    int m_bMusic = 1;
    int m_bSoundEffects = 1;
    int m_nGameLevel = 0;
    int m_nPlayerMode = 0;
    int m_nPlayerColor = 0;
    int m_nCurrentMove = 0;
    float m_mtBoard[16] = {};
    Vec3 m_ptEye = {0.0f, 8.0f, 8.0f};
    int m_bMirror = 1;
    float m_fYAngle = 0.0f;
    int m_nSkyNumber = 0;
    int m_bSky = 1;
    int m_bAnimation = 1;
    int m_bShadows = 1;
    int m_bLetters = 1;
    int m_bDeleteFigures = 1;
    int m_bTexturedFigures = 0;
    int m_bTexturedBoard = 1;
    int m_bTimer = 1;
    CStr m_strNickname = "Player";
    int m_bMoveList = 1;
    int m_nDrawMode = 1;
    int m_bShowPossibleMoves = 1;
    int m_bView2DMode = 0;
    int m_b3DRich = 0;
    CColor24 m_cBackground = CColor24(0, 0, 255);
    CStr m_strBackground;
};

// Adds the section "Settings" to the store and binds the 27 keys, in the order in which
// they are written, to the members of s. Each key with a range of its own has it set, so the
// store takes a value of that key only within it and names the range where it does not.
template <class S>
void BindSceneSettings(CFileStorage* store, S& s)
{
    CIniPartition* p = store->AddPartition("Settings");
    p->AddItem("Music", &s.m_bMusic, INI_INT);
    p->AddItem("Sound Effects", &s.m_bSoundEffects, INI_INT);
    p->AddItem("Game Level", &s.m_nGameLevel, INI_INT)->SetRange(kMinGameLevel, kMaxGameLevel);
    p->AddItem("Player Mode", &s.m_nPlayerMode, INI_INT)->SetRange(0, 1);
    p->AddItem("Player Color", &s.m_nPlayerColor, INI_INT)->SetRange(0, 1);
    p->AddItem("Current Move", &s.m_nCurrentMove, INI_INT)->SetRange(0, 1);
    p->AddItem("Matrix", s.m_mtBoard, INI_MATRIX)->SetMagnitudeBelow(kMaxFileFloat);
    p->AddItem("Camera Position", &s.m_ptEye, INI_VEC3)->SetMagnitudeBelow(kMaxFileFloat);
    p->AddItem("Mirror", &s.m_bMirror, INI_INT);
    p->AddItem("YAngle", &s.m_fYAngle, INI_FLOAT)->SetMagnitudeBelow(kMaxFileFloat);
    p->AddItem("Sky Number", &s.m_nSkyNumber, INI_INT);
    p->AddItem("Sky Flague", &s.m_bSky, INI_INT);
    p->AddItem("Animation", &s.m_bAnimation, INI_INT);
    p->AddItem("Shadows", &s.m_bShadows, INI_INT);
    p->AddItem("Letters", &s.m_bLetters, INI_INT);
    p->AddItem("Delete Figures", &s.m_bDeleteFigures, INI_INT);
    p->AddItem("Textured Figures", &s.m_bTexturedFigures, INI_INT);
    p->AddItem("Textured Board", &s.m_bTexturedBoard, INI_INT);
    p->AddItem("Timer", &s.m_bTimer, INI_INT);
    p->AddItem("Nickname", &s.m_strNickname, INI_STRING);
    p->AddItem("Move List", &s.m_bMoveList, INI_INT);
    p->AddItem("Draw Mode", &s.m_nDrawMode, INI_INT);
    p->AddItem("m_bShowPossibleMoves", &s.m_bShowPossibleMoves, INI_INT);
    p->AddItem("m_bView2DMode", &s.m_bView2DMode, INI_INT);
    p->AddItem("m_b3DRich", &s.m_b3DRich, INI_INT);
    p->AddItem("m_cBackground", &s.m_cBackground, INI_COLOR);
    p->AddItem("m_strBackground", &s.m_strBackground, INI_STRING);
}

// Copies the 27 settings from one holder to another.
template <class From, class To>
void CopySceneSettings(const From& f, To& t)
{
    t.m_bMusic = f.m_bMusic;
    t.m_bSoundEffects = f.m_bSoundEffects;
    t.m_nGameLevel = f.m_nGameLevel;
    t.m_nPlayerMode = f.m_nPlayerMode;
    t.m_nPlayerColor = f.m_nPlayerColor;
    t.m_nCurrentMove = f.m_nCurrentMove;
    for (int i = 0; i < 16; ++i)
        t.m_mtBoard[i] = f.m_mtBoard[i];
    t.m_ptEye = f.m_ptEye;
    t.m_bMirror = f.m_bMirror;
    t.m_fYAngle = f.m_fYAngle;
    t.m_nSkyNumber = f.m_nSkyNumber;
    t.m_bSky = f.m_bSky;
    t.m_bAnimation = f.m_bAnimation;
    t.m_bShadows = f.m_bShadows;
    t.m_bLetters = f.m_bLetters;
    t.m_bDeleteFigures = f.m_bDeleteFigures;
    t.m_bTexturedFigures = f.m_bTexturedFigures;
    t.m_bTexturedBoard = f.m_bTexturedBoard;
    t.m_bTimer = f.m_bTimer;
    t.m_strNickname = f.m_strNickname;
    t.m_bMoveList = f.m_bMoveList;
    t.m_nDrawMode = f.m_nDrawMode;
    t.m_bShowPossibleMoves = f.m_bShowPossibleMoves;
    t.m_bView2DMode = f.m_bView2DMode;
    t.m_b3DRich = f.m_b3DRich;
    t.m_cBackground = f.m_cBackground;
    t.m_strBackground = f.m_strBackground;
}

// A saved game: the empty text when its settings can be taken together, else what is wrong
// with them (each value on its own is in its range, as the store reads it). In a game
// against the computer the side to move is the player's.
template <class S>
std::string CheckSceneSettings(const S& s)
{
    if (s.m_nPlayerMode == 0 && s.m_nCurrentMove != s.m_nPlayerColor)
        return "the value of \"Current Move\" is not that of \"Player Color\" in a game against the computer";
    return {};
}
