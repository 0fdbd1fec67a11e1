// The thin OLE documents, items and in-place frames: item lists, disabled
// OLE commands, the server item's picture and clipboard formats, verbs.

#include "OleTestSupport.h"
#include "WindowTestSupport.h"

#include "classlib/OleClientItem.h"
#include "classlib/OleIPFrameWnd.h"
#include "classlib/OleServerItem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class TestServerItem : public CDocObjectServerItem {
public:
    TestServerItem(COleServerDoc* pDoc, bool* pDeleted = nullptr) : CDocObjectServerItem(pDoc, TRUE), m_pDeleted(pDeleted) {}
    ~TestServerItem() override
    {
        if (m_pDeleted)
            *m_pDeleted = true;
    }
    // Left half red, right half blue, in a window of 100 x 100.
    BOOL OnDraw(CDC* pDC, CSize& rSize) override
    {
        ++m_nDraws;
        m_sizeAsked = rSize;
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowOrg(0, 0);
        pDC->SetWindowExt(100, 100);
        pDC->FillSolidRect(0, 0, 50, 100, kRed);
        pDC->FillSolidRect(50, 0, 50, 100, kBlue);
        return TRUE;
    }
    BOOL OnGetExtent(DVASPECT nDrawAspect, CSize& rSize) override
    {
        if (nDrawAspect != DVASPECT_CONTENT)
            return FALSE;
        rSize = CSize(2540, 1270);  // one inch by half an inch
        return TRUE;
    }
    int m_nDraws = 0;
    CSize m_sizeAsked{0, 0};

private:
    bool* m_pDeleted;
};

class TestServerDoc : public COleServerDoc {
public:
    COleServerItem* OnGetEmbeddedItem() override
    {
        ++m_nEmbeddedMade;
        return new TestServerItem(this);
    }
    int m_nEmbeddedMade = 0;
};

class TestClientItem : public COleClientItem {
public:
    TestClientItem(COleDocument* pDoc, bool* pDeleted) : COleClientItem(pDoc), m_pDeleted(pDeleted) {}
    ~TestClientItem() override { *m_pDeleted = true; }

private:
    bool* m_pDeleted;
};

class DocView : public CView {
    DECLARE_DYNCREATE(DocView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(DocView, CView)

// Records whether an update handler enabled or disabled the item.
class EnableProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        m_enabled = bOn;
    }
    int m_enabled = -1;
};

std::vector<std::wstring> FormatNames(COleDataObject& dataObject)
{
    std::vector<std::wstring> names;
    FORMATETC fe;
    dataObject.BeginEnumFormats();
    while (dataObject.GetNextFormat(&fe)) {
        if (fe.cfFormat == CF_METAFILEPICT) {
            names.push_back(L"CF_METAFILEPICT");
            continue;
        }
        wchar_t name[128] = {};
        ::GetClipboardFormatNameW(fe.cfFormat, name, 128);
        names.push_back(name);
    }
    return names;
}

// Plays a METAFILEPICT medium into a 64 x 32 canvas; answers the canvas.
struct PlayedPicture {
    LONG mm = 0, xExt = 0, yExt = 0;
    COLORREF left = 0, right = 0;
};
PlayedPicture PlayPicture(STGMEDIUM& medium)
{
    PlayedPicture played;
    auto* pPict = static_cast<METAFILEPICT*>(::GlobalLock(medium.hMetaFilePict));
    if (!pPict)
        return played;
    played.mm = pPict->mm;
    played.xExt = pPict->xExt;
    played.yExt = pPict->yExt;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CClientDC screen(nullptr);
    bitmap.CreateCompatibleBitmap(&screen, 64, 32);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportExt(64, 32);
    ::PlayMetaFile(dc, pPict->hMF);
    dc.SetMapMode(MM_TEXT);
    played.left = dc.GetPixel(8, 16);
    played.right = dc.GetPixel(56, 16);
    dc.SelectObject(pOld);
    ::GlobalUnlock(medium.hMetaFilePict);
    return played;
}

}  // namespace

// ---- Documents and items ----

