/*
 * Builds a fresh document for each test and lets the test drive it by command id, then read what
 * happened. Select moves the tree's selection and checks that the document followed, Send routes a
 * command into the document, and Update asks it for a menu item's state. Results show in the title
 * outline, the undo history and the call lists kept by the two panes. The frame and its note pane
 * see the document through one shared pointer, which is null until SetUp fills it, so the panes
 * can be built before any document exists.
 */
#pragma once
// The report document's command tests' surroundings: a real sections tree,
// the pictures pane and note window as recorded fakes over the document's
// model, and a document loaded from a small outline, commands sent through
// the class library's routing as the frame sends a menu choice.

#include "DocFileFixtures.h"
#include "DocumentTreeHost.h"
#include "ModelFixtures.h"
#include "ReportDocTestResource.h"

#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"
#include "document/model/Commands.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "document/model/UndoHistory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>


// The note window over the current section's real note: its changes are
// recorded by the note into the open undo group as the real window's are.
class RecordedNote : public IKavNoteWindow {
public:
    // Keeps a reference to the caller's pointer, not a copy: the pointer is still null when the
    // fixture builds its frame, and the note must see the value SetUp assigns later.
    explicit RecordedNote(CKavDocument*& document) : doc(document) {}

    // Looked up anew on each use, so a change of current section is followed at once. Null without
    // a document or a current section, so callers check before use.
    CKavTextNote* Text()
    {
        CQVRefPtr<CKavSection> section = doc ? doc->GetCurrentSection() : nullptr;
        return section ? section->GetNote() : nullptr;
    }
    // With Start, gives the range that formatting works on: the selection while editing, otherwise
    // the whole note. For a note of 5 characters that is 0 to 5 when not editing, and 1 to 3 when
    // editing with selStart 1 and selEnd 3.
    int End() { return editing ? selEnd : (Text() ? Text()->GetLength() : 0); }
    int Start() { return editing ? selStart : 0; }

