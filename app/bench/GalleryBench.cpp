// Adds a folder of 2,000 generated pictures to the image gallery of the
// running application and prints the milliseconds it took to list the
// folder, to paint the first screen (its thumbnails asked of the pool, none
// decoded while painting), to have every thumbnail of that screen painted,
// and to paint that screen again from the thumbnail cache.
//
//     scripts/wine-run.sh build build/app/bench/gallery_bench.exe [pictures] [seconds]
//
// With seconds, the gallery stays on screen that long afterwards, to be
// looked at.

#include "app/KavApplication.h"
#include "app/KavMainFrame.h"
#include "app/PictCollectBar.h"

#include "testenv/support/TestFiles.h"
#include "testenv/support/TestPictures.h"

#include "classlib/WinApp.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int pictureCount = 2000;
int holdSeconds = 0;

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now;
}

std::wstring MakePictureFolder()
{
    wchar_t temp[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"quillet-gallery-bench-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < pictureCount; ++i) {
        const auto colour = [i](int x, int y) {
            return Rgb{uint8_t(i * 7 + x), uint8_t(i * 13 + y), uint8_t(i * 29)};
        };
        wchar_t name[32];
        swprintf(name, 32, L"\\picture%04d.bmp", i);
        WriteFileBytes(folder + name, MakeBmp(160, 120, colour));
    }
    return folder;
}

void RemoveFolder(const std::wstring& folder)
{
    for (int i = 0; i < pictureCount; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"\\picture%04d.bmp", i);
        ::DeleteFileW((folder + name).c_str());
    }
    ::RemoveDirectoryW(folder.c_str());
}

class CGalleryBenchApp : public CKavApplication {
public:
    BOOL InitInstance() override
    {
        m_nCmdShow = SW_SHOWNOACTIVATE;
        if (!CKavApplication::InitInstance())
            return FALSE;
        RunBench();
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
            m_pMainWnd->DestroyWindow();
        return FALSE;
    }

protected:
    int RunStartupDialog(bool& dontShowAgain) override
    {
        dontShowAgain = false;
        return kChoiceNone;
    }

private:
    void RunBench()
    {
        CPictCollectBar* bar = GetImageGalleryBar();
        if (!bar) {
            std::printf("no gallery bar\n");
            return;
        }
        const std::wstring folder = MakePictureFolder();

        // Listed while the bar is hidden: the files found and the items made.
        const LARGE_INTEGER start = Now();
        bool warned = false;
        bar->AddFolder(folder.c_str(), warned, true, true, false);
        const LARGE_INTEGER listed = Now();

        bar->ShowBar();
        bar->GetParentFrame()->RecalcLayout();
        CPictCollectView& view = bar->GetView();
        CRect client;
        view.GetClientRect(&client);
        const LARGE_INTEGER before = Now();
        view.Redraw(true);
        const LARGE_INTEGER painted = Now();
        // The thumbnails come from the pool; each cell is painted again as its own arrives.
        for (;;) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            if (!view.IsLoadingThumbnails() && !::GetUpdateRect(view.m_hWnd, nullptr, FALSE))
                break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        const LARGE_INTEGER filled = Now();
        view.Redraw(true);
        const LARGE_INTEGER repainted = Now();

        const int columns = view.GetLayout().nColumns;
        const int visible = columns * ((client.Height() + view.GetCellHeight() - 1) / view.GetCellHeight());
        std::printf("pictures %d, listed %d in %.1f ms\n", pictureCount, view.GetItemCount(),
                    Milliseconds(start, listed));
        std::printf("first screen (%dx%d pixels, up to %d cells): painted in %.1f ms, every thumbnail in %.1f ms, "
                    "again from the cache: %.1f ms\n",
                    client.Width(), client.Height(), visible, Milliseconds(before, painted),
                    Milliseconds(before, filled), Milliseconds(filled, repainted));
        const ULONGLONG until = ::GetTickCount64() + ULONGLONG(holdSeconds) * 1000;
        while (::GetTickCount64() < until) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        bar->CloseAllFolders();
        RemoveFolder(folder);
    }
};

CGalleryBenchApp theApp;

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1)
        pictureCount = std::max(1, _wtoi(argv[1]));
    if (argc > 2)
        holdSeconds = std::max(0, _wtoi(argv[2]));
    return AfxWinMain(::GetModuleHandleW(nullptr), nullptr, ::GetCommandLineW(), SW_SHOWNOACTIVATE);
}