TEST_F(OleTest, DocumentKeepsItsItemsAndDeletesThemWithItself)
{
    bool clientDeleted = false, serverDeleted = false, otherDeleted = false;
    auto* pDoc = new TestServerDoc;
    auto* pClient = new TestClientItem(pDoc, &clientDeleted);
    auto* pServer = new TestServerItem(pDoc, &serverDeleted);
    auto* pOther = new TestClientItem(pDoc, &otherDeleted);
    EXPECT_EQ(pDoc, pClient->GetDocument());
    EXPECT_EQ(pDoc, pServer->GetDocument());

    std::vector<CDocItem*> all;
    for (POSITION pos = pDoc->GetStartPosition(); pos;)
        all.push_back(pDoc->GetNextItem(pos));
    EXPECT_EQ((std::vector<CDocItem*>{pClient, pServer, pOther}), all);
    std::vector<CDocItem*> clients;
    for (POSITION pos = pDoc->GetStartPosition(); pos;) {
        if (COleClientItem* p = pDoc->GetNextClientItem(pos))
            clients.push_back(p);
    }
    EXPECT_EQ((std::vector<CDocItem*>{pClient, pOther}), clients);
    POSITION pos = pDoc->GetStartPosition();
    EXPECT_EQ(pServer, pDoc->GetNextServerItem(pos));
    EXPECT_EQ(nullptr, pDoc->GetNextServerItem(pos));

    // An item deleted by its owner leaves the list.
    delete pOther;
    EXPECT_TRUE(otherDeleted);
    pos = pDoc->GetStartPosition();
    pDoc->GetNextItem(pos);
    pDoc->GetNextItem(pos);
    EXPECT_EQ(nullptr, pos);

    EXPECT_EQ(nullptr, pDoc->GetInPlaceActiveItem(nullptr));
    EXPECT_EQ(nullptr, pDoc->GetPrimarySelectedItem(nullptr));
    EXPECT_FALSE(pDoc->HasBlankItems());
    delete pDoc;
    EXPECT_TRUE(clientDeleted);
    EXPECT_TRUE(serverDeleted);
}

TEST_F(OleTest, ServerDocumentMakesItsEmbeddedItemOnceAndIsNeverEmbedded)
{
    TestServerDoc doc;
    COleServerItem* pItem = doc.GetEmbeddedItem();
    ASSERT_NE(nullptr, pItem);
    EXPECT_EQ(pItem, doc.GetEmbeddedItem());
    EXPECT_EQ(1, doc.m_nEmbeddedMade);
    EXPECT_EQ(&doc, pItem->GetDocument());
    EXPECT_FALSE(doc.IsEmbedded());
    EXPECT_FALSE(doc.IsInPlaceActive());
    EXPECT_EQ(nullptr, doc.GetInPlaceActiveItem(nullptr));
    EXPECT_FALSE(pItem->IsLinkedItem());
    // Deleting it lets the document make a new one.
    delete pItem;
    COleServerItem* pAgain = doc.GetEmbeddedItem();
    EXPECT_NE(nullptr, pAgain);
    EXPECT_EQ(2, doc.m_nEmbeddedMade);
}

