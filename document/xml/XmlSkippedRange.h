#pragma once
// A range of a file's raw bytes that the XML parser passes over.

#include <cstdint>

// [start, end) of the file, and the line feeds among those bytes, which the
// parser counts all the same: the lines it tells are the file's.
struct XmlSkippedRange {
    int64_t start = 0;
    int64_t end = 0;
    int64_t lineFeeds = 0;
};
