// Fuzz target: the "Figures" value of a saved game, as the text store hands it over
// (one line, trailing blanks and TABs cut). Reading must stay within the text, whatever
// it holds; the checks must not fail on anything read; and what was read must read back
// the same, with nothing left over, after it is written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/FiguresValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The store gives one line: the text up to the first line end, trailing blanks cut.
    std::string text(reinterpret_cast<const char*>(data), size);
    const size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();

    bool bLeftOver = false;
    const FiguresImage image = ReadFiguresValue(text.c_str(), text.size(), &bLeftOver);
    (void)CheckFiguresImage(image);
    (void)CheckFiguresCounts(image, bLeftOver);

    // Round trip: a TAB never survives reading, and the writer turns line ends in a
    // move-list text into blanks, so what is written reads back to the same image.
    bool bPlainTexts = true;
    for (const FiguresLine& line : image.moves)
        if (line.text.find_first_of("\t\r\n") != std::string::npos)
            bPlainTexts = false;
    if (bPlainTexts) {
        std::string written = WriteFiguresValue(image);
        while (!written.empty() && (written.back() == '\n' || written.back() == ' ' || written.back() == '\t'))
            written.pop_back();
        bool bLeftOver = false;
        if (!(ReadFiguresValue(written.c_str(), written.size(), &bLeftOver) == image) || bLeftOver)
            std::abort();
    }
    return 0;
}
