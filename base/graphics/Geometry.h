#pragma once
// Rectangles of doubles, and fitting one rectangle into another.

#include <windows.h>

struct DoubleRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool IsEmpty() const { return left == right || top == bottom; }
    // Swaps so that left <= right and top <= bottom.
    void Normalize();
    // This becomes the bounding rectangle of a and b, empty ones ignored;
    // two empty rectangles give the zero rectangle and false.
    bool Union(const DoubleRect& a, const DoubleRect& b);

    double GetLeft() const { return left; }
    double GetTop() const { return top; }
    double GetBottom() const { return bottom; }
};

// The source scaled by one factor to fit inside the target and centred in
// it, each coordinate rounded half away from zero. A target or source without
// width or height gives the zero rectangle.
RECT FitRectProportional(const RECT& source, const RECT& target);
