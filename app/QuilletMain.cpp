// The program's entry point: the application object is made by the global
// initialisers, then the class library starts it and runs its message loop.
#include "app/KavApplication.h"

#include "classlib/WinApp.h"

namespace {

CKavApplication theApp;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int showCommand)
{
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
