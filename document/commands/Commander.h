#pragma once
// The one place where a report document changes. Commands are applied
// through a table of 51 appliers indexed by kind; each applier makes its
// change, records the inverse while an undo group is open and notifies the
// document. Undo and redo apply a whole group.

#include "document/model/Command.h"

#include <memory>
#include <string>
#include <vector>

class CKavBaseDocument;
class CKavPicture;
class CKavSection;
class KavUndoGroup;
class KavUndoHistory;
struct IndexEntry;

class CKavCommander {
public:
    // document is not owned; it owns the commander.
    explicit CKavCommander(CKavBaseDocument* document) : document_(document) {}
    virtual ~CKavCommander() = default;
    CKavCommander(const CKavCommander&) = delete;
    CKavCommander& operator=(const CKavCommander&) = delete;

    // The applier's result; null for a kind outside 0 to 50. The command stays its owner's.
    CQVRefPtr<CKavObject> ApplyCommand(CKavCommand& command);
    // Applies the group last to first and gives it the inverses recorded meanwhile.
    void ApplyGroup(KavUndoGroup& group);
    // Nothing without a step to undo or redo.
    void Undo();
    void Redo();

    // Adds after, or the existing section (a paste or drop, which gets fresh
    // ids throughout its subtree and this document's fonts) in its place.
    // After the root it becomes the root's first child.
    CQVRefPtr<CKavSection> AddSection(CQVRefPtr<CKavSection> after, const wchar_t* title,
                                      CQVRefPtr<CKavSection> existing, bool group, bool select,
                                      const std::vector<IndexEntry>* fontMap);
    CQVRefPtr<CKavSection> AddSubsection(CQVRefPtr<CKavSection> parent, const wchar_t* title,
                                         CQVRefPtr<CKavSection> existing, bool group, bool select, bool atEnd,
                                         bool throughCommand, const std::vector<IndexEntry>* fontMap);
    // The section to select afterwards; the root is never removed.
    CQVRefPtr<CKavSection> RemoveSection(CQVRefPtr<CKavSection> section);

    // Each moves the section within the tree as one undo step and answers it;
    // null, with nothing recorded, when the tree allows no such move.
    CQVRefPtr<CKavSection> MoveSectionLeft(CQVRefPtr<CKavSection> section);
    CQVRefPtr<CKavSection> MoveSectionRight(CQVRefPtr<CKavSection> section);
    CQVRefPtr<CKavSection> MoveSectionUp(CQVRefPtr<CKavSection> section);
    CQVRefPtr<CKavSection> MoveSectionDown(CQVRefPtr<CKavSection> section);
    // Whether moved may be dropped on target; asChild turns true for the
    // root, beside which nothing can stand.
    bool CanMoveSection(CQVRefPtr<CKavSection> moved, CQVRefPtr<CKavSection> target, bool& asChild);
    // Right after target, or as its first child; answers target, or null when refused.
    CQVRefPtr<CKavSection> MoveSection(CQVRefPtr<CKavSection> moved, CQVRefPtr<CKavSection> target, bool asChild);
    // The title as the user typed it in the outline, which already shows it.
    // A label edit that leaves the title as it was is no step (it would cut
    // off the redo steps): false then.
    bool EditSectionName(CQVRefPtr<CKavSection> section, const std::wstring& title);
    // Never an undo step.
    void SetSectionExpanded(CQVRefPtr<CKavSection> section, bool expanded);
    void ExpandAll(CQVRefPtr<CKavSection> section);
    // Turning it on starts from the template the section was showing. False for the root.
    bool SetUseTemplate(CQVRefPtr<CKavSection> section, bool use);
    // position in the template manager's page templates; false outside it.
    bool SetSectionTemplate(CQVRefPtr<CKavSection> section, int position);

    // Picture operations. Each is one undo step under its name and ends with
    // OnRefreshViews; false without a section, or where stated.
    using PictureList = std::vector<CQVRefPtr<CKavPicture>>;
    using PositionList = std::vector<int32_t>;

