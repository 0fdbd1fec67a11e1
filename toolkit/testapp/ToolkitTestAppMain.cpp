// The toolkit test application as a program: a main frame with one document.

#include "TestApp.h"

namespace {

class CTkTestProgram : public CTkTestApp {
public:
    BOOL InitInstance() override
    {
        if (!CreateMainWindow())
            return FALSE;
        m_pMainWnd->ShowWindow(m_nCmdShow);
        m_pMainWnd->UpdateWindow();
        return NewDocument() != nullptr;
    }
};

CTkTestProgram theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand)
{
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
