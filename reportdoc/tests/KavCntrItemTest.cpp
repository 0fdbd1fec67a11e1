// The report document's OLE client item: its default place, when it may be
// activated, and what a change of its object does to the document.

#include "classlib/View.h"
#include "reportdoc/KavCntrItem.h"
#include "reportdoc/KavDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Nothing is painted here. The view serves as a listener registered with the document, and its
// counter goes up once for each OnUpdate whatever the sender or hint, so a test can tell one
// notification from two.
class CCountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    int updates = 0;
};

// An OLE object that only answers its miscellaneous status.
class FakeOleObject : public IOleObject {
public:
    // The default extent of zero by zero stands for an object that cannot tell its size. GetExtent
    // then fails, and the item has to fall back to its default place.
    explicit FakeOleObject(DWORD status, SIZEL extent = {0, 0}) : status_(status), extent_(extent) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        // COM expects the out pointer to be null whenever the interface is refused, so it is
        // cleared before the error is returned.
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on a test's stack. No Release can destroy
    // it, so the test itself must see that no item keeps the pointer after the object is gone.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL* extent) override
    {
        // Both sides must be zero for the extent to count as unknown. An extent with just one zero
        // side is still reported with S_OK.
        if (extent_.cx == 0 && extent_.cy == 0)
            return E_NOTIMPL;
        *extent = extent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override
    {
        *status = status_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    DWORD status_;
    SIZEL extent_;
};

// Records the verbs it is asked to run.
class CVerbRecordingItem : public CKavCntrItem {
public:
    using CKavCntrItem::CKavCntrItem;
    // This body runs before the base class destructor, so the base finds no object to close or
    // release. The pointer refers to a test's local variable, which the item does not own.
    ~CVerbRecordingItem() override { m_lpObject = nullptr; }
    // The verb is noted and reported as done without reaching the object, so the list holds what
    // the item's own code asked for, in order.
    BOOL DoVerb(LONG nVerb, CView*, LPMSG) override
    {
        verbs.push_back(nVerb);
        return TRUE;
    }
    std::vector<LONG> verbs;
};

// Records how often it is closed.
class CClosingItem : public CKavCntrItem {
public:
    using CKavCntrItem::CKavCntrItem;
    // The base version is not called, so closing changes nothing but the counter and the item can
    // go on being used.
    void Close(OLECLOSE) override { ++closes; }
    int closes = 0;
};

// A document that says which item is in place in a view.
class CInPlaceDocument : public CKavDocument {
public:
    // The answer is whatever the test stored in inPlace, whichever window is asked about. The
    // window is kept so that the test can check which view the item used.
    COleClientItem* GetInPlaceActiveItem(CWnd* window) override
    {
        askedFor = window;
        return inPlace;
    }
    COleClientItem* inPlace = nullptr;   // not owned
    CWnd* askedFor = nullptr;
};

class KavCntrItemTest : public ::testing::Test {
protected:
    // A document of the class library deletes itself when its last view is removed, unless this
    // flag is off. The document here is a member of the fixture and must not be deleted that way.
    void SetUp() override { document_.m_bAutoDelete = FALSE; }
    // The view is declared after the document and so is destroyed before it. Taking it out here
    // leaves the document no pointer to a dead view.
    void TearDown() override { document_.RemoveView(&view_); }

    CKavDocument document_;
    CCountingView view_;
};

TEST_F(KavCntrItemTest, IsMadeByItsRuntimeClassAndJoinsTheDocument)
{
    // Creation through the runtime class passes no document, so this item belongs to the test and
    // is deleted by it. The item made further down belongs to the document.
    CObject* made = RUNTIME_CLASS(CKavCntrItem)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(COleClientItem)));
    delete made;

    auto* item = new CKavCntrItem(&document_);   // the document owns it
    EXPECT_EQ(&document_, item->GetDocument());
    POSITION pos = document_.GetStartPosition();
    EXPECT_EQ(item, document_.GetNextClientItem(pos));
}

TEST_F(KavCntrItemTest, AnObjectOfUnknownExtentGetsTheDefaultPlace)
{
    auto* item = new CKavCntrItem(&document_);
    // The rectangle starts with other values, which shows that the call overwrites it. The default
    // is 200 by 200 with its corner at 10, 10, hence 210 for the far edges.
    CRect place(1, 2, 3, 4);
    item->OnGetItemPosition(place);
    EXPECT_EQ(CRect(10, 10, 210, 210), place);
}

