/*
 * A rectangle in double coordinates; one made without values is all zeros.
 */
#pragma once

struct DoubleRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};
