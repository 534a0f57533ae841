// Loading the rules library by absolute path and binding its entry points by ordinal.
#include <gtest/gtest.h>

#include <iterator>

#include "game/EngineEntryPoints.h"
#include "platform/library/SharedLibrary.h"

namespace {

// The library at KC_ENGINE_PATH is bound and then one bound entry point is called, so the test
// fails both when binding fails and when a bound pointer gives a wrong answer.
TEST(EngineBinding, BindsEveryOrdinalOfTheRulesLibrary)
{
    EngineEntryPoints engine;
    std::string error;
    ASSERT_TRUE(BindEngine(KC_ENGINE_PATH, engine, error)) << error;
    EXPECT_TRUE(engine.IsBound());
    EXPECT_NE(engine.hEngine, nullptr);
    EXPECT_TRUE(error.empty());

    // The bound state test answers: an empty list has lost.
    CPtrArr<Figure> figures;
    int nState = -1;
    // With an empty figure list and side 0 the library answers state 1, the value
    // GameTestHost::OnGameState treats as a loss report.
    engine.pfnGetCurrentState(&figures, 0, &nState);
    EXPECT_EQ(nState, 1);
}

TEST(EngineBinding, FailuresAreReportedAndBindNothing)
{
    EngineEntryPoints engine;
    std::string error;
    // A relative path is refused, and the error text says why.
    EXPECT_FALSE(BindEngine("libEngine.so", engine, error));  // not an absolute path
    EXPECT_NE(error.find("absolute"), std::string::npos);
    EXPECT_FALSE(engine.IsBound());

    // An absolute path that does not exist fails, and the error names the path.
    EXPECT_FALSE(BindEngine("/nonexistent/libEngine.so", engine, error));
    EXPECT_NE(error.find("/nonexistent/libEngine.so"), std::string::npos);
    EXPECT_FALSE(engine.IsBound());
    EXPECT_EQ(engine.hEngine, nullptr);
}

TEST(EngineBinding, AnOrdinalMissingFromTheTableOrTheLibraryFails)
{
    // Ordinal 7 maps to a name the library does not export, so only the lookup in the loaded file
    // can reject it.
    const OrdinalName table[] = {{1, "GetAllMovesForSelFigure"}, {7, "NoSuchEntryPoint"}};
    LibraryBinding binding;
    std::string error;

    const int known[] = {1};
    ASSERT_TRUE(LoadLibraryByOrdinals(KC_ENGINE_PATH, table, known, binding, error)) << error;
    ASSERT_EQ(binding.symbols.size(), 1u);
    EXPECT_NE(binding.symbols[0], nullptr);

    // Ordinal 5 has no table entry. The failed call leaves the binding empty with a null module
    // even though the call before had filled it.
    const int unlisted[] = {1, 5};
    EXPECT_FALSE(LoadLibraryByOrdinals(KC_ENGINE_PATH, table, unlisted, binding, error));
    EXPECT_NE(error.find("ordinal 5"), std::string::npos);
    EXPECT_TRUE(binding.symbols.empty());
    EXPECT_EQ(binding.hModule, nullptr);

    const int absent[] = {7};
    EXPECT_FALSE(LoadLibraryByOrdinals(KC_ENGINE_PATH, table, absent, binding, error));
    EXPECT_NE(error.find("NoSuchEntryPoint"), std::string::npos);

    // A file that is not a library.
    EXPECT_FALSE(LoadLibraryByOrdinals("/proc/self/status", table, known, binding, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