// An object whose extent is known is placed by the view it is active in;
// without one it gets no place. Only an unknown extent gives the default.
TEST_F(KavCntrItemTest, AnObjectOfKnownExtentOutsideAViewGetsNoPlace)
{
    // OLE extents count hundredths of a millimetre, so this object is 25.4 mm wide and 50.8 mm
    // high.
    FakeOleObject object(0, SIZEL{2540, 5080});
    auto* item = new CVerbRecordingItem(&document_);   // the document owns it
    item->m_lpObject = &object;
    SIZE extent = {0, 0};
    ASSERT_TRUE(item->GetExtent(&extent));
    EXPECT_EQ(2540, extent.cx);
    EXPECT_EQ(5080, extent.cy);
    document_.AddView(&view_);
    CRect place(1, 2, 3, 4);
    item->OnGetItemPosition(place);
    EXPECT_TRUE(place.IsRectNull()) << "no view holds the object in place";
    // This makes the extent unknown again, which brings the default place back. It also detaches
    // the local object before it goes out of scope, since the item lives on in the fixture's
    // document.
    item->m_lpObject = nullptr;
    item->OnGetItemPosition(place);
    EXPECT_EQ(CRect(10, 10, 210, 210), place);
}

// One item in place per view: activating an item closes the other one
// that is in place in the same view first, never the item itself.
TEST(KavCntrItemActivation, ClosesTheOtherItemInPlaceInTheSameView)
{
    CInPlaceDocument document;
    document.m_bAutoDelete = FALSE;
    CCountingView view;
    auto* item = new CClosingItem(&document);    // the document owns both
    auto* other = new CClosingItem(&document);
    // The other item is already named as in place, but the document has no view yet, so the first
    // activation must leave it open.
    document.inPlace = other;
    item->OnActivate();
    EXPECT_EQ(0, other->closes) << "without a view there is nothing to share";

    document.AddView(&view);
    item->OnActivate();
    EXPECT_EQ(&view, document.askedFor);
    EXPECT_EQ(1, other->closes);
    EXPECT_EQ(0, item->closes);

    // Now the document names the activated item itself. Both counters must stay where they were: 0
    // for the item, 1 for the other from the activation before.
    document.inPlace = item;
    item->OnActivate();
    EXPECT_EQ(0, item->closes) << "the item in place is the one activated";
    EXPECT_EQ(1, other->closes);
    document.RemoveView(&view);
}

TEST_F(KavCntrItemTest, ActivatesOnlyWithAViewAndNotAsAnIcon)
{
    auto* item = new CKavCntrItem(&document_);
    EXPECT_FALSE(item->CanActivate()) << "no view to activate in";
    document_.AddView(&view_);
    EXPECT_TRUE(item->CanActivate());
    // The drawing aspect is the only thing changed since the successful check, so it alone turns
    // activation off.
    item->m_nDrawAspect = DVASPECT_ICON;
    EXPECT_FALSE(item->CanActivate());

    CKavCntrItem loose;
    EXPECT_FALSE(loose.CanActivate()) << "an item without a document";
}

TEST_F(KavCntrItemTest, AChangeMarksTheDocumentAndUpdatesItsViews)
{
    auto* item = new CKavCntrItem(&document_);
    document_.AddView(&view_);
    ASSERT_FALSE(document_.IsModified());
    item->OnChange(OLE_CHANGED, 0);
    EXPECT_TRUE(document_.IsModified());
    EXPECT_EQ(1, view_.updates);
    EXPECT_FALSE(item->OnChangeItemPosition(CRect(0, 0, 5, 5))) << "never in place";
}

TEST_F(KavCntrItemTest, AnInsideOutObjectIsHiddenWhenItsInterfaceGoes)
{
    // Each row pairs status bits with the verbs expected. The second row shows that a further bit
    // does not matter, the third that another activation bit without inside-out does not lead to a
    // hide.
    const struct {
        DWORD status;
        std::vector<LONG> verbs;
    } cases[] = {
        {OLEMISC_INSIDEOUT, {OLEIVERB_HIDE}},
        {OLEMISC_INSIDEOUT | OLEMISC_RECOMPOSEONRESIZE, {OLEIVERB_HIDE}},
        {OLEMISC_ACTIVATEWHENVISIBLE, {}},
        {0, {}},
    };
    for (const auto& c : cases) {
        FakeOleObject object(c.status);
        // The item is declared after the object and so is destroyed first, while the pointer it
        // holds is still good.
        CVerbRecordingItem item;
        item.m_lpObject = &object;
        item.OnDeactivateUI(FALSE);
        EXPECT_EQ(c.verbs, item.verbs) << "status " << c.status;
    }
    CVerbRecordingItem empty;
    empty.OnDeactivateUI(TRUE);
    EXPECT_TRUE(empty.verbs.empty()) << "no object, nothing to hide";
}

}  // namespace
