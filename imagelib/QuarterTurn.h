#pragma once
// Exact quarter turns. (Wine's flip-rotator answers E_NOTIMPL when its pixels
// are copied, so the library turns the rows itself.)

#include <cstdint>

// quarters: 1, 2 or 3 clockwise. src and dst are tightly packed rows; dst has
// the turned size (width and height exchanged for odd quarters).
void TurnByQuarters(const uint8_t* src, int32_t width, int32_t height, int quarters, uint8_t* dst);