TEST_F(OleTest, DocumentDisablesTheOleEditingCommands)
{
    TestServerDoc doc;
    const struct {
        UINT id;
        bool handled;
    } rows[] = {
        {ID_EDIT_PASTE_LINK, true}, {ID_OLE_EDIT_LINKS, true},      {ID_OLE_EDIT_CONVERT, true},
        {ID_OLE_VERB_FIRST, true},  {ID_OLE_VERB_FIRST + 7, true},  {ID_OLE_VERB_LAST, true},
        {ID_EDIT_COPY, false},      {ID_OLE_VERB_LAST + 1, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EnableProbe probe;
        probe.m_nID = row.id;
        EXPECT_EQ(row.handled, (bool)probe.DoUpdate(&doc, FALSE));
        EXPECT_EQ(row.handled ? 0 : -1, probe.m_enabled);
    }
}

TEST_F(OleTest, ClientItemAnswersAsAnEmptyItemAndStoresItsAspect)
{
    bool deleted = false;
    TestServerDoc doc;
    auto* pItem = new TestClientItem(&doc, &deleted);
    CRect position(1, 2, 3, 4);
    pItem->OnGetItemPosition(position);
    EXPECT_TRUE(position.IsRectNull());
    EXPECT_FALSE(pItem->CanActivate());
    EXPECT_FALSE(pItem->OnChangeItemPosition(CRect(0, 0, 10, 10)));
    EXPECT_FALSE(pItem->DoVerb(OLEIVERB_PRIMARY, nullptr));
    CSize extent(0, 0);
    EXPECT_FALSE(pItem->GetExtent(&extent));
    EXPECT_EQ((UINT)COleClientItem::emptyState, pItem->GetItemState());
    EXPECT_FALSE(doc.IsModified());
    pItem->OnChange(OLE_CHANGED, 0);
    EXPECT_TRUE(doc.IsModified());

    const struct {
        DWORD stored;
        bool loads;
    } rows[] = {{DVASPECT_CONTENT, true}, {DVASPECT_ICON, true}, {DVASPECT_DOCPRINT, true}, {3, false}, {0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << row.stored;
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        bool threw = false;
        try {
            pItem->Serialize(ar);
        } catch (CArchiveException* e) {
            threw = true;
            e->Delete();
        }
        EXPECT_EQ(!row.loads, threw);
        if (row.loads) {
            EXPECT_EQ(row.stored, (DWORD)pItem->m_nDrawAspect);
        }
    }
    // Stored as it loads.
    pItem->m_nDrawAspect = DVASPECT_ICON;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        pItem->Serialize(ar);
    }
    EXPECT_EQ(4u, file.GetLength());
}

// ---- The server item's data ----

TEST_F(OleTest, ServerItemsPictureShowsWhatOnDrawDrewWithItsExtent)
{
    TestServerDoc doc;
    auto* pItem = new TestServerItem(&doc);
    IDataObject* pData = static_cast<IDataObject*>(pItem->GetDataSource()->GetInterface(&IID_IDataObject));
    FORMATETC fe{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
    EXPECT_EQ(S_OK, pData->QueryGetData(&fe));
    EXPECT_EQ(0, pItem->m_nDraws);
    STGMEDIUM medium{};
    ASSERT_EQ(S_OK, pData->GetData(&fe, &medium));
    EXPECT_EQ(1, pItem->m_nDraws);
    EXPECT_EQ(CSize(2540, 1270), pItem->m_sizeAsked);
    ASSERT_EQ((DWORD)TYMED_MFPICT, medium.tymed);
    PlayedPicture played = PlayPicture(medium);
    ::ReleaseStgMedium(&medium);
    EXPECT_EQ(MM_ANISOTROPIC, played.mm);
    EXPECT_EQ(2540, played.xExt);
    EXPECT_EQ(1270, played.yExt);
    EXPECT_EQ(kRed, played.left);
    EXPECT_EQ(kBlue, played.right);

    // Only the content aspect is drawn.
    FORMATETC icon{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
    EXPECT_EQ(DV_E_FORMATETC, pData->GetData(&icon, &medium));
}

TEST_F(OleTest, ServerItemsClipboardDataHasADescriptorAndThePictureButNoEmbedding)
{
    TestServerDoc doc;
    doc.SetTitle(L"Report 7");
    auto* pItem = new TestServerItem(&doc);
    POINT offset{10, 5};
    SIZE size{96, 48};
    COleDataSource* pSource = pItem->OnGetClipboardData(FALSE, &offset, &size);
    ASSERT_NE(nullptr, pSource);
    delete pItem;   // the data does not need the item any more

    COleDataObject dataObject;
    dataObject.Attach(static_cast<IDataObject*>(pSource->GetInterface(&IID_IDataObject)), FALSE);
    EXPECT_EQ((std::vector<std::wstring>{L"CF_METAFILEPICT", L"Object Descriptor"}), FormatNames(dataObject));
    EXPECT_FALSE(dataObject.IsDataAvailable((CLIPFORMAT)::RegisterClipboardFormatW(L"Embed Source")));
    EXPECT_FALSE(dataObject.IsDataAvailable((CLIPFORMAT)::RegisterClipboardFormatW(L"Link Source")));

    HGLOBAL hDesc = dataObject.GetGlobalData(AfxObjectDescriptorFormat());
    ASSERT_NE(nullptr, hDesc);
    auto* pDesc = static_cast<OBJECTDESCRIPTOR*>(::GlobalLock(hDesc));
    HDC hScreen = ::GetDC(nullptr);
    const int dpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX), dpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(::MulDiv(96, 2540, dpiX), pDesc->sizel.cx);
    EXPECT_EQ(::MulDiv(48, 2540, dpiY), pDesc->sizel.cy);
    EXPECT_EQ(::MulDiv(10, 2540, dpiX), pDesc->pointl.x);
    EXPECT_EQ(::MulDiv(5, 2540, dpiY), pDesc->pointl.y);
    EXPECT_EQ((DWORD)DVASPECT_CONTENT, pDesc->dwDrawAspect);
    EXPECT_TRUE(IsEqualCLSID(CLSID_NULL, pDesc->clsid));
    EXPECT_EQ(pDesc->cbSize, ::GlobalSize(hDesc));
    const auto* base = reinterpret_cast<const BYTE*>(pDesc);
    EXPECT_STREQ(L"Report 7", reinterpret_cast<const wchar_t*>(base + pDesc->dwSrcOfCopy));
    EXPECT_STREQ(AfxGetAppName() ? AfxGetAppName() : L"",
                 reinterpret_cast<const wchar_t*>(base + pDesc->dwFullUserTypeName));
    ::GlobalUnlock(hDesc);
    ::GlobalFree(hDesc);

    STGMEDIUM medium;
    ASSERT_TRUE(dataObject.GetData(CF_METAFILEPICT, &medium));
    PlayedPicture played = PlayPicture(medium);
    ::ReleaseStgMedium(&medium);
    EXPECT_EQ(kRed, played.left);
    EXPECT_EQ(kBlue, played.right);
    dataObject.Release();
    pSource->InternalRelease();
}

TEST_F(OleTest, ServerItemCopiesToTheClipboardForGood)
{
    TestServerDoc doc;
    auto* pItem = new TestServerItem(&doc);
    pItem->CopyToClipboard();
    delete pItem;
    COleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    EXPECT_TRUE(clipboard.IsDataAvailable(CF_METAFILEPICT));
    EXPECT_TRUE(clipboard.IsDataAvailable(AfxObjectDescriptorFormat()));
    STGMEDIUM medium;
    ASSERT_TRUE(clipboard.GetData(CF_METAFILEPICT, &medium));
    PlayedPicture played = PlayPicture(medium);
    ::ReleaseStgMedium(&medium);
    EXPECT_EQ(2540, played.xExt);
    EXPECT_EQ(kRed, played.left);
    clipboard.Release();
    ::OleSetClipboard(nullptr);
}

TEST_F(OleTest, ServerItemVerbsShowTheDocumentsFrame)
{
    auto* pDoc = new TestServerDoc;
    pDoc->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(DocView);
    context.m_pCurrentDoc = pDoc;
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"server", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220), nullptr, nullptr, 0,
                               &context));
    EXPECT_FALSE(pFrame->IsWindowVisible());
    COleServerItem* pItem = pDoc->GetEmbeddedItem();
    pItem->OnDoVerb(OLEIVERB_HIDE);
    EXPECT_FALSE(pFrame->IsWindowVisible());
    pItem->OnDoVerb(OLEIVERB_SHOW);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    // Not embedded: hiding leaves the document's frame as it is.
    pItem->OnDoVerb(OLEIVERB_HIDE);
    EXPECT_TRUE(pFrame->IsWindowVisible());
    pFrame->DestroyWindow();
    delete pDoc;
}

