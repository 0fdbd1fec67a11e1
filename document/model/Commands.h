#pragma once
// The command classes. The kind fixes the class; the appliers read the
// fields of that class and ignore a command of another one.

#include "base/graphics/Color.h"
#include "base/richtext/TextFormats.h"
#include "document/model/Command.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"

#include <memory>
#include <string>
#include <vector>

using KavPictureList = std::vector<CQVRefPtr<CKavPicture>>;
using KavPositionList = std::vector<int32_t>;

// Kind 0. The target is the section to insert; a null after-sibling means the first place.
class CCmdAddSection : public CKavCommand {
public:
    CCmdAddSection(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> parent,
                   CQVRefPtr<CKavSection> afterSibling, bool select);
    // A section still held here is outside the document: its subtree is detached so it can be freed.
    ~CCmdAddSection() override;
    void Disown() override { target_.Release(); }

    const CQVRefPtr<CKavSection>& GetParentSection() const { return parent_; }
    const CQVRefPtr<CKavSection>& GetAfterSibling() const { return afterSibling_; }
    bool GetSelect() const { return select_; }

private:
    CQVRefPtr<CKavSection> parent_;
    CQVRefPtr<CKavSection> afterSibling_;
    bool select_;
};

// Kinds 1, 4, 6.
class CCmdBoolData : public CKavCommand {
public:
    CCmdBoolData(KavCommandKind kind, CQVRefPtr<CKavObject> target, bool value)
        : CKavCommand(kind, std::move(target)), value_(value) {}
    bool GetValue() const { return value_; }

private:
    bool value_;
};

// Kind 2.
class CCmdMoveSection : public CKavCommand {
public:
    CCmdMoveSection(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> newParent,
                    CQVRefPtr<CKavSection> afterSibling);
    const CQVRefPtr<CKavSection>& GetNewParent() const { return newParent_; }
    const CQVRefPtr<CKavSection>& GetAfterSibling() const { return afterSibling_; }

private:
    CQVRefPtr<CKavSection> newParent_;
    CQVRefPtr<CKavSection> afterSibling_;
};

// Kind 3.
class CCmdEditSectionName : public CKavCommand {
public:
    CCmdEditSectionName(KavCommandKind kind, CQVRefPtr<CKavObject> target, std::wstring title, bool flag)
        : CKavCommand(kind, std::move(target)), title_(std::move(title)), flag_(flag) {}
    const std::wstring& GetTitle() const { return title_; }
    bool GetFlag() const { return flag_; }

private:
    std::wstring title_;
    bool flag_;
};

// Kind 5.
class CCmdStringData : public CKavCommand {
public:
    CCmdStringData(KavCommandKind kind, CQVRefPtr<CKavObject> target, std::wstring value)
        : CKavCommand(kind, std::move(target)), value_(std::move(value)) {}
    const std::wstring& GetValue() const { return value_; }

private:
    std::wstring value_;
};

// Kind 7. No positions: the pictures are appended.
class CCmdInsertPictures : public CKavCommand {
public:
    CCmdInsertPictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, KavPictureList pictures,
                       KavPositionList positions);
    // Pictures still held here are outside the document.
    ~CCmdInsertPictures() override;
    void Disown() override { pictures_.clear(); }

    const KavPictureList& GetPictures() const { return pictures_; }
    const KavPositionList& GetPositions() const { return positions_; }

private:
    KavPictureList pictures_;
    KavPositionList positions_;
};

// Kind 8. Count -1: the pictures at the positions; otherwise the last count pictures.
class CCmdRemovePictures : public CKavCommand {
public:
    CCmdRemovePictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, KavPositionList positions, int32_t count)
        : CKavCommand(kind, std::move(target)), positions_(std::move(positions)), count_(count) {}
    const KavPositionList& GetPositions() const { return positions_; }
    int32_t GetCount() const { return count_; }

private:
    KavPositionList positions_;
    int32_t count_;
};

// Kind 9. The target is the destination; anchors are empty or one per picture (each may be null).
class CCmdMovePictures : public CKavCommand {
public:
    CCmdMovePictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavSection> source,
                     KavPictureList pictures, KavPictureList anchors);
    const CQVRefPtr<CKavSection>& GetSource() const { return source_; }
    const KavPictureList& GetPictures() const { return pictures_; }
    const KavPictureList& GetAnchors() const { return anchors_; }

private:
    CQVRefPtr<CKavSection> source_;
    KavPictureList pictures_;
    KavPictureList anchors_;
};

// Kind 10.
class CCmdEditPictureTitle : public CKavCommand {
public:
    CCmdEditPictureTitle(KavCommandKind kind, CQVRefPtr<CKavObject> target, CQVRefPtr<CKavPicture> picture,
                         std::wstring description, bool flag);
    const CQVRefPtr<CKavPicture>& GetPicture() const { return picture_; }
    const std::wstring& GetDescription() const { return description_; }
    bool GetFlag() const { return flag_; }

private:
    CQVRefPtr<CKavPicture> picture_;
    std::wstring description_;
    bool flag_;
};

