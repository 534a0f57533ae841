// CSky: the sky box around the board, six faces with the pictures of one sky folder
// under "Environment".
#pragma once

#include "foundation/CArr.h"
#include "foundation/CStr.h"
#include "render/sky/CSkyPart.h"

class SkyHost;

class CSky
{
public:
    CSky();
    // The faces' textures are not deleted: they go with the GL context.
    virtual ~CSky() = default;

    CSky(const CSky&) = delete;
    CSky& operator=(const CSky&) = delete;

    // Builds the six faces, remembers the owner and selects the owner's sky number.
    // Returns true.
    bool Init(SkyHost* pScene);

    // Chooses sky folder nSky among the entries of "Environment" (sorted by name) and
    // loads its pictures. Beyond the last entry, or below the first (a negative number),
    // the last one is taken and the owner's sky number set to it; an empty folder sets -1
    // and loads no pictures. Returns 1 when the folder could be listed; 0 when it could
    // not: a folder that exists but can't be read shows "No Subdirectories!" and changes
    // nothing, a missing folder leaves every face without picture, silently.
    int Select(int nSky);
    // Loads the six faces' pictures from the current sky folder; a face whose picture
    // fails stays without texture and is drawn black. Returns true.
    bool LoadTextures();
    // Draws the sky (the caller has the modelview at the board's frame).
    void Draw();
    void SetScale(float fScale);

    void SetDir(const char* dir) { m_strDir = dir; }
    const char* GetDir() const { return m_strDir.c_str(); }

    CArr<CSkyPart> m_arrParts;
    CStr m_strDir;
    SkyHost* m_pScene = nullptr;
};
