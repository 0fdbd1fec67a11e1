#pragma once
// A running application with the report template the document window
// belongs to (its frame and view), and a small outline opened in it:
// Report { Alpha { Alpha One, Alpha Two }, Beta, Gamma }. Helpers name sections by title, read the
// tree back as text and place points on tree items' labels.

#include "AppTestSupport.h"

#include "app/KavDocFrame.h"
#include "app/KavView.h"
#include "resources/QuilletResource.h"

#include "base/io/tests/FormatListFixture.h"
#include "document/tests/ModelFixtures.h"
#include "testenv/support/TempFolder.h"
#include "classlib/DocTemplate.h"
#include "classlib/tests/ForegroundTestSupport.h"
#include "document/files/XmlSerializer.h"
#include "document/model/Section.h"
#include "document/model/UndoHistory.h"
#include "reportdoc/KavDocument.h"
#include "framework/controls/TreeControl.h"

#include <string>

// The application with the program's list of file formats, BMP pictures among them.
class CDocWindowApp : public CTestKavApp {
public:
    void BuildFormatInfo() override
    {
        m_formatInfo = MakeProgramFormats().release();
        CZYFormatInfo bmp(CZYFormatInfo::kPicture, 0, 0, L"BMP", Extension("bmp", 1, 1));
        m_formatInfo->Append(&bmp);
    }
};

class DocWindowTest : public KavAppTest {
protected:
    struct Window {
        CKavDocument* doc = nullptr;
        CKavDocFrame* frame = nullptr;
        CKavView* view = nullptr;
    };

    void SetUp() override
    {
        KavAppTest::SetUp();
        m_app.reset();
        m_app = std::make_unique<CDocWindowApp>();
        ASSERT_TRUE(Start());
        m_template = new CMultiDocTemplate(IDR_KAVTYPE, RUNTIME_CLASS(CKavDocument), RUNTIME_CLASS(CKavDocFrame),
                                           RUNTIME_CLASS(CKavView));
        m_app->AddDocTemplate(m_template);
        CKavBaseDocument source;
        source.GetRoot()->SetTitle(L"Report");
        CQVRefPtr<CKavSection> alpha = AddChild(source.GetRoot(), L"Alpha");
        AddChild(alpha, L"Alpha One");
        AddChild(alpha, L"Alpha Two");
        AddChild(source.GetRoot(), L"Beta");
        AddChild(source.GetRoot(), L"Gamma");
        m_outline = m_folder.File(L"outline.kvd");
        CKavXmlSerializer serializer;
        ASSERT_TRUE(serializer.SaveDocument(&source, m_outline.c_str(), nullptr));
    }


    // The outline opened in a new window, every item expanded.
    Window Open()
    {
        Window w;
        w.doc = dynamic_cast<CKavDocument*>(m_template->OpenDocumentFile(m_outline.c_str()));
        if (!w.doc)
            return w;
        POSITION pos = w.doc->GetFirstViewPosition();
        w.view = pos ? dynamic_cast<CKavView*>(w.doc->GetNextView(pos)) : nullptr;
        w.frame = w.view ? w.view->GetDocFrame() : nullptr;
        if (w.frame)
            w.doc->GetCommander().ExpandAll(w.doc->GetRoot());
        PumpPending();
        return w;
    }

    static CQVRefPtr<CKavSection> Find(CKavDocument& doc, const std::wstring& title)
    {
        return FindSection(doc.GetRoot(), title);
    }
    // The tree's items as TitleOutline gives the model's.
    static std::wstring TreeOutline(CQVTreeControl& tree, HTREEITEM item = nullptr)
    {
        if (!item)
            item = tree.GetRootItem();
        if (!item)
            return L"";
        std::wstring text = tree.GetItemText(item).GetString();
        HTREEITEM child = tree.GetNextChildItem(item, nullptr);
        if (!child)
            return text;
        text += L" [";
        for (bool first = true; child; child = tree.GetNextChildItem(item, child), first = false)
            text += (first ? L"" : L" ") + TreeOutline(tree, child);
        return text + L"]";
    }

    static HTREEITEM Item(const Window& w, const std::wstring& title)
    {
        return w.doc->FindSectionItem(Find(*w.doc, title).Get());
    }
    static CRect Label(const Window& w, const std::wstring& title)
    {
        RECT rect{};
        w.frame->GetTree().GetItemRect(Item(w, title), &rect, true);
        return rect;
    }
    static CRect PaneRect(CWnd* pane)
    {
        CRect rect;
        pane->GetWindowRect(&rect);
        pane->GetParent()->ScreenToClient(&rect);
        return rect;
    }

    int Steps(const Window& w) { return w.doc->GetUndoHistory().GetCurrentIndex() + 1; }
    int32_t LastStepName(const Window& w)
    {
        KavUndoHistory& history = w.doc->GetUndoHistory();
        const int index = history.GetCurrentIndex();
        return index >= 0 ? history.GetGroup(index)->GetName() : 0;
    }

    CMultiDocTemplate* m_template = nullptr;  // owned by the application
    TempFolder m_folder;
    std::wstring m_outline;
};
