#pragma once
// The one factory of control implementations: one creation operation per
// control kind, over an existing window or (null handle) without one until
// the implementation's Create. Every result is owned by the caller and goes
// back through Release; null when the kind cannot be made. Kinds that are
// not built yet answer null.

#include "framework/controls/CtrlImp.h"

class CQVSplitItem;

class CQVControlsFactory {
public:
    CQVControlsFactory() = default;
    virtual ~CQVControlsFactory() = default;
    CQVControlsFactory(const CQVControlsFactory&) = delete;
    CQVControlsFactory& operator=(const CQVControlsFactory&) = delete;

    // Deletes the implementation; nothing for null.
    virtual void Release(CQVCtrlImp* imp);
    // A generic implementation whose "STATIC" window has been created; null
    // when the window could not be made.
    virtual CQVCtrlImp* CreateGenericWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual CQVCtrlImp* CreateGenericImp(HWND hWnd);
    virtual CQVCtrlImp* CreateButtonImp(HWND hWnd);
    virtual CQVCtrlImp* CreateColorButtonImp(HWND hWnd);
    virtual CQVCtrlImp* CreateFocusedButtonImp(HWND hWnd);
    virtual CQVCtrlImp* CreateSpinButtonImp(HWND hWnd);
    virtual CQVCtrlImp* CreateEditImp(HWND hWnd);
    virtual CQVCtrlImp* CreateProgressImp(HWND hWnd);
    virtual CQVCtrlImp* CreateSliderImp(HWND hWnd);
    virtual CQVCtrlImp* CreateListCtrlImp(HWND hWnd);
    virtual CQVCtrlImp* CreateListBoxImp(HWND hWnd);
    virtual CQVCtrlImp* CreateComboBoxImp(HWND hWnd);
    virtual CQVCtrlImp* CreateEditComboBoxImp(HWND hWnd);
    virtual CQVCtrlImp* CreateBitmapImp(HWND hWnd);
    virtual CQVCtrlImp* CreateTreeWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual CQVCtrlImp* CreateTreeImp(HWND hWnd);
    virtual CQVCtrlImp* CreateListImageViewWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent,
                                                  UINT id);
    virtual CQVCtrlImp* CreateListImageViewImp(HWND hWnd);
    virtual CQVCtrlImp* CreateListImageViewMTImp(HWND hWnd);
    // Always null.
    virtual CQVCtrlImp* CreateReserved(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual CQVCtrlImp* CreateSpinEditImp(HWND hWnd);
    // A splitter of a split layout whose bar window has been made, as its
    // split item; length is the bar's length.
    virtual CQVSplitItem* CreateSplitter(bool sideBySide, int position, const RECT& barRect, CWnd* parent,
                                         bool visible, UINT id, int length);
    virtual CQVCtrlImp* CreateDateTimePickerImp(HWND hWnd);
    virtual CQVCtrlImp* CreateTimeEditImp(HWND hWnd);
    virtual CQVCtrlImp* CreateScrollBarImp(HWND hWnd);
};

// The factory of the whole run.
CQVControlsFactory* GetControlsFactory();
