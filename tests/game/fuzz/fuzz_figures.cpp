// Fuzz target: the "Figures" value of a saved game, as the text store hands it over
// (one line, trailing blanks and TABs cut). Reading must stay within the text, whatever
// it holds, and never build more than the text gives; a refused value leaves the image
// empty and says why; a value read as cut keeps a whole step and no move list; the checks
// must not fail on anything read; and what was read must read back the same, whole and
// accepted again, after it is written.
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

    FiguresImage image;
    bool cut = false;
    const std::string why = ReadFiguresValue(text.c_str(), text.size(), image, &cut);
    if (!why.empty()) {
        if (!(image == FiguresImage()) || cut)
            std::abort();
        return 0;
    }
    if (cut && (image.history.empty() || !image.moves.empty()))
        std::abort();
    // Every record, step and line the image holds stands on at least two bytes of the text.
    size_t records = image.figures.size() + image.deletedBlack.size() + image.deletedWhite.size() +
                     image.history.size() + image.moves.size();
    for (const FiguresStep& step : image.history)
        records += step.figures.size() + step.deletedWhite.size() + step.deletedBlack.size();
    if (image.figures.empty() || records > text.size() / 2 + 1)
        std::abort();
    (void)CheckFiguresImage(image);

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
        FiguresImage again;
        bool againCut = true;
        if (!ReadFiguresValue(written.c_str(), written.size(), again, &againCut).empty() || !(again == image) ||
            againCut)
            std::abort();
    }
    return 0;
}
