#pragma once
// Which pane of a document window holds the keyboard focus. Pane controls
// report their index here when they take the focus; the document's keys and
// commands act on the pane of the current index.

class CQVFocusManager {
public:
    CQVFocusManager() = default;
    virtual ~CQVFocusManager() = default;

    // Stores the index and answers it; frames override it to react.
    virtual int SetFocusIndex(int index);
    int GetFocusIndex() const { return m_focusIndex; }

private:
    int m_focusIndex = 0;
};
