// A framework view printing and previewing its document under Wine with
// the test prefix's PostScript printer: the print interface's calls in their
// order, page ranges either way and declined pages counted in the printed
// file, the "Print to File" prompt, a printer that cannot be opened, a
// document without a print interface, and print preview with the
// application's bars hidden while it shows and restored after it.

#include "AppTestSupport.h"
#include "classlib/tests/WindowWaiting.h"

#include "framework/PrintPreviewView.h"
#include "framework/StatusBar.h"

#include "toolkit/commandbars/ZYSPToolBar.h"
#include "toolkit/frames/ZYSPPrintPreviewView.h"
#include "toolkit/commandbars/ZYSPToolbarButton.h"

#include "classlib/AfxRes.h"
#include "classlib/CommandLineInfo.h"
#include "classlib/DC.h"
#include "classlib/OleInit.h"
#include "classlib/tests/AppTestSupport.h"
#include "classlib/tests/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kMainBarId = 59952;
constexpr UINT kEditBarId = 59953;

using Calls = std::vector<std::string>;

// Each test runs a whole test application with two toolbars, the second hidden, and one open
// document. The tests send print commands to the view and then compare the document's recorder,
// the printed file and the application's own records of prompts and bars. SendMessage returns when
// the command is finished, so results can be checked right after it.
class ViewPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings saved by an earlier run would change the starting state, so the key is deleted
        // before the application starts and again after it ends.
        DeleteTestAppKey();
        m_app = std::make_unique<CFwTestApp>();
        m_app->m_panes = {{0, 220}, {0, 300}};
        CQVToolBarManager* bars = m_app->GetToolBarManager();
        bars->AddToolbar(IDR_TEST_BAR_MAIN, kMainBarId, IDS_TEST_BAR_MAIN, TRUE, FALSE);
        bars->AddToolbar(IDR_TEST_BAR_EDIT, kEditBarId, IDS_TEST_BAR_EDIT, FALSE, FALSE);
        m_app->m_nCmdShow = SW_SHOWNOACTIVATE;
        // Set before InitInstance, because a failed assertion there leaves SetUp at once and
        // TearDown must still end OLE.
        m_started = true;
        ASSERT_TRUE(m_app->InitInstance());
        // A fixed 800 by 600 window, shown without activating it, gives the preview the same room
        // in each test.
        WINDOWPLACEMENT placement = {sizeof(placement)};
        placement.showCmd = SW_SHOWNOACTIVATE;
        placement.rcNormalPosition = CRect(30, 30, 830, 630);
        ::SetWindowPlacement(m_app->m_pMainWnd->m_hWnd, &placement);
        // The user hid the second bar.
        bars->ShowBar(bars->FindBar(kEditBarId), m_app->MainFrame(), FALSE);
        PumpPending();
        OpenDocument();
        m_folder = TempFolderPath(L"framework-print-");
    }
    void TearDown() override
    {
        if (m_app) {
            // The application is closed and deleted before OLE is ended, since its windows and
            // documents may still use OLE while they go.
            CloseTestApplication(*m_app);
            m_app.reset();
        }
        DeleteTestAppKey();
        if (m_started)
            AfxOleTerm();
        // This flag is static and outlives the fixture. One test clears it, so it is set again
        // here for the next.
        CFwPreviewDoc::s_bWithPrintIFace = true;
    }

    // Makes a new document, not one read from a file, and points m_doc and m_view at it. A test
    // that changes how documents are made calls it again, and the helpers then work on the newer
    // document.
    void OpenDocument()
    {
        m_doc = dynamic_cast<CFwPreviewDoc*>(m_app->m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(nullptr, m_doc);
        POSITION pos = m_doc->GetFirstViewPosition();
        m_view = DYNAMIC_DOWNCAST(CFwPreviewView, m_doc->GetNextView(pos));
        ASSERT_NE(nullptr, m_view);
        PumpPending();
    }

    // Prints directly to path, with the range and print-to-file as the print
    // dialog would have chosen them.
    void PrintToFile(const std::wstring& path, UINT nFrom, UINT nTo)
    {
        // The view keeps this hook after the function has returned, so it captures the range by
        // value.
        m_view->m_afterPrepare = [=](CPrintInfo* pInfo) {
            pInfo->m_pPD->m_pd.Flags |= PD_PRINTTOFILE;
            pInfo->m_pPD->m_pd.nFromPage = static_cast<WORD>(nFrom);
            // The dialog structure holds pages as WORD, so 0xFFFF is the largest page a caller can
            // pass.
            pInfo->m_pPD->m_pd.nToPage = static_cast<WORD>(nTo);
        };
        ::DeleteFileW(path.c_str());
        // The answerer must exist before the command is sent: the prompt opens inside SendMessage,
        // which does not return until it has been answered.
        PrintToFileAnswer answer(path);
        m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(1, answer.m_answered);
    }

    CFwRecordingPrintIFace& Recorder() { return *m_doc->Recorder(); }
    CZYSPToolBar* Bar(UINT id) { return m_app->GetToolBarManager()->FindBar(id); }
    // Null when the frame shows no preview, or one of another class, so the tests also use it to
    // check that the preview has gone.
    CQVPrintPreviewView* Preview()
    {
        return DYNAMIC_DOWNCAST(CQVPrintPreviewView, m_app->MainFrame()->GetActivePreview());
    }
    // Gives 0 when no printer DC can be made.
    int PrinterDpiY()
    {
        CDC dc;
        return m_app->CreatePrinterDC(dc) ? dc.GetDeviceCaps(LOGPIXELSY) : 0;
    }

    std::unique_ptr<CFwTestApp> m_app;
    CFwPreviewDoc* m_doc = nullptr;    // the document manager's
    CFwPreviewView* m_view = nullptr;  // the frame's
    std::wstring m_folder;
    bool m_started = false;
};

