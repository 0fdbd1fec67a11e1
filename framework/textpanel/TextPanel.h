#pragma once
// CQVTextPanel: the window in which a rich text is shown and edited. It is a
// framework panel and an editing engine at once: window messages become
// engine operations, and the engine's window side is done with Windows
// calls. Keys, characters and the caret act only while editing, which the
// first left click starts.
//
// An owner that groups changes (the note window's undo) overrides the four
// hooks: BeginChange (before the engine changes the text), OnTextReplaced
// (after it replaced a range; call the base first), EnterEditing and EndEdit.

#include "base/textedit/EditEngine.h"

#include "framework/controls/Panel.h"

#include <memory>

class CQVBitmapHolder;

// Told of every left press on the panel before the panel acts on it.
class CQVTextPanelListener {
public:
    virtual ~CQVTextPanelListener() = default;
    virtual void OnTextPanelActivated(int value) = 0;
};

// The engine side of the panel: the editing engine, destroyed through either base.
class CQVTextPanelIFace : public CQVEditEngine {
public:
    ~CQVTextPanelIFace() override = default;
};

class CQVTextPanel : public CQVPanel, public CQVTextPanelIFace {
    DECLARE_DYNAMIC(CQVTextPanel)
public:
    static constexpr const wchar_t* kClassName = L"QVTextPanelWindow";
    static constexpr UINT_PTR kCaretTimerId = 100;
    static constexpr UINT kCaretTimerPeriod = 50;  // ms, while the mouse selects (auto-scroll)
    static constexpr UINT kBlinkPeriod = 500;      // ms, otherwise: the caret toggles on every tick

    CQVTextPanel();
    ~CQVTextPanel() override;

    // A child window of the panel's class. False when the window cannot be
    // made.
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    // The picture shown at the top-left corner while the text is empty and
    // not edited; false when the bitmap resource cannot be loaded.
    bool SetHintBitmap(UINT resourceId);
    bool HasHintBitmap() const { return hint_ != nullptr; }
    void SetContextMenu(UINT menuId) { contextMenuId_ = menuId; }
    void SetActivationListener(CQVTextPanelListener* listener, int value)
    {
        listener_ = listener;
        listenerValue_ = value;
    }
    void SetOwnerValue(int value) { ownerValue_ = value; }
    int GetOwnerValue() const { return ownerValue_; }

    // Starts editing the attached text, as the first click does.
    virtual void EnterEditing();
    // Ends editing: caret timer stopped, caret hidden, text dropped.
    void DetachText() { EndEdit(); }
    // After the text changed from outside the panel (undo, a format on the whole text).
    void RefreshText();

    // The caret timer runs only while there is something for it to do: while
    // editing with the keys it blinks the caret, while the mouse selects it
    // scrolls; an idle program is not woken for nothing.
    void StartCaretTimer();
    void StopCaretTimer();
    UINT_PTR GetCaretTimer() const { return timerId_; }
    UINT GetCaretTimerPeriod() const { return timerId_ ? timerPeriod_ : 0; }
    // A tick of a panel's caret timer that only blinks its caret: nothing a
    // command's state depends on changes, so it starts no idle processing.
    static bool IsBlinkTick(const MSG& msg);
    // Scrolls while the mouse selects with the cursor outside the window.
    void AutoScroll();

    // One key of the key table; false for a key the panel leaves to the
    // framework (any key while not editing).
    bool OnKeyCommand(UINT key, bool ctrl, bool shift);
    // Whether the key table acts on this key while editing.
    static bool IsTableKey(UINT key, bool ctrl, bool shift);

    // The engine's window side.
    void BeginEdit(CQVTextObject* text) override;
    void EndEdit() override;
    void PaintBackground(IQVGraphics& graphics, const RECT& deviceRect) override;
    void OnMouseMoveHook(double, double) override {}
    IQVGraphics* CreateGraphics() override;
    void ReleaseGraphics(IQVGraphics* graphics) override;
    void InvalidateAndUpdate(const DoubleRect* textRect) override;
    void FitFrameToWindow(int reserved, bool relayout) override;
    void InvalidateLines(int first, int last) override;
    void InvalidateAll() override;
    void InvalidateTextRect(const DoubleRect& rect) override;
    void InvalidateDeviceRect(const RECT& rect) override;
    void UpdateWindow() override;
    void ScrollTo(double x, double y, bool update) override;
    double GetScrollY() override;
    double GetScrollX() override { return 0; }
    void SetScrollY(double y) override;
    void SetScrollX(double) override {}
    void SetScrollRanges(SIZE frame, SIZE content) override;
    void GetScrollBars(bool& horizontal, bool& vertical) override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    HWND GetOwnerWindow() override { return m_hWnd; }

    // The panel's operations.
    void RecalcLayout() override {}
    UINT GetContextMenuId() override { return contextMenuId_; }
    void UpdateScrollBars() override { UpdateScrollRanges(nullptr); }
    void OnDraw(IQVGraphics& graphics, const CRect& rcClient, HRGN hUpdate) override;
    bool OnLButtonDown(CPoint point) override;
    bool OnLButtonUp(CPoint point) override;
    bool OnLButtonDblClk(CPoint point) override;
    bool OnRButtonDown(CPoint point) override;
    bool OnMouseMove(CPoint point) override;
    bool OnKeyDown(const PanelKeyInfo& key) override;
    void ReservedPanelOp(int, int, int) override {}
    void OnSize() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    using CQVEditEngine::OnMouseMove;

protected:
    // The caret shows only while the panel has the keyboard focus.
    void OnSetFocus() override;
    void OnKillFocus() override;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // The length of the text shown, as an edit control answers it, for
    // whoever watches the typing from outside.
    afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // rect null: the whole client; nothing without a window.
    void InvalidateClient(const RECT* rect);
    // A client point in text units with the scroll position added.
    void ClientToText(CPoint point, double& x, double& y);
    bool ShowsHint() const;

    std::unique_ptr<CQVBitmapHolder> hint_;  // owned; null without a hint
    int ownerValue_ = 0;
    UINT_PTR timerId_ = 0;
    UINT timerPeriod_ = 0;
    CQVTextPanelListener* listener_ = nullptr;  // not owned
    int listenerValue_ = 0;
    UINT contextMenuId_ = 0;
    int sizeCount_ = 0;  // WM_SIZE messages handled, to tell a nested relayout
    // The vertical bar's range and page as this panel set them last (no window: not known).
    struct RangeSet {
        HWND window = nullptr;
        int content = 0;
        int page = 0;
    } rangeSet_;
};
