#pragma once
// A check list whose items can each be barred from checking: a click on the
// check box of such an item, or Space on it, only beeps.

#include "classlib/Controls.h"

#include <vector>

class CZYSPExCheckList : public CCheckListBox {
    DECLARE_DYNAMIC(CZYSPExCheckList)
public:
    CZYSPExCheckList() = default;
    ~CZYSPExCheckList() override = default;

    // An index outside the items raises the class library's invalid-argument
    // error.
    void EnableCheck(int index, BOOL enable = TRUE);
    BOOL IsCheckEnabled(int index) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);

    // The item whose check box is at point, -1 when none.
    int CheckBoxAt(CPoint point) const;
    void OnItemInserted(int index);

    std::vector<DWORD> m_arCheckData;   // one per item: 1 enabled

    DECLARE_MESSAGE_MAP()
};
