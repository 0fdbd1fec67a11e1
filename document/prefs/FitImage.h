#pragma once
// Where a picture goes inside a frame or a page, and the search for a file
// among the program's folders.

#include "base/graphics/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

enum KavFitMode : int {
    kFitProportional = 0,  // any mode but 1 and 2: fit the frame, proportions kept, centred
    kFitStretch = 1,
    kFitOwnSize = 2,
};

// Mode 1 takes the reference. Mode 2 places a picture of its own size in the
// reference by the placement code (0 to 8; other codes stay top left). Any
// other mode reads rect as fractions of the page whose size is the
// reference's right and bottom, and fits the picture into that frame, centred.
// A picture without a usable size (0 x 0, negative, not finite) is fitted as a
// square, so that no coordinate becomes infinite or NaN.
void FitImageRect(const DoubleRect& reference, double width, double height, DoubleRect& rect, int mode,
                  int placement);

class CImageManager;
class CKavPrefs;

// The pixel size to fit for a picture of the image store: its own size, or
// the placeholder's when its size cannot be read (the placeholder is what is
// drawn then); 1 x 1 when there is no placeholder either.
void GetFitImageSize(CImageManager& manager, uint32_t imageId, double& width, double& height);

// The first of: the path itself, the program's folder joined with it, and
// each of extraFolders joined with it (the preferences' template folder and
// the program's own template folder, in that order), that opens for reading.
// False for an empty path or when none opens.
bool LocateFile(const std::wstring& path, std::wstring& found,
                const std::vector<std::wstring>& extraFolders = {});
// The same with the preferences' template folder and the program's own.
bool LocateFile(const std::wstring& path, std::wstring& found, const CKavPrefs& prefs);
