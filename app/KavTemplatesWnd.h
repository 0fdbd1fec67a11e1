#pragma once
// CKavTemplatesWnd: the layout-templates pane of a document window, under
// the sections tree. It lists the installed page layouts as thumbnails;
// choosing one gives it to the current section, and the check box switches
// the section between its own layout and the inherited one.

#include "app/KavDocFrame.h"

#include "framework/controls/ButtonControls.h"
#include "framework/controls/ListImagesView.h"

class CKavDocument;
class CKavSection;

class CKavTemplatesWnd : public CKavPaneWnd {
public:
    static constexpr int kThumbnailSize = 128;
    // Room under the list for the check box, and the height below which
    // the label is hidden and the check box goes to the top.
    static constexpr int kBottomBand = 40;
    static constexpr int kCheckLeft = 10;
    static constexpr int kCheckFromBottom = 20;

    explicit CKavTemplatesWnd(CKavDocFrame* frame) : m_frame(frame) {}
    ~CKavTemplatesWnd() override;

    // The window from its dialog, then its controls (InitControls).
    bool Create(UINT templateId, UINT childId, const RECT& rect, CWnd* parent, DWORD style, DWORD exStyle) override;
    using CKavPaneWnd::Create;
    void InitControls();
    void SetFocusManager(CQVFocusManager* manager, int index);

    // One item per installed page template, in the manager's order.
    void FillTemplateList();
    // The check box and the selected layout of the section.
    void ShowSectionTemplate(CKavSection* section);

    CQVListImagesView& GetList() { return m_list; }
    CQVButtonControl& GetNativeCheck() { return m_native; }
    int GetCurrentIndex() const { return m_current; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CKavDocument* Document() const;
    void LayOut(int width, int height);

    CKavDocFrame* m_frame;  // not owned
    CQVListImagesView m_list;
    CQVButtonControl m_native;
    int m_current = -1;
};
