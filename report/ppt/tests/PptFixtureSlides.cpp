/*
 * Writes one fixture page per call through the writer: pictures are fitted into their box, text
 * boxes go out with completed style runs, and the returned shape ids are kept per page in list
 * order.
 */
#include "PptFixtureSlides.h"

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
        // Runs count one character more than the text, for the closing paragraph mark: "abc" gets
        // a count of 4.
        if (runs.paragraphs.empty())
            runs.paragraphs.push_back({static_cast<uint32_t>(shape.text.size() + 1)});
        if (runs.characters.empty())
            runs.characters.push_back({static_cast<uint32_t>(shape.text.size() + 1)});
        // Character runs beyond the end of the font list keep the font reference they came with.
        for (size_t i = 0; i < runs.characters.size() && i < shape.fonts.size(); ++i)
            runs.characters[i].fontRef = writer.FontReference(shape.fonts[i]);
        shapeIds[page].push_back(writer.WriteTextShape(frame, shape.text, runs));
    }
    return true;
}
