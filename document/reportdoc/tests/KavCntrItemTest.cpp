// The report document's OLE client item: its default place, when it may be
// activated, and what a change of its object does to the document.

#include "classlib/View.h"
#include "document/reportdoc/KavCntrItem.h"
#include "document/reportdoc/KavDocument.h"

#include <gtest/gtest.h>

namespace {

class CCountingView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    int updates = 0;
};

class KavCntrItemTest : public ::testing::Test {
protected:
    // The document is a fixture member, so the framework must not delete it when its last view
    // goes. TearDown removes that view, and with automatic deletion left on the member would be
    // destroyed twice.
    void SetUp() override { document_.m_bAutoDelete = FALSE; }
    // The view is declared after the document and so is destroyed first; unlinking it here keeps a
    // dead view out of the document's list. This runs also for tests that added no view.
    void TearDown() override { document_.RemoveView(&view_); }

    CKavDocument document_;
    CCountingView view_;
};

TEST_F(KavCntrItemTest, IsMadeByItsRuntimeClassAndJoinsTheDocument)
{
    CObject* made = RUNTIME_CLASS(CKavCntrItem)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(COleClientItem)));
    // Made without a document, this item has no owner, so the test deletes it.
    delete made;

    auto* item = new CKavCntrItem(&document_);   // the document owns it
    EXPECT_EQ(&document_, item->GetDocument());
    POSITION pos = document_.GetStartPosition();
    EXPECT_EQ(item, document_.GetNextClientItem(pos));
}

TEST_F(KavCntrItemTest, AnObjectOfUnknownExtentGetsTheDefaultPlace)
{
    auto* item = new CKavCntrItem(&document_);
    // The starting values differ from the expected place, so a call that left the rectangle alone
    // would fail.
    CRect place(1, 2, 3, 4);
    item->OnGetItemPosition(place);
    EXPECT_EQ(CRect(10, 10, 210, 210), place);
}

TEST_F(KavCntrItemTest, ActivatesOnlyWithAViewAndNotAsAnIcon)
{
    auto* item = new CKavCntrItem(&document_);
    EXPECT_FALSE(item->CanActivate()) << "no view to activate in";
    document_.AddView(&view_);
    EXPECT_TRUE(item->CanActivate());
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
    // Exactly one update: a second notification for the same change would fail too.
    EXPECT_EQ(1, view_.updates);
    EXPECT_FALSE(item->OnChangeItemPosition(CRect(0, 0, 5, 5))) << "never in place";
}

}  // namespace
