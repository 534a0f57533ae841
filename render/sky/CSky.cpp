#include "render/sky/CSky.h"

#include <GL/gl.h>

#include <numbers>
#include <string>
#include <vector>

#include "render/sky/SkyFaces.h"
#include "render/sky/SkyHost.h"
#include "render/sky/SkyListing.h"

namespace fs = std::filesystem;

CSky::CSky()
{
    m_arrParts.SetSize(kSkyFaceCount);
}

bool CSky::Init(SkyHost* pScene)
{
    for (int i = 0; i < kSkyFaceCount; ++i)
        m_arrParts[i].Create(kSkyFaceVertexCount, g_SkyFaceVertices[i], kSkyFaceTriangleCount, g_SkyFaceTriangles[i]);
    m_pScene = pScene;
    if (m_pScene)
        Select(m_pScene->GetSkyNumber());
    return true;
}

int CSky::Select(int nSky)
{
    if (!m_pScene)
        return 0;
    const fs::path environment = SkyEnvironmentDir(m_pScene->GetSkyProgramDir());
    std::vector<SkyEntry> entries;
    switch (ListSkyEntries(environment, entries)) {
    case SkyListStatus::CannotList:
        m_pScene->ShowSkyMessage("No Subdirectories!");
        return 0;
    case SkyListStatus::NoFolder:
        // Nothing to choose from: no face finds its picture and the sky is black.
        SetDir(environment.string().c_str());
        LoadTextures();
        return 0;
    case SkyListStatus::Ok:
        break;
    }

    fs::path dir;
    if (entries.empty()) {
        m_pScene->SetSkyNumber(-1);
        dir = environment / "..";  // the parent holds no face pictures
    } else if (nSky < 0 || nSky >= static_cast<int>(entries.size())) {
        // A number that names no sky (beyond the last, or negative) takes the last one.
        m_pScene->SetSkyNumber(static_cast<int>(entries.size()) - 1);
        dir = entries.back().path;
    } else {
        dir = entries[static_cast<size_t>(nSky)].path;
    }
    SetDir(dir.string().c_str());
    LoadTextures();
    return 1;
}

bool CSky::LoadTextures()
{
    for (int i = 0; i < kSkyFaceCount; ++i) {
        const fs::path picture = fs::path(GetDir()) / (std::string("Sky_") + g_SkyFaceNames[i] + ".jpg");
        m_arrParts[i].LoadTexture(picture.string().c_str());
    }
    return true;
}

void CSky::SetScale(float fScale)
{
    for (int i = 0; i < m_arrParts.GetSize(); ++i)
        m_arrParts[i].SetScale(fScale);
}

void CSky::Draw()
{
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);

    // The sky's own frame stands on its side: turn it by pi/2 about x into the world.
    float m[16];
    MatrixIdentity(m);
    MatrixSetRotation(m, std::numbers::pi / 2, 0.0, 0.0);
    glPushMatrix();
    glMultMatrixf(m);

    glColor4f(0.0f, 0.0f, 0.0f, 0.0f);  // a face without texture shows black
    for (int i = 0; i < m_arrParts.GetSize(); ++i)
        m_arrParts[i].Draw();

    glPopMatrix();
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
}
