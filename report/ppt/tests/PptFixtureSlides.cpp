#include "PptFixtureSlides.h"

#include <cstdio>

bool FixtureSlides::WritePageShapes(PPTWriter& writer, size_t page)
{
    if (shapeIds.size() < pages.size())
        shapeIds.resize(pages.size());
    for (FixtureShape& shape : pages[page]) {
        const PptAnchor frame = PageRectAnchor(shape.rect, writer.SlideWidth(), writer.SlideHeight());
        if (shape.kind == FixtureShape::kPicture) {
            const DoubleRect scaled{shape.rect.left * writer.SlideWidth(), shape.rect.top * writer.SlideHeight(),
                                    shape.rect.right * writer.SlideWidth(),
                                    shape.rect.bottom * writer.SlideHeight()};
            shapeIds[page].push_back(writer.WritePictureShape(
                FitPictureAnchor(scaled, shape.pictureWidth, shape.pictureHeight), shape.picturePath, false, 0));
            continue;
        }
        PptStyleRuns runs = shape.runs;
        if (runs.paragraphs.empty())
            runs.paragraphs.push_back({static_cast<uint32_t>(shape.text.size() + 1)});
        if (runs.characters.empty())
            runs.characters.push_back({static_cast<uint32_t>(shape.text.size() + 1)});
        for (size_t i = 0; i < runs.characters.size() && i < shape.fonts.size(); ++i)
            runs.characters[i].fontRef = writer.FontReference(shape.fonts[i]);
        shapeIds[page].push_back(writer.WriteTextShape(frame, shape.text, runs));
    }
    return true;
}

bool WriteSolidBmp(const std::wstring& path, int width, int height, uint32_t rgb)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height);
    std::vector<uint8_t> bytes(54 + imageBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &bytes[54 + y * rowBytes + x * 3];
            p[0] = static_cast<uint8_t>(rgb);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb >> 16);
        }
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}
