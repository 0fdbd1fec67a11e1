// Adds the tests' printer to the Wine prefix: "Quillet PostScript" on Wine's
// PostScript driver, at the FILE: port, made the default printer. Jobs then
// go to the files the tests name. Run once per prefix by scripts/wine-env.sh;
// a second run finds the printer and changes nothing.

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

const wchar_t kPrinter[] = L"Quillet PostScript";
const wchar_t kDriver[] = L"Wine PostScript Driver";

int Fail(const char* what)
{
    std::fprintf(stderr, "AddTestPrinter: %s failed (error %lu)\n", what, ::GetLastError());
    return 1;
}

// Wine's spooler carries the generic PostScript description that its own
// printers fall back on; the driver is given a copy of it.
bool WriteGenericPpd(const std::wstring& path)
{
    HMODULE hSpool = ::GetModuleHandleW(L"winspool.drv");
    HRSRC hRes = hSpool ? ::FindResourceW(hSpool, MAKEINTRESOURCEW(1), L"PPDFILE") : nullptr;
    if (!hRes)
        return false;
    DWORD size = ::SizeofResource(hSpool, hRes);
    const void* data = ::LockResource(::LoadResource(hSpool, hRes));
    HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = data && ::WriteFile(hFile, data, size, &written, nullptr) && written == size;
    ::CloseHandle(hFile);
    return ok;
}

}  // namespace

int wmain()
{
    HANDLE hPrinter = nullptr;
    if (::OpenPrinterW(const_cast<LPWSTR>(kPrinter), &hPrinter, nullptr)) {
        ::ClosePrinter(hPrinter);
        return ::SetDefaultPrinterW(kPrinter) ? 0 : Fail("SetDefaultPrinter");
    }
    wchar_t system[MAX_PATH];
    ::GetSystemDirectoryW(system, MAX_PATH);
    std::wstring ppd = std::wstring(system) + L"\\spool\\drivers\\quillet-generic.ppd";
    if (!WriteGenericPpd(ppd))
        return Fail("writing the PostScript printer description");

    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(kDriver);
    driver.pDriverPath = const_cast<LPWSTR>(L"wineps.drv");
    driver.pDataFile = ppd.data();
    driver.pConfigFile = const_cast<LPWSTR>(L"wineps.drv");
    driver.pDefaultDataType = const_cast<LPWSTR>(L"RAW");
    if (!::AddPrinterDriverExW(nullptr, 3, (LPBYTE)&driver, APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY))
        return Fail("AddPrinterDriverEx");

    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(kPrinter);
    info.pPortName = const_cast<LPWSTR>(L"FILE:");
    info.pDriverName = const_cast<LPWSTR>(kDriver);
    // The spooler's own processor takes the driver's RAW output as it is.
    info.pPrintProcessor = const_cast<LPWSTR>(L"winprint");
    info.pDatatype = const_cast<LPWSTR>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    hPrinter = ::AddPrinterW(nullptr, 2, (LPBYTE)&info);
    if (!hPrinter)
        return Fail("AddPrinter");
    ::ClosePrinter(hPrinter);
    return ::SetDefaultPrinterW(kPrinter) ? 0 : Fail("SetDefaultPrinter");
}