    bool IsEditActive() override { return editing; }
    void GetSelection(int32_t& start, int32_t& end) override
    {
        start = selStart;
        end = selEnd;
    }
    // Starts editing as well as selecting; otherwise Start and End would ignore the stored
    // selection and CanCopy would stay false.
    void SelectAll() override
    {
        calls.push_back(L"select all");
        editing = true;
        selStart = 0;
        selEnd = Text() ? Text()->GetLength() : 0;
    }
    bool HasText() override { return Text() && Text()->GetLength() > 0; }
    bool GetCharFormat(TextCharFormat& format, uint32_t& mask) override
    {
        if (!Text())
            return false;
        format = Text()->GetCharFormatOfRange(Start(), End(), mask);
        return true;
    }
    bool GetParagraphFormat(TextParaFormat& format, uint32_t& mask) override
    {
        if (!Text())
            return false;
        format = Text()->GetParaFormatOfRange(Start(), End(), mask);
        return true;
    }
    // The mask limits the change to this one style bit, so the other styles keep their values.
    void ToggleStyle(uint8_t bit)
    {
        TextCharFormatChange change;
        change.mask = bit;
        change.style = HasStyle(bit) ? 0 : bit;
        ApplyCharFormat(change);
    }
    bool HasStyle(uint8_t bit)
    {
        TextCharFormat format;
        uint32_t mask = 0;
        // A bit missing from the mask counts as not set, even if the style has it. ToggleStyle
        // then switches the style on over the whole range rather than off.
        return GetCharFormat(format, mask) && (mask & bit) && (format.style & bit);
    }
    void ToggleBold() override { ToggleStyle(kTextBold); }
    void ToggleItalic() override { ToggleStyle(kTextItalic); }
    void ToggleUnderline() override { ToggleStyle(kTextUnderline); }
    bool IsBold() override { return HasStyle(kTextBold); }
    bool IsItalic() override { return HasStyle(kTextItalic); }
    bool IsUnderline() override { return HasStyle(kTextUnderline); }
    void SetAlignment(int alignment) override
    {
        TextParaFormatChange change;
        change.mask = kParaMaskAlign;
        change.alignment = static_cast<uint8_t>(alignment);
        ApplyParaFormat(change);
    }
    void ChangeFontSize(bool grow) override
    {
        TextCharFormatChange change;
        change.mask = kCharMaskStepSize;
        change.grow = grow ? 1 : 0;
        ApplyCharFormat(change);
    }
    void SetFontSize(int points) override
    {
        TextCharFormatChange change;
        change.mask = kCharMaskSize;
        // The size is held in 16 bits, so points must lie within -32768 to 32767 to arrive
        // unchanged.
        change.size = static_cast<int16_t>(points);
        ApplyCharFormat(change);
    }
    void SetFontName(int fontIndex) override
    {
        TextCharFormatChange change;
        change.mask = kCharMaskFont;
        change.font = fontIndex;
        ApplyCharFormat(change);
    }
    void SetTextColor(const QVColor& color) override
    {
        TextCharFormatChange change;
        change.mask = kCharMaskColor;
        change.color = color;
        ApplyCharFormat(change);
    }
    bool GetTextColor(QVColor& color) override
    {
        TextCharFormat format;
        uint32_t mask = 0;
        // On failure the caller's color is left untouched.
        if (!GetCharFormat(format, mask) || !(mask & kCharMaskColor))
            return false;
        color = format.color;
        return true;
    }
    // An empty range has nothing to format, as in the real editor.
    void ApplyCharFormat(const TextCharFormatChange& change) override
    {
        if (!Text() || Start() >= End())
            return;
        // The caller's change is copied because its start and end are replaced by the note's own
        // range; whatever range it carried is ignored.
        TextCharFormatChange ranged = change;
        ranged.start = Start();
        ranged.end = End();
        Text()->ApplyCharFormat(ranged);
    }
    void ApplyParaFormat(const TextParaFormatChange& change) override
    {
        // A bare caret, such as selStart and selEnd both 3, changes no paragraph here, and neither
        // does an empty note.
        if (!Text() || Start() >= End())
            return;
        TextParaFormatChange ranged = change;
        ranged.start = Start();
        ranged.end = End();
        Text()->ApplyParaFormat(ranged);
    }
    void InvalidateFormatCache() override { calls.push_back(L"invalidate"); }
    bool CanCut() override { return editing && selStart < selEnd; }
    bool CanCopy() override { return editing && selStart < selEnd; }
    bool CanPaste() override { return editing; }
    bool CanDeleteSelection() override { return editing && selStart < selEnd; }
    // Cut, Copy and DeleteSelection record the call and report success whatever the Can methods
    // say, and leave the text and the selection as they were.
    bool Cut() override { return Call(L"cut"); }
    bool Copy() override { return Call(L"copy"); }
    bool Paste() override
    {
        // The hook runs before the call is recorded and while the paste command is still under
        // way, so a test can change the note as a real paste would. Without a hook only the call
        // is noted.
        if (pasted)
            pasted();
        return Call(L"paste");
    }
    bool DeleteSelection() override { return Call(L"delete"); }
    bool Call(const wchar_t* name)
    {
        calls.push_back(name);
        return true;
    }

    CKavDocument*& doc;  // not owned
    std::function<void()> pasted;  // what a paste brings into the note
    bool editing = false;
    int32_t selStart = 0;
    int32_t selEnd = 0;
    std::vector<std::wstring> calls;
};

