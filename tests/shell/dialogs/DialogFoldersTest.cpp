// The folders the file dialogs open in, with a home and a desktop configuration of our own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "shell/dialogs/DialogFolders.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the object's life.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

struct FoldersTest : testing::Test
{
    FoldersTest() : home(dir / "home"), config(dir / "config"), homeEnv("HOME", home), configEnv("XDG_CONFIG_HOME", config)
    {
        fs::create_directories(home / "Bilder");
        fs::create_directories(home / "games");
        fs::create_directories(config);
    }

    // The user's folders as the desktop keeps them (what xdg-user-dir reads).
    void SetPicturesFolder(const std::string& value) const
    {
        std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 << "XDG_PICTURES_DIR=\"" << value << "\"\n";
    }

    TempDir dir;
    fs::path home;
    fs::path config;
    ScopedEnv homeEnv;
    ScopedEnv configEnv;
};

TEST_F(FoldersTest, GameDialogsOpenWhereTheCurrentGameLiesElseAtHome)
{
    const struct {
        std::string gameFile;
        fs::path folder;
    } cases[] = {
        {(home / "games" / "match.chr").string(), home / "games"},
        {(home / "games" / "never-saved.chr").string(), home / "games"},  // its folder is what counts
        {(home / "gone" / "match.chr").string(), home},                   // a folder that went away
        {"", home},                                                       // no game opened or saved yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameFileFolder(c.gameFile), c.folder) << c.gameFile;
}

TEST_F(FoldersTest, ThePictureDialogOpensWhereThePictureLiesElseInThePicturesFolderElseAtHome)
{
    fs::create_directories(home / "wallpapers");
    SetPicturesFolder("$HOME/Bilder");
    EXPECT_EQ(PictureFileFolder((home / "wallpapers" / "sky.png").string()), home / "wallpapers");
    EXPECT_EQ(PictureFileFolder(""), home / "Bilder");
    EXPECT_EQ(PictureFileFolder((home / "gone" / "sky.png").string()), home / "Bilder");

    // A pictures folder that does not exist, or none configured: home.
    SetPicturesFolder("$HOME/Pictures");
    EXPECT_EQ(PictureFileFolder(""), home);
    fs::remove(config / "user-dirs.dirs");
    EXPECT_EQ(PictureFileFolder(""), home);
}

} // namespace
