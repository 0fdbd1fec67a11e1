#pragma once
// The style runs of a text box's text: its paragraph and character runs, as
// PPTWriter::WriteStyleRuns writes them.

#include "report/ppt/PptStreamWriter.h"

#include <cstdint>
#include <string>
#include <vector>

struct PptParagraphRun {
    uint32_t count = 0;
    bool hasAlignment = false;
    uint16_t alignment = 0;  // 0 left, 1 centre, 2 right
};

struct PptCharacterRun {
    uint32_t count = 0;
    uint32_t style = 0;     // 1 bold, 2 italic, 4 underline, 8 strike-out, 16 outline, 32 shadow
    uint16_t fontRef = 0;   // place in the font collection
    uint16_t size = 24;     // points
    uint32_t color = 0;     // red | green << 8 | blue << 16
};

// Counts cover the text plus one: the last run of each list counts one more than its characters.
struct PptStyleRuns {
    std::vector<PptParagraphRun> paragraphs;
    std::vector<PptCharacterRun> characters;
};

// The mask of a character run: style flags, the font always, the size
// when it is not 24, the colour when it is not black.
uint32_t CharacterRunMask(const PptCharacterRun& run);
