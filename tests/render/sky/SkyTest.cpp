// The sky box drawn offscreen: choice of the sky folder, face pictures and their
// orientation, missing and broken faces, seams between faces.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "OffscreenGL.h"
#include "PictureFixtures.h"
#include "render/gl/PictureTexture.h"
#include "render/sky/CSky.h"
#include "render/sky/SkyFaces.h"
#include "render/sky/SkyHost.h"
#include "render/sky/SkyListing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 128;
const Rgb kBlack{0, 0, 0};
const Rgb kMarker{250, 250, 250};
// One colour per face, in face order lf, rt, up, dn, bk, ft.
const std::array<Rgb, kSkyFaceCount> kFaceColours = {{
    {200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {200, 200, 30}, {200, 30, 200}, {30, 200, 200},
}};

class RecordingHost : public SkyHost
{
public:
    fs::path GetSkyProgramDir() const override { return programDir; }
    int GetSkyNumber() const override { return skyNumber; }
    void SetSkyNumber(int n) override { skyNumber = n; }
    void ShowSkyMessage(const char* text) override { messages.emplace_back(text); }

    fs::path programDir;
    int skyNumber = 0;
    std::vector<std::string> messages;
};

// A face picture of one colour with the top-left quarter in the marker colour.
Bytes FacePicture(const Rgb& colour, bool marker = true, int side = 32)
{
    JpegSpec spec;
    spec.width = side;
    spec.height = side;
    spec.sample = [=](int x, int y, int c) -> unsigned char {
        const Rgb& p = (marker && x < side / 2 && y < side / 2) ? kMarker : colour;
        return c == 0 ? p.r : c == 1 ? p.g : p.b;
    };
    return MakeJpeg(spec);
}

class SkyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.IsValid());
        m_host.programDir = m_temp.Root();
        m_env = fs::path(m_temp.Root()) / "Environment";
        m_cwd = fs::current_path();
    }

    void TearDown() override { EXPECT_EQ(fs::current_path(), m_cwd) << "the current directory is kept"; }

    // A sky folder with all six faces, each in its colour (or all in one colour).
    void MakeSky(const std::string& name, const Rgb* single = nullptr, bool marker = true)
    {
        fs::create_directories(m_env / name);
        for (int f = 0; f < kSkyFaceCount; ++f)
            WriteBytes((m_env / name / (std::string("Sky_") + g_SkyFaceNames[f] + ".jpg")).string(),
                       FacePicture(single ? *single : kFaceColours[static_cast<size_t>(f)], marker));
    }

    // Draws the sky at scale 10 as seen from its centre, looking along `forward` with
    // `up`, a 90-degree view.
    void DrawFromCentre(const double forward[3], const double up[3])
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(90.0, 1.0, 0.1, 30.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 0, forward[0], forward[1], forward[2], up[0], up[1], up[2]);
        Clear();
        m_sky.Draw();
    }

    void Clear()
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0.5f, 0.5f, 0.5f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Looks at face f from the centre with its picture upright on the screen.
    void LookAtFace(int f)
    {
        double c[3], down[3], up[3];
        SkyFaceDirection(f, 0.5, 0.5, c);
        SkyFaceDirection(f, 0.5, 1.0, down);
        for (int k = 0; k < 3; ++k)
            up[k] = -(down[k] - c[k]);
        DrawFromCentre(c, up);
    }

    GLuint Texture(int f) { return m_sky.m_arrParts[f].m_nTexture; }

    std::string DirName() { return fs::path(m_sky.GetDir()).filename().string(); }

    OffscreenGL m_gl{kSide, kSide};
    TempDir m_temp;
    RecordingHost m_host;
    fs::path m_env;
    fs::path m_cwd;
    CSky m_sky;
};

TEST_F(SkyTest, EachFaceShowsItsPictureUprightFromInside)
{
    MakeSky("Alpha");
    ASSERT_TRUE(m_sky.Init(&m_host));
    m_sky.SetScale(10.0f);
    EXPECT_TRUE(m_host.messages.empty());
    for (int f = 0; f < kSkyFaceCount; ++f)
        EXPECT_NE(Texture(f), 0u) << g_SkyFaceNames[f];

    for (int f = 0; f < kSkyFaceCount; ++f) {
        LookAtFace(f);
        m_gl.SavePng(std::string("sky_face_") + g_SkyFaceNames[f] + ".png");
        const Rgb colour = kFaceColours[static_cast<size_t>(f)];
        // The picture's top-left quarter appears at the top left, the rest in its colour.
        EXPECT_TRUE(Near(m_gl.PixelAt(kSide / 4, kSide / 4), kMarker, 12))
            << g_SkyFaceNames[f] << " " << ToString(m_gl.PixelAt(kSide / 4, kSide / 4));
        for (auto [x, y] : {std::pair{3 * kSide / 4, kSide / 4}, std::pair{kSide / 4, 3 * kSide / 4},
                            std::pair{3 * kSide / 4, 3 * kSide / 4}})
            EXPECT_TRUE(Near(m_gl.PixelAt(x, y), colour, 12))
                << g_SkyFaceNames[f] << " at " << x << "," << y << ": " << ToString(m_gl.PixelAt(x, y));
    }
}

