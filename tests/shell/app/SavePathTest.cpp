/*
 * Names without a three-letter extension get .chr added, so "x.db" becomes "x.db.chr", while
 * "notes.txt" is kept as typed.
 */
#include <gtest/gtest.h>

#include "shell/view/DialogGlue.h"

TEST(SaveGameAs, ANameWithoutAThreeLetterExtensionGetsChr)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/home/u/game", "/home/u/game.chr"},
        {"/home/u/game.chr", "/home/u/game.chr"},
        {"/home/u/notes.txt", "/home/u/notes.txt"},
        {"/home/u/x.db", "/home/u/x.db.chr"},
        {"abc", "abc.chr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveGamePathWithExtension(c.typed), c.saved) << c.typed;
}
