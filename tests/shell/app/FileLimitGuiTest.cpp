// Writing past the file-size limit ends nothing: a save that fails is told, leaves the
// old file and no temporary file, and the game stays open; under a limit of 0 the real
// program starts and closes with status 0, saying once that its settings were not saved.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "AppFixture.h"
#include "GuiTest.h"
#include "ProcessWindows.h"
#include "game/CScene.h"
#include "shell/app/CommandIds.h"
#include "shell/view/VexilView.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// This process's file-size limit (the soft one) for one scope.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_bSet = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_bSet = m_bSet && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_bSet)
            setrlimit(RLIMIT_FSIZE, &m_old);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_bSet; }

private:
    rlimit m_old{};
    bool m_bSet = false;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The program started as a child process with a file-size limit of 0, its output (stdout
// and stderr) read from a pipe.
class LimitedProgram
{
public:
    LimitedProgram(const fs::path& program, const fs::path& cacheDir)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        // Everything the child needs is made before the fork.
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0)
                env.push_back(*e);
        // A cache of its own: the graphics library writes its shader cache there at start-up.
        env.push_back("XDG_CACHE_HOME=" + cacheDir.string());
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        const std::string dir = program.parent_path().string();
        char* argv[] = {path.data(), nullptr};

        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            // This test program ignores some signals (it runs the program's own start-up);
            // the started program must begin with the defaults.
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            sigaction(SIGXFSZ, &dfl, nullptr);
            sigaction(SIGPIPE, &dfl, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);
            rlimit zero{0, 0};
            setrlimit(RLIMIT_FSIZE, &zero);
            if (chdir(dir.c_str()) == 0)
                execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(fds[1]);
        m_out = fds[0];
        fcntl(m_out, F_SETFL, O_NONBLOCK);
    }

    ~LimitedProgram()
    {
        if (m_pid > 0 && !m_bEnded) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }

    pid_t Pid() const { return m_pid; }

    // Reads what has come; true once the program has ended (its status in Status()).
    bool Ended()
    {
        Drain();
        if (!m_bEnded && m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_bEnded = true;
            Drain();
        }
        return m_bEnded;
    }
    int Status() const { return m_status; }
    const std::string& Output() const { return m_text; }

private:
    void Drain()
    {
        char buffer[4096];
        ssize_t n = 0;
        while (m_out >= 0 && (n = read(m_out, buffer, sizeof buffer)) > 0)
            m_text.append(buffer, static_cast<size_t>(n));
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_bEnded = false;
    int m_status = 0;
    std::string m_text;
};

int CountLinesWith(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace

TEST_F(AppTest, SavingPastTheFileSizeLimitIsToldAndKeepsTheOldFileAndTheGame)
{
    Scene().m_bAnimation = 0;
    std::array<int, 2> from{};
    std::array<int, 2> to{};
    ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
    ASSERT_TRUE(WaitUntilIdle());
    const fs::path saved = m_folder.Path() / "game.chr";
    ASSERT_TRUE(Scene().SaveGame(saved.c_str()));
    const fs::path other = m_folder.Path() / "other.chr";
    std::ofstream(other) << "an older game\n";
    const wxString title = Frame()->GetTitle();

    // A limit below the size of the game; play goes on under it.
    constexpr rlim_t kLimit = 1024;
    ASSERT_GT(fs::file_size(saved), kLimit);
    FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.IsSet());
    ASSERT_NO_FATAL_FAILURE(PlayWhiteMove(Click::Event, from, to));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_EQ(Scene().m_MoveTable.GetCount(), 4);
    const Position position = BoardPosition();
    const int steps = Scene().m_Board.m_arrHistory.GetCount();
    const std::set<std::string> files = Names(m_folder.Path());

    struct Case {
        const char* name;
        fs::path target;
        std::function<void()> save;
    };
    const Case cases[] = {
        // What Save Game As does with the name chosen in its dialog.
        {"Save Game As", other, [&] { Scene().SaveGame(other.c_str()); }},
        {"Ctrl+S", saved,
         [&] {
             wxUIActionSimulator keys;
             keys.MouseMove(View()->ClientToScreen(wxPoint(10, 10)));
             Pump(50);
             keys.Char('s', wxMOD_CONTROL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = ReadAll(c.target);
        m_dialogs->m_shown.clear();
        c.save();
        ASSERT_TRUE(WaitFor([&] {
            return std::any_of(m_dialogs->m_shown.begin(), m_dialogs->m_shown.end(),
                               [](const DialogRecorder::Shown& s) { return s.kind == "message"; });
        })) << "no message";
        const auto& shown = m_dialogs->m_shown.back();
        EXPECT_EQ(shown.text, "The game cannot be saved to \"" + c.target.string() + "\".");
        EXPECT_EQ(ReadAll(c.target), before);
        EXPECT_EQ(Names(m_folder.Path()), files) << "a file was left beside the game";
        EXPECT_EQ(Frame()->GetTitle(), title);
        EXPECT_STREQ(Scene().m_strGameFile.c_str(), saved.c_str());
        EXPECT_EQ(BoardPosition(), position);
        EXPECT_EQ(Scene().m_Board.m_arrHistory.GetCount(), steps);
        EXPECT_EQ(Scene().m_bGameRunning, 1);
    }
}

// The real program, started as the user starts it with `ulimit -f 0`.
TEST(FileSizeLimitZero, TheProgramStartsAndClosesWithStatusZeroSayingOnceThatItsSettingsAreNotSaved)
{
    ProgramFolder folder;
    const fs::path program = folder.Path() / "KreloCheckers";
    fs::copy_file(fs::path(KC_BIN_DIR) / "KreloCheckers", program);
    const std::string settings = "; Krelo Checkers 2.5\n\n[Settings]\nMusic=0\nNickname=Kept\n";
    std::ofstream(folder.SettingsFile()) << settings;
    fs::create_directories(folder.Path() / "cache");
    const std::set<std::string> files = Names(folder.Path());

    ProcessWindows windows;
    ASSERT_TRUE(windows.IsConnected());
    LimitedProgram child(program, folder.Path() / "cache");
    ASSERT_GT(child.Pid(), 0);

    // The main window comes up with the splash over it; the splash goes once the game is set up.
    std::vector<unsigned long> shown;
    const bool splashShown = WaitFor(
        [&] {
            shown = windows.Shown(child.Pid());
            return child.Ended() || shown.size() >= 2;
        },
        30000);
    ASSERT_TRUE(splashShown && !child.Ended()) << "the program ended or showed no window:\n" << child.Output();
    const unsigned long main = shown.front();
    ASSERT_TRUE(WaitFor(
        [&] {
            shown = windows.Shown(child.Pid());
            return child.Ended() || shown.size() == 1;
        },
        30000))
        << "the splash stayed";
    ASSERT_FALSE(child.Ended()) << child.Output();

    windows.RequestClose(main);
    const bool ended = WaitFor([&] { return child.Ended(); }, 30000);
    ASSERT_TRUE(ended) << "the program did not close:\n" << child.Output();
    ASSERT_TRUE(WIFEXITED(child.Status())) << "ended by signal " << WTERMSIG(child.Status()) << ":\n"
                                           << child.Output();
    EXPECT_EQ(WEXITSTATUS(child.Status()), 0) << child.Output();
    EXPECT_EQ(CountLinesWith(child.Output(), folder.SettingsFile().string()), 1) << child.Output();
    EXPECT_EQ(ReadAll(folder.SettingsFile()), settings);
    EXPECT_EQ(Names(folder.Path()), files);
}