// The pictures pane as state the test sets and calls it records. Its title
// editor takes the clipboard commands only while it is open.
class RecordedPictures : public IKavPicturesPane {
public:
    bool IsThumbnailMode() override { return thumbnails; }
    int32_t GetCurrentPictureIndex() override { return current; }
    bool GetSelectedPictureIndices(std::vector<int32_t>& indices) override
    {
        // Thumbnails give the test's own selection; otherwise the current picture is the only one.
        // With current 2 the result is {2}; with current -1 it is empty and the method returns
        // false.
        indices = thumbnails ? selected : (current >= 0 ? std::vector<int32_t>{current} : std::vector<int32_t>{});
        return !indices.empty();
    }
    bool IsEditingPictureTitle() override { return editingTitle; }
    bool IsPictureTitleModified() override { return editingTitle && titleModified; }
    bool RenameCurrentPicture() override { return current >= 0 && Call(L"rename"); }
    // The && stops before Call when the title editor is closed, so a refused command returns false
    // and leaves no entry in calls.
    bool Cut() override { return editingTitle && Call(L"title cut"); }
    bool Copy() override { return editingTitle && Call(L"title copy"); }
    bool Paste() override { return editingTitle && Call(L"title paste"); }
    bool DeleteSelection() override { return editingTitle && Call(L"title delete"); }
    bool CanCut() override { return editingTitle; }
    bool CanCopy() override { return editingTitle; }
    bool CanPaste() override { return editingTitle; }
    bool CanDelete() override { return editingTitle; }
    bool CanSelectAllPictures() override { return thumbnails && pictureCount > 0; }
    void SelectAllPictures() override { Call(L"select all"); }
    void ShowPreview() override { Call(L"preview"); }
    void ShowThumbnails() override { Call(L"thumbnails"); }
    void ToggleViewMode() override { Call(L"toggle view"); }
    void GoToFirstPicture() override { Call(L"first"); }
    void GoToPreviousPicture() override { Call(L"previous"); }
    void GoToNextPicture() override { Call(L"next"); }
    void GoToLastPicture() override { Call(L"last"); }
    void ShowPictureInfo() override { Call(L"info"); }
    bool Call(const wchar_t* name)
    {
        calls.push_back(name);
        return true;
    }

    bool thumbnails = true;
    int32_t current = -1;
    std::vector<int32_t> selected;
    // Set by the test and not read from the document; only CanSelectAllPictures uses it.
    int pictureCount = 0;
    bool editingTitle = false;
    bool titleModified = false;
    std::vector<std::wstring> calls;
};

// Joins the real tree with the two recorded panes. Ending a label edit goes to the tree control
// itself, while ending a title or note edit only clears the pane's editing flag.
class CommandsFrame : public IKavDocFrame {
public:
    CommandsFrame(CQVTreeControl* sectionsTree, CKavDocument*& document) : tree(sectionsTree), note(document) {}

    int GetFocusIndex() override { return focus; }
    void EndSectionLabelEdit(bool cancel) override { tree->EndEditLabel(cancel); }
    void EndPictureTitleEdit(bool) override { pictures.editingTitle = false; }
    void EndNoteEdit() override { note.editing = false; }
    void ShowSectionPictures(CQVRefPtr<CKavSection>) override {}
    void UpdateCaptionFont() override {}
    void RefreshTemplatesPane() override {}
    CQVTreeControl* GetSectionsTree() override { return tree; }
    IKavPicturesPane* GetPicturesPane() override { return &pictures; }
    IKavNoteWindow* GetNoteWindow() override { return &note; }
    void FocusFrame() override { ++frameFocused; }

    CQVTreeControl* tree;  // not owned
    int focus = kFocusSectionsTree;
    int frameFocused = 0;  // times the focus was handed back to the frame
    RecordedPictures pictures;
    RecordedNote note;
};

// What an update handler made of a menu item.
class ItemState : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn != FALSE;
        // As in MFC, this flag tells DoUpdate that the state has been decided. Left FALSE,
        // DoUpdate would go on to set the state by whether the command has a handler.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { check = nCheck; }
    void SetText(LPCWSTR lpszText) override { text = lpszText ? lpszText : L""; }

    bool enabled = false;
    // Stays -1 when no handler calls SetCheck, which tells an untouched item from one set to 0,
    // unchecked.
    int check = -1;
    std::wstring text;
};

