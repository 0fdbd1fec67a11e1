/*
 * Places a picture within a rectangle, supplies picture sizes and searches for files. FitImageRect
 * stretches, aligns or scales; GetFitImageSize yields a size that is above zero in both
 * directions, as the scaling needs. LocateFile tries a list of candidate paths in order, and its
 * overload for preferences adds the template folders.
 */
#include "document/prefs/FitImage.h"

#include "base/images/ImageManager.h"
#include "base/win/ModuleInfo.h"
#include "base/text/PathUtils.h"
#include "base/io/QVFile.h"
#include "document/prefs/KavPrefs.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUsableSize(double width, double height)
{
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

}  // namespace

// In the last mode rect is input as well: it arrives as fractions and leaves as the fitted
// rectangle. The other modes overwrite it.
void FitImageRect(const DoubleRect& reference, double width, double height, DoubleRect& rect, int mode,
                  int placement)
{
    if (mode == kFitStretch) {
        rect = reference;
        return;
    }
    if (mode == kFitOwnSize) {
        // Placements 0 to 8 number a grid of three by three row by row: 5 is column 2, row 1, so
        // right and halfway down. Other values mean top left.
        const int column = placement >= 0 && placement <= 8 ? placement % 3 : 0;
        const int row = placement >= 0 && placement <= 8 ? placement / 3 : 0;
        rect = reference;
        // Negative when the picture is larger, in which case centring lets it overhang equally on
        // both sides.
        const double spareX = (reference.right - reference.left) - width;
        const double spareY = (reference.bottom - reference.top) - height;
        if (column == 1)
            rect.left = reference.left + spareX / 2;
        else if (column == 2)
            rect.left = reference.left + spareX;
        if (row == 1)
            rect.top = reference.top + spareY / 2;
        else if (row == 2)
            rect.top = reference.top + spareY;
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
        return;
    }
    // Computed in full before rect is overwritten. Fractions 0.25 and 0.75 of a right edge at 800
    // give 200 and 600.
    const DoubleRect frame{rect.left * reference.right, rect.top * reference.bottom, rect.right * reference.right,
                           rect.bottom * reference.bottom};
    if (!IsUsableSize(width, height))
        width = height = 1;
    const double frameWidth = frame.right - frame.left;
    const double frameHeight = frame.bottom - frame.top;
    // The tighter direction decides: 400 by 200 in a frame of 200 by 200 gives 2, so the picture
    // becomes 200 by 100, centred 50 below the top.
    const double ratio = std::max(width / frameWidth, height / frameHeight);
    // A frame without width or height leaves no room: the picture shrinks to nothing.
    const double k = std::isfinite(ratio) && ratio > 0 ? 1 / ratio : 0;
    const double fittedWidth = width * k;
    const double fittedHeight = height * k;
    rect.left = frame.left + (frameWidth - fittedWidth) / 2;
    rect.top = frame.top + (frameHeight - fittedHeight) / 2;
    rect.right = rect.left + fittedWidth;
    rect.bottom = rect.top + fittedHeight;
}

void GetFitImageSize(CImageManager& manager, uint32_t imageId, double& width, double& height)
{
    int w = 0;
    int h = 0;
    manager.GetImageSize(imageId, w, h);
    if (w <= 0 || h <= 0) {
        // Held while the placeholder's size is read from the library.
        auto lock = manager.Lock();
        const RasterImage* placeholder = manager.GetLibrary().GetPlaceholder();
        w = placeholder ? placeholder->width : 0;
        h = placeholder ? placeholder->height : 0;
    }
    // Falls back to 1 by 1 when there is no usable placeholder either.
    width = w > 0 && h > 0 ? w : 1;
    height = w > 0 && h > 0 ? h : 1;
}

bool LocateFile(const std::wstring& path, std::wstring& found, const std::vector<std::wstring>& extraFolders)
{
    if (path.empty())
        return false;
    std::vector<std::wstring> candidates{path};
    std::wstring joined;
    MakeAbsolutePath(path, GetModuleFolder(), joined);
    candidates.push_back(joined);
    for (const std::wstring& folder : extraFolders) {
        if (folder.empty())
            continue;
        MakeAbsolutePath(path, folder, joined);
        candidates.push_back(joined);
    }
    for (const std::wstring& candidate : candidates) {
        CQVFile file;
        // Opening is the test, so a file that exists but cannot be opened is passed over. When all
        // fail, found keeps its old value.
        if (file.Open(candidate.c_str(), 1)) {
            file.Close();
            found = candidate;
            return true;
        }
    }
    return false;
}

bool LocateFile(const std::wstring& path, std::wstring& found, const CKavPrefs& prefs)
{
    return LocateFile(path, found, {prefs.GetTemplateFolder(), prefs.GetProgramTemplateFolder()});
}
