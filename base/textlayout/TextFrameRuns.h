#pragma once
// The laid-out text of one page frame: boxes of equally formatted characters,
// line by line, that report output draws or writes.

#include <cstdint>
#include <vector>

struct TextCharFormat;

// One stretch of characters of one character run on one line, without tabs
// and line feeds.
struct TextRunBox {
    // x and y of the top-left, top-right, bottom-right and bottom-left corners,
    // in frame coordinates plus the text object's own frame origin.
    double corners[8] = {};
    int32_t start = 0;  // first character
    int32_t end = 0;    // after the last character
    const TextCharFormat* run = nullptr;  // into the text object; valid while its runs are unchanged

    double Left() const { return corners[0]; }
    double Top() const { return corners[1]; }
    double Right() const { return corners[2]; }
    double Bottom() const { return corners[5]; }
};

struct TextFrameRuns {
    uint8_t flag = 0;  // 0: boxes carry their four corners (the only form made)
    std::vector<TextRunBox> runs;
};
