// Settings files that were damaged after the program wrote them: at start-up every key is
// its default or what a sound line of the damaged file says (the value written only where
// such a line still says it), floats included, and every value is within its range; nothing
// is told and nothing crashes. The seeds are printed; KC_SEEDS=N runs seeds 1 to N instead
// of the fixed few.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "foundation/AsciiCase.h"
#include "foundation/NumberText.h"

namespace {

// The keys of the section "Settings" and their item types, from the schema itself.
std::vector<std::pair<std::string, int>> SettingsKeys()
{
    SceneSettingsValues values;
    CFileStorage store;
    BindSceneSettings(&store, values);
    CIniPartition* part = store.GetPartition(0);
    std::vector<std::pair<std::string, int>> keys;
    for (int i = 0; i < part->GetItemCount(); ++i)
        keys.emplace_back(part->GetItem(i)->GetName(), part->GetItem(i)->GetType());
    return keys;
}

// Key -> value text of the item lines of a settings text as the program writes it.
std::map<std::string, std::string> WrittenValues(const std::string& text)
{
    std::map<std::string, std::string> values;
    size_t at = text.find("\n[Settings]\n");
    for (at = text.find('\n', at + 1) + 1; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        const size_t eq = line.find('=');
        values[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + 1;
    }
    return values;
}

// Whether every float is finite and of a size below the files' limit.
bool AreSaneFileFloats(const float* pValues, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        if (!std::isfinite(pValues[i]) || std::fabs(pValues[i]) >= kMaxFileFloat)
            return false;
    return true;
}

// Whether take accepts every word of a value text, the words parted by blanks or tabs, which
// may also stand before the first.
template <class Take>
bool EveryWord(const std::string& text, Take take)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    for (size_t at = first; at < text.size();) {
        const size_t end = std::min(text.find_first_of(" \t", at), text.size());
        if (!take(text.substr(at, end - at)))
            return false;
        at = std::min(text.find_first_not_of(" \t", end), text.size());
    }
    return true;
}

// The whole numbers a value text is, or none when it is anything else.
bool WholeNumbers(const std::string& text, std::vector<int32_t>& numbers)
{
    numbers.clear();
    return EveryWord(text, [&](const std::string& word) {
        numbers.push_back(0);
        return numtext::ReadWholeInt(word.data(), word.size(), &numbers.back()) == numtext::WholeInt::Number;
    });
}

// The decimal numbers a value text is, as floats (infinite beyond a float's range), or none
// when it is anything else.
bool DecimalNumbers(const std::string& text, std::vector<float>& numbers)
{
    static const std::regex kDecimal("[+-]?([0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?|inf|nan)");
    numbers.clear();
    return EveryWord(text, [&](const std::string& word) {
        if (!std::regex_match(word, kDecimal))
            return false;
        const double d = std::strtod(word.c_str(), nullptr);  // the test process stays in the C locale
        numbers.push_back(std::fabs(d) > FLT_MAX ? (d < 0 ? -INFINITY : INFINITY) : static_cast<float>(d));
        return true;
    });
}

// How many floats an item of the type holds; 0 for other types.
int FloatCount(int type)
{
    return type == INI_FLOAT ? 1 : type == INI_VEC3 ? 3 : type == INI_MATRIX ? 16 : 0;
}

// What the lines of the damaged text that name key (in any case) say, written as the
// program writes a value of its type (floats only where all are sane).
std::vector<std::string> StatedValues(const std::string& damaged, const std::string& key, int type)
{
    std::vector<std::string> stated;
    for (size_t at = 0; at < damaged.size();) {
        const size_t end = std::min(damaged.find('\n', at), damaged.size());
        std::string line = damaged.substr(at, end - at);
        at = end + 1;
        line = line.substr(0, line.find_first_of(std::string("\r\0", 2)));
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t eq = line.find('=');
        const size_t keyLength = eq == std::string::npos ? line.size() : eq;
        if (keyLength != key.size() || !AsciiEqualNoCase(line.data(), key.data(), keyLength))
            continue;
        const std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
        std::vector<int32_t> numbers;
        std::vector<float> floats;
        if (type == INI_STRING) {
            stated.push_back(value);
        } else if (type == INI_INT && WholeNumbers(value, numbers) && numbers.size() == 1) {
            stated.push_back(std::to_string(numbers[0]));
        } else if (type == INI_COLOR && WholeNumbers(value, numbers) && numbers.size() == 3) {
            bool bBytes = true;
            for (int32_t n : numbers)
                bBytes = bBytes && n >= 0 && n <= 255;
            if (bBytes)
                stated.push_back(std::to_string(numbers[0]) + " " + std::to_string(numbers[1]) + " " +
                                 std::to_string(numbers[2]));
        } else if (FloatCount(type) > 0 && DecimalNumbers(value, floats) &&
                   static_cast<int>(floats.size()) == FloatCount(type) &&
                   AreSaneFileFloats(floats.data(), FloatCount(type))) {
            // As written: a matrix with a blank after every number, the others between them.
            std::string text;
            for (size_t i = 0; i < floats.size(); ++i) {
                char buf[numtext::kBufSize];
                numtext::FormatFloat(buf, floats[i]);
                text += (i > 0 && type != INI_MATRIX ? " " : "") + std::string(buf) + (type == INI_MATRIX ? " " : "");
            }
            stated.push_back(text);
        }
    }
    return stated;
}

// One random damage of a settings text; what tells what was done.
std::string Damage(const std::string& text, std::mt19937& rng, std::string& what)
{
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    if (text.empty()) {
        what = "nothing left to damage";
        return text;
    }
    std::vector<size_t> lines;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        lines.push_back(at);
        if (text.find('\n', at) == std::string::npos)
            break;
    }
    const size_t line = lines[pick(lines.size())];
    const size_t lineEnd = std::min(text.find('\n', line), text.size());
    const size_t eq = text.find('=', line);
    const size_t valueAt = eq < lineEnd ? eq + 1 : lineEnd;
    std::string t = text;
    switch (pick(7)) {
    case 0: {
        static const std::vector<std::string> kOther = {"6",     "-6",          "2",     "-1",   "256", "2147483647",
                                                        "0 0 0 0", "2.5e1 -0 1", "999.5", "1e3", "-nan"};
        const std::vector<std::string>& junk = pick(2) ? kNotWholeNumbers : kNotNumbers;
        const bool bJunk = pick(3) != 0;
        const std::string value = bJunk ? junk[pick(junk.size())] : kOther[pick(kOther.size())];
        t.replace(valueAt, lineEnd - valueAt, value);
        what = "the value of line " + t.substr(line, valueAt - line) + " made \"" + value + "\"";
        break;
    }
    case 1: {
        static const char* const kTails[] = {"abc", ".5", "x", "\x01", "e3", " 1", "-"};
        const char* pszTail = kTails[pick(std::size(kTails))];
        t.insert(lineEnd, pszTail);
        what = "\"" + std::string(pszTail) + "\" put after line " + t.substr(line, valueAt - line);
        break;
    }
    case 2: {
        const size_t at = pick(t.size());
        const char c = static_cast<char>(pick(256));
        t[at] = c;
        what = "byte " + std::to_string(at) + " made " + std::to_string(static_cast<unsigned char>(c));
        break;
    }
    case 3:
        t.erase(line, lineEnd + 1 - line);
        what = "line at " + std::to_string(line) + " deleted";
        break;
    case 4: {
        const size_t at = pick(t.size());
        t.resize(at);
        what = "cut at " + std::to_string(at);
        break;
    }
    case 5: {
        const size_t at = pick(t.size());
        const char* pszBlank = pick(2) ? " " : "\t";
        t.insert(at, pszBlank);
        what = "a blank or tab put in at " + std::to_string(at);
        break;
    }
    default: {
        // A second line of the key, damaged, after the first.
        std::string copy = text.substr(line, lineEnd - line) + "\n";
        copy[pick(copy.size())] = static_cast<char>(pick(256));
        t.insert(std::min(lineEnd + 1, t.size()), copy);
        what = "line " + text.substr(line, lineEnd - line) + " repeated as " + copy;
        break;
    }
    }
    return t;
}

}  // namespace