// Kinds 11 to 14: one value per position.
class CCmdPropPictures : public CKavCommand {
public:
    CCmdPropPictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, KavPositionList positions,
                     std::vector<int32_t> values)
        : CKavCommand(kind, std::move(target)), positions_(std::move(positions)), values_(std::move(values)) {}
    const KavPositionList& GetPositions() const { return positions_; }
    const std::vector<int32_t>& GetValues() const { return values_; }

private:
    KavPositionList positions_;
    std::vector<int32_t> values_;
};

// Kind 15: degrees to add.
class CCmdRotatePictures : public CKavCommand {
public:
    CCmdRotatePictures(KavCommandKind kind, CQVRefPtr<CKavObject> target, KavPositionList positions, int32_t angle)
        : CKavCommand(kind, std::move(target)), positions_(std::move(positions)), angle_(angle) {}
    const KavPositionList& GetPositions() const { return positions_; }
    int32_t GetAngle() const { return angle_; }

private:
    KavPositionList positions_;
    int32_t angle_;
};

// Kinds 39, 40: a run index of the note.
class CCmdIntData : public CKavCommand {
public:
    CCmdIntData(KavCommandKind kind, CQVRefPtr<CKavObject> target, int32_t index)
        : CKavCommand(kind, std::move(target)), index_(index) {}
    int32_t GetIndex() const { return index_; }

private:
    int32_t index_;
};

// Kinds 16, 24.
class CCmdIntByteData : public CCmdIntData {
public:
    CCmdIntByteData(KavCommandKind kind, CQVRefPtr<CKavObject> target, int32_t index, uint8_t value)
        : CCmdIntData(kind, std::move(target), index), value_(value) {}
    uint8_t GetValue() const { return value_; }

private:
    uint8_t value_;
};

// Kinds 18, 20, 22, 28; and 50, where index and value are a selection's start and end.
class CCmdIntIntData : public CCmdIntData {
public:
    CCmdIntIntData(KavCommandKind kind, CQVRefPtr<CKavObject> target, int32_t index, int32_t value)
        : CCmdIntData(kind, std::move(target), index), value_(value) {}
    int32_t GetValue() const { return value_; }

private:
    int32_t value_;
};

// Kinds 25, 26, 27.
class CCmdIntFloatData : public CCmdIntData {
public:
    CCmdIntFloatData(KavCommandKind kind, CQVRefPtr<CKavObject> target, int32_t index, float value)
        : CCmdIntData(kind, std::move(target), index), value_(value) {}
    float GetValue() const { return value_; }

private:
    float value_;
};

// Kind 21.
class CCmdIntColorData : public CCmdIntData {
public:
    CCmdIntColorData(KavCommandKind kind, CQVRefPtr<CKavObject> target, int32_t index, const QVColor& value)
        : CCmdIntData(kind, std::move(target), index), value_(value) {}
    const QVColor& GetValue() const { return value_; }

private:
    QVColor value_;
};

// Kind 35.
class CCmdColorData : public CKavCommand {
public:
    CCmdColorData(KavCommandKind kind, CQVRefPtr<CKavObject> target, const QVColor& value)
        : CKavCommand(kind, std::move(target)), value_(value) {}
    const QVColor& GetValue() const { return value_; }

private:
    QVColor value_;
};

// Kind 37: owns its run until the applier hands it to the text, so
// discarding it, applied or not, never frees a run the text holds.
class CCmdInsertCharacter : public CKavCommand {
public:
    CCmdInsertCharacter(KavCommandKind kind, CQVRefPtr<CKavObject> target, std::unique_ptr<TextCharFormat> run,
                        int32_t index)
        : CKavCommand(kind, std::move(target)), run_(std::move(run)), index_(index) {}
    TextCharFormat* GetRun() const { return run_.get(); }
    // The applier hands the run to the text, which owns it from then on.
    std::unique_ptr<TextCharFormat> TakeRun() { return std::move(run_); }
    int32_t GetIndex() const { return index_; }

private:
    std::unique_ptr<TextCharFormat> run_;  // may be null
    int32_t index_;
};

// Kind 38.
class CCmdInsertParagraf : public CKavCommand {
public:
    CCmdInsertParagraf(KavCommandKind kind, CQVRefPtr<CKavObject> target, std::unique_ptr<TextParaFormat> run,
                       int32_t index)
        : CKavCommand(kind, std::move(target)), run_(std::move(run)), index_(index) {}
    TextParaFormat* GetRun() const { return run_.get(); }
    std::unique_ptr<TextParaFormat> TakeRun() { return std::move(run_); }
    int32_t GetIndex() const { return index_; }

private:
    std::unique_ptr<TextParaFormat> run_;  // may be null
    int32_t index_;
};

// Kind 48: [start, end) is replaced by the text.
class CCmdReplaceText : public CKavCommand {
public:
    CCmdReplaceText(KavCommandKind kind, CQVRefPtr<CKavObject> target, std::wstring text, int32_t start, int32_t end)
        : CKavCommand(kind, std::move(target)), text_(std::move(text)), start_(start), end_(end) {}
    const std::wstring& GetText() const { return text_; }
    int32_t GetStart() const { return start_; }
    int32_t GetEnd() const { return end_; }

private:
    std::wstring text_;
    int32_t start_;
    int32_t end_;
};