TEST_F(SkyTest, DefaultCameraSeesTheFarFacesBehindTheBoard)
{
    MakeSky("Alpha");
    ASSERT_TRUE(m_sky.Init(&m_host));
    m_sky.SetScale(10.0f);

    // The scene's default camera and white's view: the board matrix turns by pi about z.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 1.0, 0.1, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 8, 8, 0, 0, 0, 0, 0, 1);
    Clear();
    glPushMatrix();
    glRotatef(180.0f, 0, 0, 1);
    glEnable(GL_CULL_FACE);
    m_sky.Draw();
    glPopMatrix();
    m_gl.SavePng("sky_default_camera.png");

    // Nothing of the clear colour is left: the sky fills the view.
    EXPECT_EQ(m_gl.CountNear({0, 0, kSide, kSide}, Rgb{127, 127, 127}, 2), 0);
    // The top of the view looks towards the horizon on the far side: "ft", turned to -y;
    // the bottom looks down onto "dn".
    EXPECT_TRUE(Near(m_gl.PixelAt(kSide / 2 + 10, 4), kFaceColours[5], 12)) << ToString(m_gl.PixelAt(kSide / 2 + 10, 4));
    EXPECT_TRUE(Near(m_gl.PixelAt(kSide / 2 + 10, kSide - 4), kFaceColours[3], 12))
        << ToString(m_gl.PixelAt(kSide / 2 + 10, kSide - 4));

    // The state the sky leaves behind: no texture coordinate array, normals on, texturing
    // off, colour material on, the front faces culled.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    GLint cull = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_FRONT);
}

