#pragma once
// Small helpers of the dialogs: a dialog item's window handle, the
// program's message box, the colour dialog and the owning item list.

#include "classlib/CommonDialogs.h"

#include <vector>

// The window handle of dialog item id; null when the dialog or item is absent.
HWND GetDlgItemHandle(HWND hDlg, int id);
HWND GetDlgItemHandle(const CWnd* pDlg, int id);

// The system's message box. The caption defaults to the program's title
// (string 57344); the owner to this thread's foreground or active window,
// else the main window, else none. Answers the button pressed.
int ShowMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0, LPCWSTR caption = nullptr, HWND owner = nullptr);

// The standard colour dialog with any colour allowed, starting on the
// initial colour; the chosen colour changes only on OK.
class ColorChooser {
public:
    void SetInitialColor(COLORREF color) { m_initial = color; }
    COLORREF GetInitialColor() const { return m_initial; }
    COLORREF GetColor() const { return m_chosen; }
    bool Run(CWnd* pParentWnd = nullptr);

private:
    COLORREF m_initial = 0;
    COLORREF m_chosen = 0;
};

// An item of an item grid (gallery folders and pictures derive from it).
class CQVPlItem {
public:
    virtual ~CQVPlItem() = default;
};

// Owns its items: clearing or destroying the list deletes them.
class CQVPlItems {
public:
    CQVPlItems() = default;
    ~CQVPlItems() { Clear(); }
    CQVPlItems(const CQVPlItems&) = delete;
    CQVPlItems& operator=(const CQVPlItems&) = delete;

    // Takes ownership.
    void Add(CQVPlItem* item) { m_items.push_back(item); }
    void Clear();
    size_t GetSize() const { return m_items.size(); }
    CQVPlItem* operator[](size_t index) const { return m_items[index]; }

private:
    std::vector<CQVPlItem*> m_items;  // owned
};

// A picture of the gallery: its image id and file path.
class CImItem : public CQVPlItem {
public:
    CImItem(const CString& path, int imageId) : m_nImageId(imageId), m_strPath(path) {}
    CImItem(const CImItem& other) = default;

    int m_nImageId;
    CString m_strPath;
};
