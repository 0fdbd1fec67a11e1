#pragma once
// The control wrapper: owns one implementation from the controls factory and
// forwards every call to it. Without an implementation a call does nothing
// and answers false, 0 or null. Kind wrappers derive from it and ask the
// factory for their kind in Attach.

#include "framework/controls/CtrlImp.h"

class CQVControl {
public:
    CQVControl() = default;
    // Hands the implementation back to the factory; the window stays.
    virtual ~CQVControl();
    CQVControl(const CQVControl&) = delete;
    CQVControl& operator=(const CQVControl&) = delete;

    // Releases the implementation it had, then works on hWnd.
    virtual void Attach(HWND hWnd);
    virtual void Detach();
    // Makes a window of the wrapper's kind; the base wrapper makes none.
    virtual bool Create(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void SetDropHandler(CQVDragDropPane* handler);
    virtual void GetClientRect(RECT* rect) const;
    virtual int GetScrollPos(bool vertical) const;
    virtual void SetScrollPos(bool vertical, int position);
    // minimum and maximum are 0 when nothing answers.
    virtual int GetScrollRange(bool vertical, int& minimum, int& maximum, int& extra) const;

    void Enable(bool enable);
    bool IsEnabled() const;
    void Show(bool show);
    bool IsVisible() const;
    void Redraw(bool updateNow);
    void Invalidate();
    void InvalidateRect(const RECT& rect);
    void Update();
    HWND SetFocus();
    void SetText(const wchar_t* text);
    void GetText(CString& text) const;
    bool HasFocus() const;
    void SetFont(const CQVFontData& font);
    void SetWindowRect(const RECT& rect);
    void SetContextMenu(UINT menuId);
    void SetFocusManager(CQVFocusManager* manager, int focusIndex);
    void EnableDropTarget(bool enable);

    CQVCtrlImp* GetImp() const { return m_imp; }

protected:
    // Replaces the implementation (releasing the old one) with imp.
    void SetImp(CQVCtrlImp* imp);
    // The implementation as the kind's interface, or null.
    template <class TKindImp>
    TKindImp* KindImp() const
    {
        return dynamic_cast<TKindImp*>(m_imp);
    }

private:
    CQVCtrlImp* m_imp = nullptr;  // owned; released through the factory
};
