#include "framework/controls/ControlsFactory.h"

#include "framework/controls/ButtonCtrlImpWin.h"
#include "framework/controls/ComboBoxCtrlImpWin.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/ListBoxCtrlImpWin.h"
#include "framework/SplitterWin.h"

#include <memory>
#include <new>

namespace {

// An implementation over hWnd (or without a window for null), or null when
// it cannot be made: out of memory, or a kind that subclasses found the
// window bound to another object. Never an exception out of a dialog.
template <class TImp>
CQVCtrlImp* MakeOverWindow(HWND hWnd)
{
    std::unique_ptr<TImp> imp(new (std::nothrow) TImp(hWnd));
    if (imp && imp->GetHwnd() != hWnd)
        return nullptr;
    return imp.release();
}

// Makes the implementation without a window, then its window; null (and
// nothing left over) when the window cannot be made.
CQVCtrlImp* CreateWithWindow(CQVCtrlImp* imp, DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (imp && !imp->Create(exStyle, style, rect, parent, id)) {
        GetControlsFactory()->Release(imp);
        return nullptr;
    }
    return imp;
}

}  // namespace

CQVControlsFactory* GetControlsFactory()
{
    // Never destroyed: wrappers that outlive static destruction still release through it.
    static CQVControlsFactory* const factory = new CQVControlsFactory;
    return factory;
}

void CQVControlsFactory::Release(CQVCtrlImp* imp)
{
    delete imp;
}

CQVCtrlImp* CQVControlsFactory::CreateGenericWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent,
                                                    UINT id)
{
    return CreateWithWindow(MakeOverWindow<CQVCtrlImpWin>(nullptr), exStyle, style, rect, parent, id);
}

CQVCtrlImp* CQVControlsFactory::CreateGenericImp(HWND hWnd)
{
    return MakeOverWindow<CQVCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateButtonImp(HWND hWnd)
{
    return MakeOverWindow<CQVButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateColorButtonImp(HWND hWnd)
{
    return MakeOverWindow<CQVColorButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateFocusedButtonImp(HWND hWnd)
{
    return MakeOverWindow<CQVFocusedButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateSpinButtonImp(HWND hWnd)
{
    return MakeOverWindow<CQVSpinButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateEditImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateProgressImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateSliderImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateListCtrlImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateListBoxImp(HWND hWnd)
{
    return MakeOverWindow<CQVListBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateComboBoxImp(HWND hWnd)
{
    return MakeOverWindow<CQVComboBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateEditComboBoxImp(HWND hWnd)
{
    return MakeOverWindow<CQVEditComboBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateBitmapImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateTreeWindow(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateTreeImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateListImageViewWindow(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateListImageViewImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateListImageViewMTImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateReserved(DWORD, DWORD, const RECT&, CWnd*, UINT)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateSpinEditImp(HWND)
{
    return nullptr;
}

CQVSplitItem* CQVControlsFactory::CreateSplitter(bool sideBySide, int, const RECT& barRect, CWnd* parent,
                                                bool visible, UINT id, int length)
{
    std::unique_ptr<CQVSplitterWin> splitter(new (std::nothrow) CQVSplitterWin(sideBySide, length));
    if (!splitter || !splitter->CreateBarWindow(barRect, parent, id, visible))
        return nullptr;
    return splitter.release();
}

CQVCtrlImp* CQVControlsFactory::CreateDateTimePickerImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateTimeEditImp(HWND)
{
    return nullptr;
}

CQVCtrlImp* CQVControlsFactory::CreateScrollBarImp(HWND)
{
    return nullptr;
}
