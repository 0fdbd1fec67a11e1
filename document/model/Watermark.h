#pragma once
// One watermark of a report: a text, a picture or the page number, drawn
// behind or in front of every page's content at a placement code.

#include "base/graphics/Geometry.h"
#include "document/model/TextStyle.h"

#include <cstdint>
#include <string>

enum KavWatermarkType : int32_t {
    kWatermarkText = 0,
    kWatermarkPicture = 1,
    kWatermarkPageNumber = 2,
};

// String-table ids of the type names, in type order.
enum KavWatermarkTypeNameId : UINT {
    kIdsTextWatermark = 104,
    kIdsImageWatermark = 105,
    kIdsPageNumberWatermark = 106,
};

class CKavWatermark {
public:
    CKavWatermark() = default;
    virtual ~CKavWatermark() = default;
    // A copy takes all thirteen fields.
    CKavWatermark(const CKavWatermark&) = default;
    CKavWatermark& operator=(const CKavWatermark&) = default;

    int32_t GetType() const { return type_; }
    void SetType(int32_t type) { type_ = type; }
    bool GetSendToFront() const { return sendToFront_; }
    void SetSendToFront(bool front) { sendToFront_ = front; }
    std::wstring GetName() const { return name_; }
    void SetName(const std::wstring& name) { name_ = name; }
    int32_t GetPlacement() const { return placement_; }
    void SetPlacement(int32_t placement) { placement_ = placement; }
    KavTextStyle& GetStyle() { return style_; }
    const KavTextStyle& GetStyle() const { return style_; }
    void SetStyle(const KavTextStyle& style) { style_.CopyFrom(style); }
    std::wstring GetText() const { return text_; }
    void SetText(const std::wstring& text) { text_ = text; }
    int32_t GetFirstPageNumber() const { return firstPageNumber_; }
    void SetFirstPageNumber(int32_t number) { firstPageNumber_ = number; }
    int32_t GetPictureId() const { return pictureId_; }
    void SetPictureId(int32_t id) { pictureId_ = id; }
    bool GetConstrainProportions() const { return constrain_; }
    void SetConstrainProportions(bool constrain) { constrain_ = constrain; }
    // A length-unit code: 8 is millimetres, anything else inches.
    int32_t GetUnit() const { return unit_; }
    void SetUnit(int32_t unit) { unit_ = unit; }
    double GetWidth() const { return width_; }
    void SetWidth(double width) { width_ = width; }
    double GetHeight() const { return height_; }
    void SetHeight(double height) { height_ = height; }
    // Copied with the watermark; never stored in files.
    const DoubleRect& GetRect() const { return rect_; }
    void SetRect(const DoubleRect& rect) { rect_ = rect; }

private:
    int32_t type_ = kWatermarkText;
    bool sendToFront_ = false;  // false: behind the page content
    std::wstring name_;
    int32_t placement_ = 1;
    KavTextStyle style_;
    std::wstring text_;
    int32_t firstPageNumber_ = 1;
    int32_t pictureId_ = 0;
    bool constrain_ = true;
    int32_t unit_ = 7;
    double width_ = 0;
    double height_ = 0;
    DoubleRect rect_;
};
