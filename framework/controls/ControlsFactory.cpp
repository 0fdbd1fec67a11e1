/*
 * Makes the Windows implementation for each supported control kind and deletes it again. Most
 * calls go through MakeOverWindow, which checks that the new object really works on the requested
 * window; the generic window is made in a second step by CreateWithWindow. Some kinds always
 * answer null, and a failure does too, so callers must be ready for an empty result. A returned
 * implementation belongs to the caller until it is passed to Release.
 */
#include "framework/controls/ControlsFactory.h"

#include "framework/controls/ButtonCtrlImpWin.h"
#include "framework/controls/ComboBoxCtrlImpWin.h"
#include "framework/controls/CtrlImpWin.h"
#include "framework/controls/EditCtrlImpWin.h"
#include "framework/controls/ListCtrlImpWin.h"
#include "framework/controls/RangeCtrlImpWin.h"
#include "framework/controls/SpinEditCtrlImpWin.h"
#include "framework/controls/TimeEditCtrlImpWin.h"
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
    // A kind that subclasses answers a null handle when binding failed, which differs from hWnd,
    // and the unique_ptr then deletes the object. With a null hWnd both sides are null, so an
    // implementation meant for a later Create passes.
    if (imp && imp->GetHwnd() != hWnd)
        return nullptr;
    return imp.release();
}

// Makes the implementation without a window, then its window; null (and
// nothing left over) when the window cannot be made.
CQVCtrlImp* CreateWithWindow(CQVCtrlImp* imp, DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // A null imp skips Create and is returned as it is, so a failed allocation needs no check by
    // the caller.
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
    // The first call makes the factory and later calls answer the same object.
    return factory;
}

void CQVControlsFactory::Release(CQVCtrlImp* imp)
{
    // The virtual destructor runs the derived cleanup: subclassed buttons give their window back,
    // and a combo box made by Create destroys its windows. Null is allowed.
    delete imp;
}

CQVCtrlImp* CQVControlsFactory::CreateGenericWindow(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent,
                                                    UINT id)
{
    // Nothing is attached yet, so Create supplies the window; if it fails, the implementation is
    // released and null comes back.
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
    // Subclasses the button, so the result is null if it could not be bound.
    return MakeOverWindow<CQVColorButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateFocusedButtonImp(HWND hWnd)
{
    return MakeOverWindow<CQVFocusedButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateSpinButtonImp(HWND hWnd)
{
    // There is no wrapper for this kind, so the caller holds the result itself and must pass it to
    // Release.
    return MakeOverWindow<CQVSpinButtonCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateEditImp(HWND hWnd)
{
    return MakeOverWindow<CQVEditCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateProgressImp(HWND hWnd)
{
    return MakeOverWindow<CQVProgressCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateSliderImp(HWND hWnd)
{
    return MakeOverWindow<CQVSliderCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateListCtrlImp(HWND hWnd)
{
    return MakeOverWindow<CQVListCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateListBoxImp(HWND hWnd)
{
    return MakeOverWindow<CQVListBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateComboBoxImp(HWND hWnd)
{
    // CQVComboBoxControl::Create passes null here and makes the window afterwards, once the owner
    // is set.
    return MakeOverWindow<CQVComboBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateEditComboBoxImp(HWND hWnd)
{
    // Needs a real window, since this kind refuses Create.
    return MakeOverWindow<CQVEditComboBoxCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateBitmapImp(HWND)
{
    // SetImp accepts this null, and the wrapper then behaves as if detached.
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

CQVCtrlImp* CQVControlsFactory::CreateSpinEditImp(HWND hWnd)
{
    return MakeOverWindow<CQVSpinEditCtrlImpWin>(hWnd);
}

CQVSplitItem* CQVControlsFactory::CreateSplitter(bool sideBySide, int, const RECT& barRect, CWnd* parent,
                                                bool visible, UINT id, int length)
{
    std::unique_ptr<CQVSplitterWin> splitter(new (std::nothrow) CQVSplitterWin(sideBySide, length));
    // If the bar window cannot be made, the unique_ptr deletes the splitter on return. On success
    // release passes the ownership to the caller.
    if (!splitter || !splitter->CreateBarWindow(barRect, parent, id, visible))
        return nullptr;
    return splitter.release();
}

CQVCtrlImp* CQVControlsFactory::CreateDateTimePickerImp(HWND hWnd)
{
    return MakeOverWindow<CQVDataTimePickerCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateTimeEditImp(HWND hWnd)
{
    return MakeOverWindow<CQVTimeEditCtrlImpWin>(hWnd);
}

CQVCtrlImp* CQVControlsFactory::CreateScrollBarImp(HWND hWnd)
{
    // Like the other kinds, the object is allocated without throwing, so running out of memory
    // gives null rather than an exception.
    return MakeOverWindow<CQVScrollBarCtrlImpWin>(hWnd);
}
