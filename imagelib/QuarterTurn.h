#pragma once
// Exact quarter turns through the imaging component's flip-rotator.

#include "WicSession.h"

#include <cstdint>

// quarters: 1, 2 or 3 clockwise. src and dst are tightly packed rows; dst has
// the turned size (width and height exchanged for odd quarters).
bool TurnByQuarters(IWICImagingFactory* factory, const uint8_t* src, int32_t width, int32_t height, int quarters,
                    uint8_t* dst);
