#pragma once
// What a placed object of a laid-out page shows: a note's text in a frame, a
// report picture, a plain image, a line of text, a text or a picture
// watermark. Rectangles are fractions of the page (0, 0, 1, 1 is all of it),
// so that every output scales them to its own unit.

#include "base/graphics/Geometry.h"
#include "base/textlayout/TextFrameRuns.h"

#include <cstdint>
#include <string>

class CKavTextNote;
class CQVIndexDecoder;
struct KavTextStyle;

enum ExportObjectKind : int32_t {
    kExportTextFrame = 1,
    kExportReportPicture = 2,
    kExportImage = 3,
    kExportSimpleText = 4,
    kExportWatermarkText = 5,
    kExportWatermarkPicture = 6,
};

// Alignment flags; none set means left and top.
enum : uint32_t {
    kAlignFlagCentre = 0x10000,
    kAlignFlagRight = 0x20000,
    kAlignFlagMiddle = 0x40000,
    kAlignFlagBottom = 0x80000,
};

// The placement used where an object stores none: centred both ways.
constexpr int32_t kPlacementCentre = 4;

// Placement code 0 to 8 (top left to bottom right, row by row) as alignment
// flags; any other code 0.
uint32_t PlacementToAlignFlags(int32_t placement);

// The font a text object is drawn with. The face comes from the document's
// font-name table; "Arial" when there is none.
struct ExportFont {
    std::wstring name;
    double size = 0;  // points
    uint32_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
    uint32_t alignment = 0;
};

class ExportObjectData {
public:
    explicit ExportObjectData(int32_t kind) : kind_(kind) {}
    virtual ~ExportObjectData() = default;
    ExportObjectData(const ExportObjectData&) = delete;
    ExportObjectData& operator=(const ExportObjectData&) = delete;

    virtual void SetOption(int32_t) {}
    virtual DoubleRect GetRect() const { return {0, 0, 1, 1}; }
    virtual int32_t GetOption() const { return kPlacementCentre; }
    // fontTable: the document's font names; may be null.
    virtual ExportFont GetFont(const CQVIndexDecoder* fontTable) const;

    int32_t GetKind() const { return kind_; }

protected:
    // The font of a text in style (null: the defaults, 18 points centred).
    static ExportFont FontOfStyle(const KavTextStyle* style, const CQVIndexDecoder* fontTable);

private:
    int32_t kind_;
};

// A plain image (a page background): every picture operation answers nothing.
class ExportImageData : public ExportObjectData {
public:
    explicit ExportImageData(uint32_t imageId, int32_t kind = kExportImage) : ExportObjectData(kind), imageId_(imageId) {}

    virtual int32_t GetRotation() const { return 0; }
    virtual std::wstring GetDescription() const { return {}; }
    virtual bool IsGrayscale() const { return false; }
    virtual const KavTextStyle* GetDescriptionStyle() const { return nullptr; }
    virtual void GetSize(double& width, double& height) const { width = height = 0; }
    virtual void SetRotation(int32_t) {}
    virtual void SetRect(const DoubleRect&) {}
    virtual void SetDescription(const std::wstring&) {}
    virtual void SetGrayscale(bool) {}
    virtual void SetDescriptionStyle(const KavTextStyle*) {}
    virtual void SetSize(double, double) {}

    uint32_t GetImageId() const { return imageId_; }

private:
    uint32_t imageId_;
};

// A report picture in its frame (or on a page of its own).
class ExportCommonImageData : public ExportImageData {
public:
    explicit ExportCommonImageData(uint32_t imageId) : ExportImageData(imageId, kExportReportPicture) {}

    DoubleRect GetRect() const override { return rect_; }
    ExportFont GetFont(const CQVIndexDecoder* fontTable) const override { return FontOfStyle(style_, fontTable); }
    int32_t GetRotation() const override { return rotation_; }
    std::wstring GetDescription() const override { return description_; }
    bool IsGrayscale() const override { return grayscale_; }
    const KavTextStyle* GetDescriptionStyle() const override { return style_; }
    void SetRotation(int32_t degrees) override { rotation_ = degrees; }
    void SetRect(const DoubleRect& rect) override { rect_ = rect; }
    void SetDescription(const std::wstring& text) override { description_ = text; }
    void SetGrayscale(bool grayscale) override { grayscale_ = grayscale; }
    void SetDescriptionStyle(const KavTextStyle* style) override { style_ = style; }

private:
    int32_t rotation_ = 0;
    DoubleRect rect_;
    std::wstring description_;
    bool grayscale_ = false;
    const KavTextStyle* style_ = nullptr;  // the document's; not owned
};

// A picture watermark: a picture of the given size (inches) placed in the
// whole page by its placement code.
class ExportWmImageData : public ExportImageData {
public:
    explicit ExportWmImageData(uint32_t imageId) : ExportImageData(imageId, kExportWatermarkPicture) {}

    void SetOption(int32_t placement) override { placement_ = placement; }
    int32_t GetOption() const override { return placement_; }
    void GetSize(double& width, double& height) const override { width = width_, height = height_; }
    void SetSize(double width, double height) override { width_ = width, height_ = height; }

private:
    double width_ = 0;
    double height_ = 0;
    int32_t placement_ = kPlacementCentre;
};

// One line or block of text in one style.
class ExportSimpleTextData : public ExportObjectData {
public:
    ExportSimpleTextData() : ExportObjectData(kExportSimpleText) {}

    DoubleRect GetRect() const override { return rect_; }
    ExportFont GetFont(const CQVIndexDecoder* fontTable) const override { return FontOfStyle(style_, fontTable); }
    virtual std::wstring GetText() const { return text_; }
    virtual const KavTextStyle* GetStyle() const { return style_; }
    virtual void SetRect(const DoubleRect& rect) { rect_ = rect; }
    virtual void SetText(const std::wstring& text) { text_ = text; }
    virtual void SetStyle(const KavTextStyle* style) { style_ = style; }

private:
    std::wstring text_;
    DoubleRect rect_;
    const KavTextStyle* style_ = nullptr;  // the document's; not owned
};

// A text watermark, also the page number; placed in the whole page.
class ExportWatermarkTextData : public ExportObjectData {
public:
    ExportWatermarkTextData() : ExportObjectData(kExportWatermarkText) {}

    void SetOption(int32_t placement) override { placement_ = placement; }
    int32_t GetOption() const override { return placement_; }
    ExportFont GetFont(const CQVIndexDecoder* fontTable) const override { return FontOfStyle(style_, fontTable); }
    virtual std::wstring GetText() const { return text_; }
    virtual const KavTextStyle* GetStyle() const { return style_; }
    virtual void SetText(const std::wstring& text) { text_ = text; }
    virtual void SetStyle(const KavTextStyle* style) { style_ = style; }

private:
    std::wstring text_;
    int32_t placement_ = kPlacementCentre;
    const KavTextStyle* style_ = nullptr;  // the watermark's; not owned
};

// The part of a section note that one text frame holds.
class ExportTextData : public ExportObjectData {
public:
    ExportTextData() : ExportObjectData(kExportTextFrame) {}

    DoubleRect GetRect() const override { return rect_; }
    virtual void SetRect(const DoubleRect& rect) { rect_ = rect; }

    // Not owned: the page's section reference keeps it alive.
    CKavTextNote* note = nullptr;
    int32_t firstChar = 0;
    int32_t endChar = -1;  // the first character that did not fit; -1: the rest of the note
    TextFrameRuns runs;    // tenths of a millimetre from the frame's top left

private:
    DoubleRect rect_;
};
