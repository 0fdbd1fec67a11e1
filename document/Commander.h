#pragma once
// The one place where a report document changes. Commands are applied
// through a table of 51 appliers indexed by kind; each applier makes its
// change, records the inverse while an undo group is open and notifies the
// document. Undo and redo apply a whole group.

#include "document/Command.h"

#include <memory>
#include <string>
#include <vector>

class CKavBaseDocument;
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

    CKavBaseDocument* GetDocument() const { return document_; }

private:
    using Applier = CQVRefPtr<CKavObject> (CKavCommander::*)(CKavCommand&);
    static const Applier kAppliers[kKavCommandKindCount];

    KavUndoHistory& History() const;
    // Records while a group is open; otherwise the command is dropped.
    void Record(std::unique_ptr<CKavCommand> command) const;
    CQVRefPtr<CKavSection> PrepareSection(CQVRefPtr<CKavSection> parent, const wchar_t* title,
                                          CQVRefPtr<CKavSection> existing, const std::vector<IndexEntry>* fontMap);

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