// ---- In-place frames ----

TEST(OleInPlaceFrames, AreCreatableFramesThatLayOutTheirView)
{
    for (const char* name : {"COleIPFrameWnd", "COleDocIPFrameWnd"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CObject> pObject(CRuntimeClass::CreateObject(name));
        auto* pFrame = DYNAMIC_DOWNCAST(COleIPFrameWnd, pObject.get());
        ASSERT_NE(nullptr, pFrame);
        EXPECT_TRUE(pFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
        EXPECT_EQ(nullptr, pFrame->m_pMainFrame);
        EXPECT_EQ(nullptr, pFrame->m_pDocFrame);
        EXPECT_TRUE(pFrame->OnCreateControlBars((CFrameWnd*)nullptr, (CFrameWnd*)nullptr));

        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(DocView);
        ASSERT_TRUE(pFrame->Create(nullptr, L"in place", WS_OVERLAPPEDWINDOW, CRect(0, 0, 240, 160), nullptr, nullptr,
                                   0, &context));
        pObject.release();  // a frame window deletes itself
        pFrame->RecalcLayout();
        CWnd* pView = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
        ASSERT_NE(nullptr, pView);
        CRect client, view;
        pFrame->GetClientRect(&client);
        pView->GetWindowRect(&view);
        pFrame->ScreenToClient(&view);
        EXPECT_EQ(client, view);
        pFrame->DestroyWindow();
    }
    EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("COleCntrFrameWnd"));
    EXPECT_TRUE(RUNTIME_CLASS(COleCntrFrameWnd)->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)));
}

// The container's frame is not ours: its wrapper places no window of the
// container and lets go of the window when the in-place frame goes.
TEST(OleInPlaceFrames, ContainerWrapperLeavesTheContainersWindowsAlone)
{
    CWnd container;
    ASSERT_TRUE(CreateTopLevel(container));
    HWND hContainer = container.Detach();
    HWND hPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 7, 9, 50, 40, hContainer,
                                   (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST, nullptr, nullptr);
    ASSERT_NE(nullptr, hPane);

    auto* pInPlace = new COleIPFrameWnd;
    pInPlace->m_pMainFrame = new COleCntrFrameWnd(pInPlace);
    pInPlace->m_pDocFrame = pInPlace->m_pMainFrame;
    ASSERT_TRUE(pInPlace->m_pMainFrame->Attach(hContainer));
    pInPlace->m_pMainFrame->RecalcLayout();
    RECT pane;
    ::GetWindowRect(hPane, &pane);
    ::MapWindowPoints(nullptr, hContainer, (LPPOINT)&pane, 2);
    EXPECT_EQ(CRect(7, 9, 57, 49), CRect(pane));

    delete pInPlace;
    EXPECT_TRUE(::IsWindow(hContainer));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hContainer));
    ::DestroyWindow(hContainer);
}
