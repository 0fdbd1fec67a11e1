#pragma once
// The Commands page's owner-drawn list of command buttons: each entry shows
// its button's image and the entry's text, and a press on the selected entry
// drags a copy of the button onto a toolbar or into a menu.

#include "classlib/Controls.h"

class CZYSPToolbarButton;

class CButtonsTextList : public CListBox {
    DECLARE_DYNAMIC(CButtonsTextList)
public:
    CButtonsTextList() = default;
    ~CButtonsTextList() override = default;

    CZYSPToolbarButton* GetButton(int index) const;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
    // The drag of the selected button; the drop effect, DROPEFFECT_NONE
    // when nothing was dropped or the payload could not be written.
    DROPEFFECT DragSelectedButton();

protected:
    void PreSubclassWindow() override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);

    int m_nMinHeight = 0;   // toolbar image height + 6
    int m_nImageWidth = 0;  // toolbar image width + 6

    DECLARE_MESSAGE_MAP()
};
