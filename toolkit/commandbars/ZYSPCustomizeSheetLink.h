#pragma once
// What the bars tell the open customise sheet, which lives above them: a
// toolbar shown or hidden while customising, and, for the menu bar, the page
// that follows the menu it shows.

#include <windows.h>

class CMultiDocTemplate;
class CZYSPToolBar;

class CZYSPCustomizeSheetLink {
public:
    virtual void ShowToolBar(CZYSPToolBar* bar, BOOL shown) = 0;

protected:
    ~CZYSPCustomizeSheetLink() = default;
};

class CZYSPMenuPageLink {
public:
    // Shows the template's menu (null: the default menu) on the menu bar;
    // save FALSE forgets the menu shown so far without saving it.
    virtual BOOL SelectFrameMenu(CMultiDocTemplate* docTemplate, BOOL save) = 0;

protected:
    ~CZYSPMenuPageLink() = default;
};

// The open customise sheet, null while none is open. Not owned.
CZYSPCustomizeSheetLink* ZYSPGetOpenCustomizeSheet();
void ZYSPSetOpenCustomizeSheet(CZYSPCustomizeSheetLink* sheet);
