/*
 * Stores the wanted size, format, rotation and grayscale flag, leaving the output-only fields at
 * their defaults.
 */
#include "base/images/ImageExportRequest.h"

ImageExportRequest::ImageExportRequest(int maxWidth, int maxHeight, const std::wstring& formatName,
                                       int rotation, bool grayscale)
    : formatName_(formatName), maxWidth_(maxWidth), maxHeight_(maxHeight), rotation_(rotation),
      grayscale_(grayscale ? 1 : 0)
{
}