TEST_F(SkyTest, MissingOrBrokenFacesAreBlackAndTheOthersUnharmed)
{
    MakeSky("Alpha");
    fs::remove(m_env / "Alpha" / "Sky_up.jpg");
    WriteBytes((m_env / "Alpha" / "Sky_lf.jpg").string(), Bytes{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
    fs::remove(m_env / "Alpha" / "Sky_dn.jpg");
    fs::create_directories(m_env / "Alpha" / "Sky_dn.jpg");  // a folder where a picture should be
    ASSERT_TRUE(m_sky.Init(&m_host));
    m_sky.SetScale(10.0f);
    EXPECT_TRUE(m_host.messages.empty()) << "no message for a face";

    for (int f = 0; f < kSkyFaceCount; ++f) {
        const bool broken = f == 0 || f == 2 || f == 3;
        EXPECT_EQ(Texture(f) == 0, broken) << g_SkyFaceNames[f];
        LookAtFace(f);
        const Rgb centre = m_gl.PixelAt(kSide / 2, kSide / 2 + 10);
        if (broken)
            EXPECT_TRUE(Near(centre, kBlack, 1)) << g_SkyFaceNames[f] << " " << ToString(centre);
        else
            EXPECT_TRUE(Near(centre, kFaceColours[static_cast<size_t>(f)], 12)) << g_SkyFaceNames[f];
    }
    LookAtFace(2);
    m_gl.SavePng("sky_missing_up_face.png");
}

TEST_F(SkyTest, SelectChoosesAnEntryOfTheSortedListing)
{
    MakeSky("C");
    MakeSky("A");
    MakeSky("B");
    ASSERT_TRUE(m_sky.Init(&m_host));
    EXPECT_EQ(DirName(), "A");

    struct Case
    {
        int ask;
        const char* dir;
        int numberAfter;
    };
    const Case cases[] = {
        {1, "B", 1},   // in range: the number stays
        {5, "C", 2},   // beyond the last entry: the last, and the number follows
        {0, "A", 0},
        {2, "C", 2},
        // A negative number names no sky either: as beyond the last, never the Environment
        // folder or its parent, whose missing pictures would leave the sky black.
        {-1, "C", 2},
        {-2, "C", 2},
        {-7, "C", 2},
        {INT_MIN, "C", 2},
    };
    for (const Case& c : cases) {
        m_host.skyNumber = c.ask;
        EXPECT_EQ(m_sky.Select(c.ask), 1);
        EXPECT_EQ(DirName(), c.dir) << "sky " << c.ask;
        EXPECT_EQ(m_host.skyNumber, c.numberAfter) << "sky " << c.ask;
        EXPECT_NE(Texture(0), 0u);
        EXPECT_NE(Texture(5), 0u);
    }

    // A plain file sorted before the folders counts as a sky whose faces all fail.
    WriteBytes((m_env / "0-readme.txt").string(), Bytes{'h', 'i'});
    EXPECT_EQ(m_sky.Select(0), 1);
    EXPECT_EQ(DirName(), "0-readme.txt");
    for (int f = 0; f < kSkyFaceCount; ++f)
        EXPECT_EQ(Texture(f), 0u);
    EXPECT_EQ(m_sky.Select(1), 1);
    EXPECT_EQ(DirName(), "A");
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(SkyTest, EmptyAndMissingEnvironmentFolders)
{
    // No Environment folder at all: silently black, the number left alone.
    m_host.skyNumber = 3;
    ASSERT_TRUE(m_sky.Init(&m_host));
    EXPECT_EQ(m_host.skyNumber, 3);
    EXPECT_TRUE(m_host.messages.empty());
    for (int f = 0; f < kSkyFaceCount; ++f)
        EXPECT_EQ(Texture(f), 0u);

    // An empty folder: the number becomes -1 and the sky is black.
    fs::create_directories(m_env);
    EXPECT_EQ(m_sky.Select(3), 1);
    EXPECT_EQ(m_host.skyNumber, -1);
    EXPECT_EQ(fs::weakly_canonical(m_sky.GetDir()), fs::weakly_canonical(m_temp.Root()));
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(SkyTest, UnreadableEnvironmentFolderIsReportedAndChangesNothing)
{
    ASSERT_TRUE(m_sky.Init(&m_host));
    MakeSky("A");
    ASSERT_EQ(m_sky.Select(0), 1);
    const std::string dir = m_sky.GetDir();
    const GLuint texture = Texture(4);
    ASSERT_NE(texture, 0u);

    // The folder is there but can't be read: the message, and nothing changes.
    fs::permissions(m_temp.Root(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(m_env, fs::perms::none);
    auto check = [&] {
        return m_sky.Select(0) == 0 && m_host.messages == std::vector<std::string>{"No Subdirectories!"} &&
               m_sky.GetDir() == dir && Texture(4) == texture;
    };
    bool ok = false;
    if (geteuid() != 0) {
        ok = check();
    } else {
        // Permissions don't hold root back: look as an unprivileged user in a child
        // process (the failing listing reaches no GL call).
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            _exit(check() ? 0 : 1);
        }
        int status = 0;
        ok = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    fs::permissions(m_env, fs::perms::owner_all);
    EXPECT_TRUE(ok);
}

TEST_F(SkyTest, ScaleAndReloadKeepOneTexturePerFace)
{
    MakeSky("A");
    ASSERT_TRUE(m_sky.Init(&m_host));
    m_sky.SetScale(10.0f);
    // The table corner (-28.8675, -28.8675, 28.8675) of "lf" is drawn at a tenth of 57.735.
    const CSkyPart& lf = m_sky.m_arrParts[0];
    EXPECT_EQ(lf.m_nVertices, 81);
    EXPECT_EQ(lf.m_nTriangles, 128);
    bool found = false;
    for (int k = 0; k < lf.m_nVertices; ++k) {
        const Vec3& p = lf.m_arrPositions[k];
        if (std::fabs(p.x + 5.7735f) < 1e-3f && std::fabs(p.y + 5.7735f) < 1e-3f && std::fabs(p.z - 5.7735f) < 1e-3f)
            found = true;
    }
    EXPECT_TRUE(found);

    std::array<GLuint, kSkyFaceCount> before{}, after{};
    for (int f = 0; f < kSkyFaceCount; ++f)
        before[static_cast<size_t>(f)] = Texture(f);
    m_sky.LoadTextures();
    for (int f = 0; f < kSkyFaceCount; ++f)
        after[static_cast<size_t>(f)] = Texture(f);
    for (GLuint name : after)
        EXPECT_TRUE(glIsTexture(name));
    // Every old texture is gone unless its name came back for a new one.
    for (GLuint name : before) {
        if (std::find(after.begin(), after.end(), name) == after.end()) {
            EXPECT_FALSE(glIsTexture(name)) << name;
        }
    }
}

TEST_F(SkyTest, FacesMeetWithoutDarkSeams)
{
    const Rgb white{255, 255, 255};
    MakeSky("White", &white, false);
    ASSERT_TRUE(m_sky.Init(&m_host));
    m_sky.SetScale(10.0f);

    // Looking into a corner of the box: three faces and their three shared sides.
    const double corner[3] = {1, 1, 1}, up[3] = {0, 0, 1};
    DrawFromCentre(corner, up);
    m_gl.SavePng("sky_corner_seams.png");
    int darkest = 255;
    for (const Rgb& p : [&] {
             std::vector<Rgb> v;
             for (int y = 0; y < kSide; ++y)
                 for (int x = 0; x < kSide; ++x)
                     v.push_back(m_gl.PixelAt(x, y));
             return v;
         }())
        darkest = std::min({darkest, int(p.r), int(p.g), int(p.b)});
    EXPECT_GE(darkest, 240);

    // The same faces with the plain clamp: the border colour bleeds in along the sides.
    std::vector<unsigned char> rgb(32 * 32 * 3, 255);
    for (int f = 0; f < kSkyFaceCount; ++f)
        ASSERT_TRUE(SetPictureTexture(m_sky.m_arrParts[f].m_nTexture, rgb.data(), 32, 32, TextureEdge::Clamp));
    DrawFromCentre(corner, up);
    m_gl.SavePng("sky_corner_seams_plain_clamp.png");
    int darkCount = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (m_gl.PixelAt(x, y).r < 200)
                ++darkCount;
    EXPECT_GT(darkCount, 20) << "the check above would catch a seam";
}

}  // namespace

namespace {

// The mean step in colour (sum over the channels) between neighbouring pixels across
// the line at k: between columns k - 1 and k (vertical) or rows k - 1 and k.
double StepAcross(OffscreenGL& gl, bool vertical, int k)
{
    const int n = vertical ? gl.Height() : gl.Width();
    double sum = 0;
    for (int t = 16; t < n - 16; ++t) {
        const Rgb a = vertical ? gl.PixelAt(k - 1, t) : gl.PixelAt(t, k - 1);
        const Rgb b = vertical ? gl.PixelAt(k, t) : gl.PixelAt(t, k);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    return sum / (n - 32);
}

}  // namespace

// The skies that the asset generator puts beside the program: every one of the twelve
// sides of the box, looked at straight on from the centre, shows no step in the picture
// where the two faces meet.
TEST(GeneratedSkies, FacesMeetWithoutVisibleSeams)
{
    const fs::path programDir = KC_BIN_DIR;
    std::vector<SkyEntry> entries;
    if (ListSkyEntries(SkyEnvironmentDir(programDir), entries) != SkyListStatus::Ok || entries.empty())
        GTEST_SKIP() << "no generated skies under " << programDir;

    constexpr int kView = 256;
    OffscreenGL gl(kView, kView);
    ASSERT_TRUE(gl.IsValid());
    RecordingHost host;
    host.programDir = programDir;
    CSky sky;
    ASSERT_TRUE(sky.Init(&host));
    sky.SetScale(10.0f);

    struct Side
    {
        double forward[3], up[3];
        bool vertical;  // the seam runs down the middle column, else along the middle row
    };
    std::vector<Side> sides;
    const double around[4][3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i) {
        const double* a = around[i];
        const double* b = around[(i + 1) % 4];
        sides.push_back({{a[0] + b[0], a[1] + b[1], 0}, {0, 0, 1}, true});
        sides.push_back({{a[0], a[1], 1}, {-a[0], -a[1], 1}, false});   // with "up"
        sides.push_back({{a[0], a[1], -1}, {a[0], a[1], 1}, false});    // with "dn"
    }

    for (size_t s = 0; s < entries.size(); ++s) {
        ASSERT_EQ(sky.Select(static_cast<int>(s)), 1);
        for (int f = 0; f < kSkyFaceCount; ++f)
            ASSERT_NE(sky.m_arrParts[f].m_nTexture, 0u) << entries[s].name << " " << g_SkyFaceNames[f];

        // As the game shows it behind the board: the default camera, white's view.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 0.1, 30.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 8, 8, 0, 0, 0, 0, 0, 1);
        glRotatef(180.0f, 0, 0, 1);
        glEnable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        sky.Draw();
        gl.SavePng("generated_sky_" + std::to_string(s) + "_camera.png");
        for (size_t i = 0; i < sides.size(); ++i) {
            const Side& side = sides[i];
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            gluPerspective(60.0, 1.0, 0.1, 30.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            gluLookAt(0, 0, 0, side.forward[0], side.forward[1], side.forward[2], side.up[0], side.up[1], side.up[2]);
            glEnable(GL_DEPTH_TEST);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sky.Draw();
            if (i == 1)
                gl.SavePng("generated_sky_" + std::to_string(s) + "_side.png");

            const int mid = kView / 2;
            const double seam = StepAcross(gl, side.vertical, mid);
            double typical = 0;
            for (int k : {mid - 6, mid - 4, mid - 2, mid + 2, mid + 4, mid + 6})
                typical += StepAcross(gl, side.vertical, k) / 6;
            EXPECT_LE(seam, 2.0 * typical + 6.0)
                << entries[s].name << " side " << i << ": step " << seam << " across the seam, " << typical
                << " beside it";
        }
    }
}
