// Stands in for a report viewer in the tests' Wine prefix: notes the file it
// was asked to open in "<file>.opened" (UTF-8) beside it, and ends.

#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    const std::wstring path = argv[1];
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), int(path.size()), nullptr, 0, nullptr, nullptr);
    std::string text(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), int(path.size()), text.data(), size, nullptr, nullptr);
    // Written aside, then renamed: whoever waits for the note reads it whole.
    const std::wstring part = path + L".opening";
    HANDLE file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
    ::CloseHandle(file);
    return ok && ::MoveFileExW(part.c_str(), (path + L".opened").c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
