#pragma once
// The selection of an items grid: one current item in single-selection
// mode; in multiple-selection mode a list of indices in the order they were
// selected, with the current index as the anchor of Shift selections (always
// a selected index, or -1 when nothing is selected). Works on indices and a
// count only; the panel repaints the cells each step reports.

#include <vector>

class CQVItemSelection {
public:
    // What a click asks of the window.
    struct Step {
        enum Kind {
            kNothing,   // no change
            kCleared,   // index outside the items: the selection was cleared, repaint all
            kChanged,   // repaint the cells below and the items nIndex and nOther
        } kind = kNothing;
        int nIndex = -1;
        int nOther = -1;
        std::vector<int> changed;   // cells whose selected state changed (multiple mode)
    };

    // Empties the selection; the current index becomes -1.
    void SetMultiSelect(bool multi);
    bool IsMultiSelect() const { return m_bMulti; }
    bool IsSelected(int index) const;
    int GetCurrent() const { return m_nCurrent; }
    const std::vector<int>& GetList() const { return m_list; }

    // A click on index among count items. toggle (Ctrl) adds or removes one
    // item; extend (Shift, which wins) selects the range from the anchor;
    // a plain click on an unselected item selects it alone, and with
    // invalidatePrevious reports the cells that lose their selection.
    Step Select(int index, bool toggle, bool extend, bool invalidatePrevious, int count);
    // Every index below count, in order, in either mode; current 0 (or -1 for none).
    void SelectAll(int count);
    // The selection list as it was, for repainting; empties it, current -1.
    std::vector<int> Clear();
    // Removes one index value; a removed anchor passes to the first remaining.
    void Remove(int index);

    int GetFirst() const;
    // position -1 starts; -1 at the end. Single mode yields the current index once.
    int GetNext(int& position) const;

private:
    bool Contains(int index) const;
    void Append(int index, Step& step);
    void Erase(int index, Step& step);
    void KeepAnchorSelected();

    bool m_bMulti = false;
    int m_nCurrent = -1;
    std::vector<int> m_list;
};