// ---- The print loop ----

TEST_F(ViewPrintingTest, CallsArriveInTheOrderOfTheLoopAndEachPageIsDrawnAtThePrintersResolution)
{
    const std::wstring path = m_folder + L"\\order.prn";
    PrintToFile(path, 1, 2);

    const Calls page1 = {"PrepareDC 1", "PrepareDC 1", "UpdateScale 1", "PreparePrintPage 1", "PrintPage 1",
                         "EndPrintPage"};
    Calls expected = {"BeginPrinting", "PrepareDevice"};
    for (const std::string& call : page1)
        expected.push_back(call);
    // Copies each call because it rewrites the last character: "PrintPage 1" becomes "PrintPage
    // 2", while "EndPrintPage" has no number and stays as it is. This works only for one-digit
    // page numbers.
    for (std::string call : page1) {
        if (call.back() == '1')
            call.back() = '2';
        expected.push_back(call);
    }
    expected.push_back("EndPrinting");
    EXPECT_EQ(expected, Recorder().m_calls);
    EXPECT_FALSE(Recorder().m_bDCAtBegin) << "the range is set before the printer is chosen";
    EXPECT_GT(Recorder().m_devicePage.cx, 0);
    EXPECT_EQ(PrinterDpiY(), m_view->m_nLastDpi);
    EXPECT_FALSE(m_view->m_bLastPreview);

    const std::string ps = ReadWholeFile(path);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins with the PostScript header.
    EXPECT_EQ(0u, ps.rfind("%!PS-Adobe", 0));
    // The colon matters: a "%%Pages:" line does not contain "%%Page:" and is not counted.
    EXPECT_EQ(2, CountOf(ps, "%%Page:"));
    EXPECT_NE(std::string::npos, ps.find("%%EOF"));
    ::DeleteFileW(path.c_str());
}