TEST(DamagedSettings, RandomDamageLeavesEachKeyWrittenDefaultOrAsStatedAndInRange)
{
    ScratchDir dir;
    SceneRig rig(dir.Dir());
    const std::string defaults = SettingsText(rig.Make(), dir);
    rig.Destroy();

    // Every setting other than its default, as the program writes it at exit.
    CScene& a = rig.Make();
    a.m_bMusic = 0;
    a.m_bSoundEffects = 0;
    a.m_nGameLevel = -3;
    a.m_nPlayerMode = 1;
    a.m_nPlayerColor = 1;
    MatrixIdentity(a.m_mtBoard);
    a.m_ptEye = {1.5f, 2.5f, -3.5f};
    a.m_bMirror = 0;
    a.m_fYAngle = 0.25f;
    a.m_nSkyNumber = 7;
    a.m_bSky = a.m_bAnimation = a.m_bShadows = a.m_bLetters = a.m_bDeleteFigures = 0;
    a.m_bTexturedFigures = 1;
    a.m_bTexturedBoard = a.m_bTimer = a.m_bMoveList = a.m_nDrawMode = a.m_bShowPossibleMoves = 0;
    a.m_bView2DMode = a.m_b3DRich = 1;
    a.m_strNickname = "Ola Maj";
    a.m_cBackground = CColor24(10, 200, 30);
    a.m_strBackground = dir.Write("sky.png", "picture bytes").c_str();
    rig.Destroy();
    const std::string written = dir.Read("KreloCheckers.INI");

    const auto keys = SettingsKeys();
    const std::map<std::string, std::string> savedValues = WrittenValues(written);
    const std::map<std::string, std::string> defaultValues = WrittenValues(defaults);
    for (const auto& [key, type] : keys) {
        if (key != "Current Move") {  // the start-up's
            ASSERT_NE(savedValues.at(key), defaultValues.at(key)) << key;
        }
    }

    int nKept = 0;
    int nChanged = 0;
    for (const uint32_t seed : TestSeeds()) {
        std::printf("[ seed     ] %u\n", seed);
        std::mt19937 rng(seed);
        for (int round = 0; round < 40; ++round) {
            std::string what;
            std::string damaged = written;
            const int nDamages = 1 + static_cast<int>(rng() % 3);
            for (int i = 0; i < nDamages; ++i) {
                std::string one;
                damaged = Damage(damaged, rng, one);
                what += (i ? "; " : "") + one;
            }
            const std::string trace = "seed " + std::to_string(seed) + ", round " + std::to_string(round) + ": " + what;
            dir.Write("KreloCheckers.INI", damaged);
            CScene& s = rig.Make();

            EXPECT_TRUE(rig.m_ui.m_messages.empty()) << trace;
            EXPECT_GE(s.m_nGameLevel, kMinGameLevel) << trace;
            EXPECT_LE(s.m_nGameLevel, kMaxGameLevel) << trace;
            for (int n : {s.m_nPlayerMode, s.m_nPlayerColor, s.m_nCurrentMove})
                EXPECT_TRUE(n == 0 || n == 1) << trace;
            EXPECT_TRUE(AreSaneFileFloats(s.m_mtBoard, 16)) << trace;
            const float eye[3] = {s.m_ptEye.x, s.m_ptEye.y, s.m_ptEye.z};
            EXPECT_TRUE(AreSaneFileFloats(eye, 3)) << trace;
            EXPECT_TRUE(AreSaneFileFloats(&s.m_fYAngle, 1)) << trace;

            const std::map<std::string, std::string> loaded = WrittenValues(SettingsText(s, dir));
            for (const auto& [key, type] : keys) {
                // The side to move is set by the start-up, and so is the board's view for a
                // player of black unless the board is turned freely.
                if (key == "Current Move" || (key == "Matrix" && s.m_nPlayerColor == 1 && s.m_b3DRich != 1))
                    continue;
                const std::string& value = loaded.at(key);
                // A value that stayed as written stays because a sound line still says it.
                (value == savedValues.at(key) ? nKept : nChanged)++;
                if (value == defaultValues.at(key))
                    continue;
                const std::vector<std::string> stated = StatedValues(damaged, key, type);
                EXPECT_NE(std::find(stated.begin(), stated.end(), value), stated.end())
                    << trace << "\n" << key << " reads \"" << value << "\", written \"" << savedValues.at(key)
                    << "\"\nfile:\n" << damaged;
            }
            rig.Destroy();
        }
    }
    std::printf("[ damage   ] %d values kept, %d changed\n", nKept, nChanged);
}