// Members are destroyed in reverse order, so doc_ goes first, while the frame, tree, host window
// and application it was used with still exist.
class DocumentCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        KavSetDocumentHost(&paper_);
        app_.AddDocTemplate(template_);
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), L"sections", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr));
        ASSERT_TRUE(tree_.Create(0, WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS
                                        | TVS_SHOWSELALWAYS,
                                 RECT{0, 0, 300, 400}, &host_, 100));
        host_.tree = &tree_;
        // Report { A { A1, A2 }, B, C }, saved as a fixture file.
        CKavBaseDocument source;
        CQVRefPtr<CKavSection> a = AddChild(source.GetRoot(), L"A");
        AddChild(a, L"A1");
        AddChild(a, L"A2");
        AddChild(source.GetRoot(), L"B");
        AddChild(source.GetRoot(), L"C");
        source.GetRoot()->SetTitle(L"Report");
        fixture_ = folder_.File(L"outline.kvd");
        ASSERT_FALSE(SaveDocumentBytes(source, fixture_).empty());
        auto* pDoc = static_cast<CKavDocument*>(template_->CreateNewDocument());
        // The unique_ptr owns the document, so it must not delete itself on closing, or it would
        // be freed twice.
        pDoc->m_bAutoDelete = FALSE;
        doc_.reset(pDoc);
        // Set before the load, so the frame's note pane already reaches the document while
        // LoadFile runs.
        docPtr_ = pDoc;
        pDoc->SetDocFrame(&frame_);
        host_.document = pDoc;
        ASSERT_TRUE(doc_->LoadFile(fixture_.c_str(), FALSE));
        // Tests start from an unmodified document, so a modified flag seen later comes from the
        // test's own steps.
        doc_->SetModifiedFlag(FALSE);
    }
    void TearDown() override
    {
        // doc_ is null if an assertion in SetUp failed early, since TearDown runs even then.
        if (doc_)
            doc_->SetDocFrame(nullptr);
        // The host lets go of the document before the tree is emptied, so it holds none while the
        // items are removed.
        host_.document = nullptr;
        tree_.DeleteAllItems();
        KavSetDocumentHost(nullptr);
    }

    // True means a handler took the command, not that the command changed anything.
    bool Send(UINT id) { return doc_->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
    ItemState Update(UINT id)
    {
        ItemState state;
        state.m_nID = id;
        state.DoUpdate(doc_.get(), TRUE);
        return state;
    }
    CQVRefPtr<CKavSection> Find(const std::wstring& title) const { return FindSection(doc_->GetRoot(), title); }
    // A failed ASSERT leaves only this helper; the calling test runs on unless it checks for the
    // failure.
    void Select(const std::wstring& title)
    {
        CQVRefPtr<CKavSection> section = Find(title);
        ASSERT_TRUE(section) << "no section " << std::string(title.begin(), title.end());
        tree_.SelectItem(doc_->FindSectionItem(section.Get()));
        ASSERT_EQ(section, doc_->GetCurrentSection());
    }
    std::wstring Tree() const { return TitleOutline(*doc_->GetRoot()); }
    KavUndoHistory& History() { return doc_->GetUndoHistory(); }
    // The history's index counts from 0, so index 1 means two steps, and -1, with no current step,
    // gives 0.
    int Steps() { return History().GetCurrentIndex() + 1; }
    int32_t LastStepName()
    {
        const int index = History().GetCurrentIndex();
        return index >= 0 ? History().GetGroup(index)->GetName() : 0;
    }
    // Three pictures in B, B current, the pane showing them.
    CQVRefPtr<CKavSection> PicturesInB()
    {
        CQVRefPtr<CKavSection> b = Find(L"B");
        CKavCommander::PictureList pictures;
        for (int i = 0; i < 3; ++i) {
            CQVRefPtr<CKavPicture> picture(new CKavPicture(b));
            picture->SetDescription(L"p" + std::to_wstring(i));
            pictures.push_back(picture);
        }
        b->AppendPictures(pictures);
        Select(L"B");
        // The pane does not watch the model, so its count has to be kept equal to the three
        // pictures added above.
        frame_.pictures.pictureCount = 3;
        return b;
    }
    void SetNote(const wchar_t* text)
    {
        // Needs a current section that has a note. The text goes straight to the note, without
        // passing through a command.
        CKavTextNote* note = doc_->GetCurrentSection()->GetNote();
        note->SetText(text, static_cast<int>(wcslen(text)));
    }

    // Declared first and so destroyed last, after the document and the frame are gone.
    LiveObjectCheck leaks_;
    CWinApp app_;
    TemplateManagerScope templates_;
    TempFolder folder_;
    CMultiDocTemplate* template_ =
        new CMultiDocTemplate(IDR_TEST_REPORT_DOC, RUNTIME_CLASS(CKavDocument), nullptr, nullptr);  // the app's
    PaperHost paper_;
    CTreeHost host_;
    CQVTreeControl tree_;
    CKavDocument* docPtr_ = nullptr;  // the frame's view of doc_
    // Must follow tree_ and docPtr_, whose addresses it takes.
    CommandsFrame frame_{&tree_, docPtr_};
    std::wstring fixture_;
    std::unique_ptr<CKavDocument> doc_;
};
