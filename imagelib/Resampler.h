#pragma once
// Our own separable resampling in integer arithmetic, so that a picture gives
// the same pixels on every machine: area averaging on a side that shrinks,
// bilinear on a side that grows. Source rows are fed one at a time, so a
// large picture is reduced without holding it whole.

#include <cstddef>
#include <cstdint>
#include <vector>

class Resampler {
public:
    // dst receives dstHeight rows of 4 x dstWidth bytes at dstStride apart
    // (not owned; must outlive the feeding). Source pixels are pixelBytes
    // long: blue, green, red and, for 4, a byte that is not read.
    Resampler(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight, uint8_t* dst,
              size_t dstStride, int pixelBytes = 4);
    // Source rows of a fullWidth x fullHeight picture decoded at 1/reduction,
    // rounded up, so that the last row and column stand partly for padding:
    // the output covers the picture's own extent, as it would from full size.
    Resampler(int32_t srcWidth, int32_t srcHeight, int32_t reduction, int32_t fullWidth, int32_t fullHeight,
              int32_t dstWidth, int32_t dstHeight, uint8_t* dst, size_t dstStride, int pixelBytes);

    // The next source row: srcWidth pixels.
    void AddRow(const uint8_t* row);

    bool Finished() const { return nextOutput_ == dstHeight_; }

private:
    struct Axis {
        std::vector<int32_t> first;   // first source index of each output
        std::vector<int32_t> offset;  // index of its first weight, count = offset[o+1]-offset[o]
        std::vector<uint32_t> weight;
        uint64_t denominator = 1;
        int32_t span = 1;             // most source indexes one output reads
    };
    // Each source index stands for `unit` full-size pixels, of which the
    // outputs share the first `extent`.
    static Axis BuildAxis(int32_t srcCount, int32_t dstCount, int32_t unit, int32_t extent);
    void EmitReadyRows();

    int32_t srcWidth_, srcHeight_, dstWidth_, dstHeight_;
    uint8_t* dst_;
    size_t dstStride_;
    int pixelBytes_;
    Axis horizontal_, vertical_;
    std::vector<uint16_t> ring_;  // recent source rows after the horizontal pass
    int32_t rowsIn_ = 0;
    int32_t nextOutput_ = 0;
};

// Whole-picture convenience: rows srcStride apart in, tightly packed rows out.
void ResamplePixels(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, size_t srcStride, uint8_t* dst,
                    int32_t dstWidth, int32_t dstHeight);