TEST_F(ViewPrintingTest, RangesRunEitherWayAndDeclinedPagesAreEmittedBlank)
{
    struct Case {
        const char* name;
        UINT nFrom, nTo;
        std::set<UINT> declined;
        std::vector<UINT> drawn;
        int nPagesInFile;
    };
    // The document has three pages, so 2 to 9 stops after page 3 and gives two. A declined page is
    // missing from the drawn list but still takes a sheet: 1 to 3 without page 2 draws two pages
    // and emits three.
    const Case cases[] = {
        {"forwards", 1, 3, {}, {1, 2, 3}, 3},
        {"backwards", 3, 1, {}, {3, 2, 1}, 3},
        {"second declined", 1, 3, {2}, {1, 3}, 3},
        {"backwards, last declined", 3, 1, {1}, {3, 2}, 3},
        {"beyond the document", 2, 9, {}, {2, 3}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder adds to its list, so calls from the previous row would be counted again.
        Recorder().m_calls.clear();
        Recorder().m_declined = c.declined;
        const std::wstring path = m_folder + L"\\range.prn";
        PrintToFile(path, c.nFrom, c.nTo);
        EXPECT_EQ(c.drawn, Recorder().PrintedPages());
        EXPECT_EQ(c.nPagesInFile, CountOf(ReadWholeFile(path), "%%Page:"));
        // A declined page must still have been asked about, otherwise a page the loop skipped
        // would look the same.
        for (UINT page : c.declined) {
            const std::string asked = "UpdateScale " + std::to_string(page);
            EXPECT_NE(Recorder().m_calls.end(), std::find(Recorder().m_calls.begin(), Recorder().m_calls.end(), asked));
        }
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(ViewPrintingTest, CancellingPrintToFilePrintsNothingAndWritesNoFile)
{
    // The name is relative, so the file would appear in the current directory. Any old one is
    // deleted first, so that finding none afterwards means something.
    const std::wstring defaultOutput = L"Output.prn";
    ::DeleteFileW(defaultOutput.c_str());
    m_view->m_afterPrepare = [](CPrintInfo* pInfo) { pInfo->m_pPD->m_pd.Flags |= PD_PRINTTOFILE; };
    PrintToFileAnswer escape(L"");
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(1, escape.m_answered);
    EXPECT_EQ(Calls{"BeginPrinting"}, Recorder().m_calls) << "no device prepared, nothing drawn, nothing ended";
    EXPECT_FALSE(FileExists(defaultOutput));
    // The early way out must also take down the status dialog and leave the main window enabled.
    EXPECT_EQ(nullptr, FindPrintStatusDialog());
    EXPECT_TRUE(m_app->m_pMainWnd->IsWindowEnabled());
}

TEST_F(ViewPrintingTest, DirectPrintingToAPrinterThatCannotBeOpenedSaysSoAndPrintsNothing)
{
    // Names a printer the way a print-to command line does. The object lives on the stack, so the
    // application's pointer to it is cleared again before the test ends.
    CCommandLineInfo info;
    info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
    info.m_strPrinterName = L"No Such Printer";
    info.m_strDriverName = L"winspool";
    m_app->m_pCmdInfo = &info;
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    m_app->m_pCmdInfo = nullptr;
    EXPECT_EQ(std::vector<CString>{L"Could not start print job."}, m_app->m_prompts);
    // The printer fails before the print interface is used at all: not even BeginPrinting is
    // recorded.
    EXPECT_TRUE(Recorder().m_calls.empty());
}

TEST_F(ViewPrintingTest, DocumentWithoutAPrintInterfacePrintsItsViewAsOnePage)
{
    // The flag must be cleared before the document is made, so the one from SetUp will not do and
    // a second is opened.
    CFwPreviewDoc::s_bWithPrintIFace = false;
    OpenDocument();
    ASSERT_EQ(nullptr, m_doc->GetPrintIFace());
    const std::wstring path = m_folder + L"\\plain.prn";
    // Asks for the widest range a WORD can hold, yet a single page comes out.
    PrintToFile(path, 1, 0xFFFF);
    EXPECT_EQ(std::vector<UINT>{1}, m_view->m_unrecorded);
    EXPECT_EQ(1, CountOf(ReadWholeFile(path), "%%Page:"));
    ::DeleteFileW(path.c_str());

    // Its preview opens at page 1 and closes without asking anything of it.
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    CQVPrintPreviewView* preview = Preview();
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(1u, preview->GetCurrentPage());
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(nullptr, Preview());
    EXPECT_TRUE(m_app->m_prompts.empty());
}

// ---- Print preview ----

TEST_F(ViewPrintingTest, PreviewOpensAtTheStartPageWithTheBarsHiddenAndClosingRestoresThem)
{
    ASSERT_NE(nullptr, Bar(kMainBarId));
    ASSERT_NE(nullptr, Bar(kEditBarId));
    ASSERT_TRUE(Bar(kMainBarId)->IsVisible());
    ASSERT_FALSE(Bar(kEditBarId)->IsVisible());
    CQVStatusBar* status = m_app->GetStatusBar();
    ASSERT_NE(nullptr, status);
    // Puts texts in the panes so that the empty pane checked below shows they were cleared.
    m_app->SetStatusTexts(L"first", L"second", static_cast<LPCWSTR>(nullptr));
    // Page 2 differs from the usual first page, so the preview can have it only from the print
    // interface.
    Recorder().m_nStartPage = 2;

    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(m_app->m_prompts.empty());
    CQVPrintPreviewView* preview = Preview();
    ASSERT_NE(nullptr, preview) << "the framework's preview view shows";
    // Closing destroys the preview's window, so the handle is kept to ask about it afterwards.
    HWND hPreview = preview->m_hWnd;
    EXPECT_EQ(2u, preview->GetCurrentPage());
    EXPECT_FALSE(Bar(kMainBarId)->IsVisible());
    EXPECT_FALSE(Bar(kEditBarId)->IsVisible());
    EXPECT_EQ(std::vector<BOOL>{FALSE}, m_app->m_appBarsShown);
    // The preview's own toolbar shows text labels, its pages button "&One Page".
    CZYSPPrintPreviewToolBar* previewBar = preview->GetToolBar();
    ASSERT_NE(nullptr, previewBar) << "the toolkit's preview toolbar is in the program";
    EXPECT_TRUE(previewBar->IsTextLabels());
    const int pagesIndex = previewBar->CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_GE(pagesIndex, 0);
    EXPECT_EQ(std::wstring(L"&One Page"), std::wstring(previewBar->GetButton(pagesIndex)->m_strText));

    // The texts from before are gone; the stretch pane then shows the preview's page.
    EXPECT_EQ(std::wstring(), std::wstring(status->GetPaneText(0)));
    EXPECT_EQ(std::wstring(L"Page 2"), std::wstring(status->GetPaneText(1)));

    // The page is drawn through the print interface, in preview, at the
    // printer's resolution, and shows at its place on the paper.
    ASSERT_TRUE(PumpUntil([&] { return !Recorder().PrintedPages().empty(); }));
    preview->UpdateWindow();
    EXPECT_EQ(2u, Recorder().PrintedPages().back()) << "the last paint shows the start page";
    EXPECT_TRUE(m_view->m_bLastPreview);
    EXPECT_EQ(PrinterDpiY(), m_view->m_nLastDpi);
    const CRect paper = preview->GetPageRect(0);
    ASSERT_GT(paper.Width(), 40);
    {
        CClientDC dc(preview);
        // Takes a point as fractions of the paper: on paper 400 pixels wide, 0.3 lies 120 pixels
        // from its left edge. The checks thus hold at any preview size.
        auto at = [&](double fx, double fy) {
            return ::GetPixel(dc.m_hDC, paper.left + int(paper.Width() * fx), paper.top + int(paper.Height() * fy));
        };
        // The black points at 0.3 and the white one at 0.2 put the drawing's left edge between
        // them; black at 0.375 and white at 0.6 do the same for its bottom edge.
        EXPECT_EQ(RGB(0, 0, 0), at(0.5, 0.375));
        EXPECT_EQ(RGB(0, 0, 0), at(0.3, 0.3));
        EXPECT_EQ(RGB(255, 255, 255), at(0.2, 0.375));
        EXPECT_EQ(RGB(255, 255, 255), at(0.5, 0.6));
    }

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(::IsWindow(hPreview));
    EXPECT_TRUE(Bar(kMainBarId)->IsVisible()) << "visible before, visible after";
    EXPECT_FALSE(Bar(kEditBarId)->IsVisible()) << "hidden before, hidden after";
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), m_app->m_appBarsShown);
    EXPECT_EQ(1, m_app->m_previewEnds);
    EXPECT_EQ("EndPrinting", Recorder().m_calls.back());
}

TEST_F(ViewPrintingTest, PreviewTheViewDeclinesLeavesTheBarsAsTheyWere)
{
    m_view->m_bRefusePrinting = true;
    m_view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(nullptr, Preview());
    EXPECT_TRUE(Bar(kMainBarId)->IsVisible());
    EXPECT_FALSE(Bar(kEditBarId)->IsVisible());
    // The bars are hidden before the view is asked and shown again once it declines, so both calls
    // are recorded although no preview opened.
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), m_app->m_appBarsShown);
    EXPECT_TRUE(m_app->m_prompts.empty());
}

}  // namespace
