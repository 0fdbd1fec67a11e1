#pragma once
// Camera-sized JPEGs for the benches: 4000 x 3000 at quality 90, colour
// fields under fresh noise, each picture its own, so that none compresses
// away and each carries a camera picture's data (some 3 to 5 MB).

#include "base/images/RasterLibrary.h"

#include <string>

constexpr int kCameraPictureWidth = 4000;
constexpr int kCameraPictureHeight = 3000;

// folder\pictureINDEX.jpg
std::wstring CameraPicturePath(const std::wstring& folder, int index);

// Writes the pictures 0 to count - 1 that the folder lacks (made with
// library), on a thread a core, and says so on the output; false when one
// could not be written.
bool WriteMissingCameraPictures(const RasterLibrary& library, const std::wstring& folder, int count);
