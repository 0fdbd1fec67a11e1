#pragma once
// CKavTextWnd: the note window of a document window. A caption with the
// current section's title above a text panel in which the section's note is
// shown and edited. Each change the editor makes to the note is one undo
// step of the document; format commands act on the selection while the
// note is edited and on the whole note otherwise.

#include "app/KavDocFrame.h"

#include "framework/textpanel/TextPanel.h"
#include "framework/controls/TextLabel.h"

#include "document/model/TextNote.h"
#include "reportdoc/KavDocumentLinks.h"

class CKavDocFrame;
class CKavDocument;
class CKavSection;
class CKavTextNote;

// The note's text panel: its changes become undo groups of the frame's
// document, and ending the editing keeps the note shown.
class CKavTextPanel : public CQVTextPanel {
public:
    // Starts editing: focus, focus index reported, then the engine edits.
    void EnterEditing() override;
    // Opens the document's undo group.
    void BeginChange() override;
    // Commits the group as "Edit Text Note" and marks the document modified.
    void OnTextReplaced(int start, int startLine, const TextCaretPos& oldEnd, int newLength) override;
    // Ends editing, then binds the same note again so that it stays shown.
    void EndEdit() override;
    // Drops the note without showing it again (the window goes away).
    void ReleaseText();

    void SetFocusManager(CQVFocusManager* manager, int index)
    {
        m_focusManager = manager;
        m_focusIndex = index;
    }
    void SetDocFrame(CKavDocFrame* frame) { m_frame = frame; }
    // Tells the focus manager that the note window has the focus.
    void ReportFocus();

protected:
    void OnSetFocus() override;

private:
    CKavDocument* Document() const;

    CKavDocFrame* m_frame = nullptr;            // not owned
    CQVFocusManager* m_focusManager = nullptr;  // not owned
    int m_focusIndex = 0;
    bool m_releasing = false;
};

class CKavTextWnd : public CKavPaneWnd, public IKavNoteWindow {
public:
    // Where the text panel starts below the caption, in pixels.
    static constexpr int kPanelTop = 40;
    static constexpr int kRightMargin = 5;
    static constexpr double kCaptionSize = 20.0;

    explicit CKavTextWnd(CKavDocFrame* frame) : m_frame(frame) {}
    ~CKavTextWnd() override;

    // The window from its dialog, then its controls (InitControls).
    bool Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style, DWORD exStyle) override;
    using CKavPaneWnd::Create;
    void InitControls();
    void SetFocusManager(CQVFocusManager* manager, int index);
    // Gives the panel the focus and reports the focus index.
    void ActivateEditor();
    // The caption shows the section's title; the panel the current section's note.
    void ShowSection(CKavSection* section);
    // The caption's face: the face of the document's caption style, else "Arial".
    void UpdateCaptionFont();
    // The focus left the note: the editing ends, the note stays shown.
    void EndEditing() override;

    CKavTextPanel& GetPanel() { return m_panel; }
    CQVTextLabel& GetCaption() { return m_caption; }
    CKavTextNote* GetTextObject() const;

    // ---- IKavNoteWindow ----
    bool IsEditActive() override { return m_panel.IsEditing(); }
    void GetSelection(int32_t& start, int32_t& end) override;
    void SetSelection(int32_t start, int32_t end);
    void SelectAll() override { SetSelection(0, -1); }
    bool HasText() override;
    bool GetCharFormat(TextCharFormat& format, uint32_t& mask) override;
    bool GetParagraphFormat(TextParaFormat& format, uint32_t& mask) override;
    void ToggleBold() override { ToggleStyle(kTextBold); }
    void ToggleItalic() override { ToggleStyle(kTextItalic); }
    void ToggleUnderline() override { ToggleStyle(kTextUnderline); }
    bool IsBold() override { return HasStyle(kTextBold); }
    bool IsItalic() override { return HasStyle(kTextItalic); }
    bool IsUnderline() override { return HasStyle(kTextUnderline); }
    void SetAlignment(int alignment) override;
    void ChangeFontSize(bool grow) override;
    void SetFontSize(int points) override;
    void SetFontName(int fontIndex) override;
    void SetTextColor(const QVColor& color) override;
    // The colour of the selection's (or the note's first) format, mixed or not.
    bool GetTextColor(QVColor& color) override;
    void ApplyCharFormat(const TextCharFormatChange& change) override;
    void ApplyParaFormat(const TextParaFormatChange& change) override;
    void InvalidateFormatCache() override { m_panel.InvalidateFormatCache(); }
    bool CanCut() override;
    bool CanCopy() override { return !m_panel.IsSelectionEmpty(); }
    bool CanPaste() override;
    bool CanDeleteSelection() override;
    bool Cut() override { return m_panel.Cut(); }
    bool Copy() override { return m_panel.Copy(); }
    bool Paste() override { return m_panel.Paste(); }
    bool DeleteSelection() override { return m_panel.DeleteSelection(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CKavDocument* Document() const;
    void ToggleStyle(uint8_t bit);
    bool HasStyle(uint8_t bit);
    bool IsEditable() const;
    void LayOut(int width, int height);

    CKavDocFrame* m_frame;  // not owned
    CKavTextPanel m_panel;
    CQVTextLabel m_caption;
    // The note in the panel, held while it is there: a document that takes
    // a new tree frees the old one before this window shows a new section,
    // and the panel still ends its edit on the note it had.
    CQVRefPtr<CKavTextNote> m_shownNote;
};
