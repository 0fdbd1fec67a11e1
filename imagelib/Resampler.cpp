#include "Resampler.h"

#include <algorithm>

namespace {
constexpr uint32_t kLinearUnit = 1 << 12;
}

Resampler::Axis Resampler::BuildAxis(int32_t srcCount, int32_t dstCount, int32_t unit, int32_t extent)
{
    Axis axis;
    axis.first.resize(dstCount);
    axis.offset.resize(static_cast<size_t>(dstCount) + 1);
    const int64_t src = srcCount, dst = dstCount;
    if (dstCount <= srcCount) {
        // Output o covers [o*extent, (o+1)*extent) where source pixel i is
        // [i*unit*dst, (i+1)*unit*dst).
        const int64_t width = int64_t(unit) * dst;
        axis.denominator = static_cast<uint64_t>(extent);
        for (int64_t o = 0; o < dst; ++o) {
            const int64_t low = o * extent, high = (o + 1) * extent;
            const int64_t first = low / width, last = std::min(src - 1, (high - 1) / width);
            axis.first[o] = static_cast<int32_t>(first);
            axis.offset[o] = static_cast<int32_t>(axis.weight.size());
            for (int64_t i = first; i <= last; ++i)
                axis.weight.push_back(
                    static_cast<uint32_t>(std::min(high, (i + 1) * width) - std::max(low, i * width)));
            axis.span = std::max(axis.span, static_cast<int32_t>(last - first + 1));
        }
    } else {
        // Centre of output o lies at ((2o+1)*src - dst) / (2*dst) in source pixels.
        axis.denominator = kLinearUnit;
        for (int64_t o = 0; o < dst; ++o) {
            const int64_t numerator = (2 * o + 1) * src - dst, scale = 2 * dst;
            int64_t index = 0, fraction = 0;
            if (numerator > 0) {
                index = numerator / scale;
                fraction = (numerator % scale) * kLinearUnit / scale;
            }
            if (index >= src - 1) {
                index = src - 1;
                fraction = 0;
            }
            axis.first[o] = static_cast<int32_t>(index);
            axis.offset[o] = static_cast<int32_t>(axis.weight.size());
            axis.weight.push_back(static_cast<uint32_t>(kLinearUnit - fraction));
            if (fraction) {
                axis.weight.push_back(static_cast<uint32_t>(fraction));
                axis.span = 2;
            }
        }
    }
    axis.offset[dstCount] = static_cast<int32_t>(axis.weight.size());
    return axis;
}

Resampler::Resampler(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight, uint8_t* dst,
                     size_t dstStride, int pixelBytes)
    : Resampler(srcWidth, srcHeight, 1, srcWidth, srcHeight, dstWidth, dstHeight, dst, dstStride, pixelBytes)
{
}

Resampler::Resampler(int32_t srcWidth, int32_t srcHeight, int32_t reduction, int32_t fullWidth, int32_t fullHeight,
                     int32_t dstWidth, int32_t dstHeight, uint8_t* dst, size_t dstStride, int pixelBytes)
    : srcWidth_(srcWidth), srcHeight_(srcHeight), dstWidth_(dstWidth), dstHeight_(dstHeight), dst_(dst),
      dstStride_(dstStride), pixelBytes_(pixelBytes), horizontal_(BuildAxis(srcWidth, dstWidth, reduction, fullWidth)),
      vertical_(BuildAxis(srcHeight, dstHeight, reduction, fullHeight)),
      ring_(static_cast<size_t>(vertical_.span) * dstWidth * 3)
{
}

void Resampler::AddRow(const uint8_t* row)
{
    if (rowsIn_ >= srcHeight_)
        return;
    uint16_t* mid = &ring_[static_cast<size_t>(rowsIn_ % vertical_.span) * dstWidth_ * 3];
    const uint64_t denominator = horizontal_.denominator, half = denominator / 2;
    for (int32_t x = 0; x < dstWidth_; ++x) {
        const uint8_t* pixel = row + static_cast<size_t>(horizontal_.first[x]) * pixelBytes_;
        uint64_t blue = 0, green = 0, red = 0;
        for (int32_t k = horizontal_.offset[x]; k < horizontal_.offset[x + 1]; ++k, pixel += pixelBytes_) {
            const uint64_t w = horizontal_.weight[k];
            blue += pixel[0] * w;
            green += pixel[1] * w;
            red += pixel[2] * w;
        }
        mid[x * 3] = static_cast<uint16_t>((blue * 256 + half) / denominator);
        mid[x * 3 + 1] = static_cast<uint16_t>((green * 256 + half) / denominator);
        mid[x * 3 + 2] = static_cast<uint16_t>((red * 256 + half) / denominator);
    }
    ++rowsIn_;
    EmitReadyRows();
}

void Resampler::EmitReadyRows()
{
    const uint64_t denominator = vertical_.denominator * 256, half = denominator / 2;
    while (nextOutput_ < dstHeight_) {
        const int32_t y = nextOutput_;
        const int32_t begin = vertical_.offset[y], count = vertical_.offset[y + 1] - begin;
        if (vertical_.first[y] + count > rowsIn_)
            return;
        uint8_t* out = dst_ + static_cast<size_t>(y) * dstStride_;
        for (int32_t x = 0; x < dstWidth_; ++x) {
            uint64_t blue = 0, green = 0, red = 0;
            for (int32_t k = 0; k < count; ++k) {
                const uint16_t* mid =
                    &ring_[(static_cast<size_t>((vertical_.first[y] + k) % vertical_.span) * dstWidth_ + x) * 3];
                const uint64_t w = vertical_.weight[begin + k];
                blue += mid[0] * w;
                green += mid[1] * w;
                red += mid[2] * w;
            }
            out[x * 4] = static_cast<uint8_t>((blue + half) / denominator);
            out[x * 4 + 1] = static_cast<uint8_t>((green + half) / denominator);
            out[x * 4 + 2] = static_cast<uint8_t>((red + half) / denominator);
            out[x * 4 + 3] = 0;
        }
        ++nextOutput_;
    }
}

void ResamplePixels(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, size_t srcStride, uint8_t* dst,
                    int32_t dstWidth, int32_t dstHeight)
{
    Resampler resampler(srcWidth, srcHeight, dstWidth, dstHeight, dst, static_cast<size_t>(dstWidth) * 4);
    for (int32_t y = 0; y < srcHeight; ++y)
        resampler.AddRow(src + static_cast<size_t>(y) * srcStride);
}