    // position -1 appends; otherwise the pictures take consecutive positions
    // from there. Without undoable the pictures (made with section as their
    // parent) are appended as they are: nothing recorded or notified.
    // False for no pictures with undoable, which would give an empty step.
    bool InsertPictures(CQVRefPtr<CKavSection> section, const PictureList& pictures, int32_t position,
                        bool undoable);
    // False for no positions or a position outside the list.
    bool RemovePictures(CQVRefPtr<CKavSection> section, const PositionList& positions);
    // insertPosition counts in the source's list (-1 appends): within one
    // section the pictures end up together, in order, directly before the
    // picture that stood there. False for no positions or one outside the source.
    bool MovePictures(CQVRefPtr<CKavSection> destination, CQVRefPtr<CKavSection> source,
                      const PositionList& positions, int32_t insertPosition);
    // Inside the caller's group: adds angle degrees, kept within 0 to 359.
    bool RotatePictures(CQVRefPtr<CKavSection> section, const PositionList& positions, int32_t angle);
    bool RotatePicturesLeft(CQVRefPtr<CKavSection> section, const PositionList& positions);
    bool RotatePicturesRight(CQVRefPtr<CKavSection> section, const PositionList& positions);
    bool SetPicturesShowInReport(CQVRefPtr<CKavSection> section, const PositionList& positions, bool show);
    bool SetPicturesUseDescription(CQVRefPtr<CKavSection> section, const PositionList& positions, bool use);
    bool SetPicturesGrayscale(CQVRefPtr<CKavSection> section, const PositionList& positions, bool grayscale);
    bool SetPicturesNewPage(CQVRefPtr<CKavSection> section, const PositionList& positions, bool newPage);
    // Switch between following the document's option (2) and a setting of
    // the picture's own that shows what the document's option showed.
    bool SetPicturesUseDescriptionDefault(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                          bool followDocument);
    bool SetPicturesGrayscaleDefault(CQVRefPtr<CKavSection> section, const PositionList& positions,
                                     bool followDocument);
    // False for a position outside the list or an unchanged description.
    bool EditPictureTitle(CQVRefPtr<CKavSection> section, int32_t position, const std::wstring& description);

    CKavBaseDocument* GetDocument() const { return document_; }

private:
    using Applier = CQVRefPtr<CKavObject> (CKavCommander::*)(CKavCommand&);
    static const Applier kAppliers[kKavCommandKindCount];

    KavUndoHistory& History() const;
    // Records while a group is open; otherwise the command is dropped.
    void Record(std::unique_ptr<CKavCommand> command) const;
    CQVRefPtr<CKavSection> MoveSectionTo(CQVRefPtr<CKavSection> section, CQVRefPtr<CKavSection> newParent,
                                         CQVRefPtr<CKavSection> afterSibling, int32_t name);
    CQVRefPtr<CKavSection> PrepareSection(CQVRefPtr<CKavSection> parent, const wchar_t* title,
                                          CQVRefPtr<CKavSection> existing, const std::vector<IndexEntry>* fontMap);

    // Opens a group, applies command, commits it under name and refreshes the views.
    void ApplyAsStep(CKavCommand& command, int32_t name);
    bool SetPicturesFlag(KavCommandKind kind, int32_t name, CQVRefPtr<CKavSection> section,
                         const PositionList& positions, bool flag);
    bool SetPicturesFollowDocument(KavCommandKind kind, int32_t name, CQVRefPtr<CKavSection> section,
                                   const PositionList& positions, bool followDocument, bool documentOption);

    CQVRefPtr<CKavObject> ApplyNothing(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyAddSection(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyRemoveSection(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyMoveSection(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetSectionTitle(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetSectionExpanded(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetSectionTemplateName(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetSectionUseTemplate(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyInsertPictures(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyRemovePictures(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyMovePictures(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetPictureDescription(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetPicturesUseDescription(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetPicturesShow(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetPicturesGrayscale(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetPicturesNewPage(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyPictureProperty(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyRotatePictures(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetCharStyle(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetCharFont(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetCharSize(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetCharColor(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetCharRunLength(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetParaAlign(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetParaFirstLine(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetParaLeftIndent(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetParaRightIndent(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplySetParaRunLength(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyInsertCharRun(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyInsertParaRun(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyRemoveCharRun(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyRemoveParaRun(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyReplaceText(CKavCommand& command);
    CQVRefPtr<CKavObject> ApplyTextSelection(CKavCommand& command);

    CKavBaseDocument* document_;  // not owned
};
