/*
 * Reads and writes the Windows clipboard as raw blocks, Unicode text, ANSI text and bitmaps. A
 * caller opens a session, reads or empties and sets data, then closes it, and the destructor
 * closes one left open. Handles read from the clipboard stay its property, so the code copies out
 * of them and never frees them. ANSI text travels with a CF_LOCALE block: writing looks up a
 * locale for the code page, and reading turns that locale back into the code page.
 */
#include "base/win/ClipboardSession.h"

#include "base/text/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace {

// A locked global block that is unlocked when it goes.
class LockedBlock {
public:
    explicit LockedBlock(HANDLE block) : block_(block), bytes_(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        if (bytes_)
            GlobalUnlock(block_);
    }
    // A copy would unlock the same block a second time.
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const void* Bytes() const { return bytes_; }
    // GlobalSize can exceed the size asked for at allocation, so the text readers look for a
    // terminator and do not trust the size as the text's length.
    size_t Size() const { return bytes_ ? GlobalSize(block_) : 0; }

private:
    HANDLE block_;  // not owned
    void* bytes_;
};

// The first installed locale whose ANSI code page is the one sought.
struct LocaleSearch {
    UINT codePage;
    LCID found;
};
thread_local LocaleSearch* g_localeSearch = nullptr;  // EnumSystemLocalesW passes no context

BOOL CALLBACK CheckLocale(LPWSTR name)
{
    // The system passes the locale as hexadecimal digits, so "00000409" becomes 0x409.
    const LCID locale = LCID(wcstoul(name, nullptr, 16));
    if (AnsiCodePageOfLocale(locale) != g_localeSearch->codePage)
        return TRUE;
    g_localeSearch->found = locale;
    return FALSE;
}

LCID FindLocaleOfCodePage(UINT codePage)
{
    LocaleSearch search = {codePage, 0};
    // The callback runs on this thread before EnumSystemLocalesW returns, so a pointer to the
    // local search is valid for just that long. With no match found stays 0.
    g_localeSearch = &search;
    EnumSystemLocalesW(CheckLocale, LCID_INSTALLED);
    g_localeSearch = nullptr;
    return search.found;
}

}  // namespace

UINT AnsiCodePageOfLocale(LCID locale)
{
    wchar_t digits[8] = {};
    if (!GetLocaleInfoW(locale, LOCALE_IDEFAULTANSICODEPAGE, digits, 8))
        return 0;
    return UINT(wcstoul(digits, nullptr, 10));
}

UINT AnsiCodePageOfLocaleBlock(const void* bytes, size_t size)
{
    if (!bytes || size < sizeof(LCID))
        return 0;
    LCID locale;
    // Copied out because a bare byte pointer need not be aligned for an LCID.
    std::memcpy(&locale, bytes, sizeof locale);
    return AnsiCodePageOfLocale(locale);
}

std::wstring WideTextInBlock(const void* bytes, size_t size)
{
    const wchar_t* chars = static_cast<const wchar_t*>(bytes);
    // Null bytes give a capacity of 0 and so an empty string.
    const size_t capacity = bytes ? size / sizeof(wchar_t) : 0;
    return std::wstring(chars, std::find(chars, chars + capacity, L'\0') - chars);
}

std::string AnsiTextInBlock(const void* bytes, size_t size)
{
    const char* chars = static_cast<const char*>(bytes);
    if (!chars)
        size = 0;
    return std::string(chars, std::find(chars, chars + size, '\0') - chars);
}

bool ClipboardHasFormat(UINT format)
{
    return IsClipboardFormatAvailable(format) != FALSE;
}

ClipboardSession::~ClipboardSession()
{
    if (open_)
        Close();
}

bool ClipboardSession::Open(HWND owner)
{
    if (!OpenClipboard(owner))
        return false;
    open_ = true;
    return true;
}

bool ClipboardSession::Close()
{
    // A failed close leaves open_ set, so the destructor tries again.
    if (!CloseClipboard())
        return false;
    open_ = false;
    return true;
}

bool ClipboardSession::Empty()
{
    // Emptying also makes the window given to Open the clipboard's owner, so this comes after Open
    // and before the first SetData.
    return EmptyClipboard() != FALSE;
}

size_t ClipboardSession::GetDataSize(UINT format) const
{
    HANDLE data = GetClipboardData(format);
    if (!data)
        return 0;
    // A metafile handle is not a global memory block, so GlobalSize cannot measure it.
    if (format == CF_ENHMETAFILE)
        return GetEnhMetaFileBits(static_cast<HENHMETAFILE>(data), 0, nullptr);
    return GlobalSize(data);
}

bool ClipboardSession::GetData(UINT format, void* buffer, size_t size) const
{
    if (!buffer)
        return false;
    HANDLE data = GetClipboardData(format);
    if (!data)
        return false;
    if (format == CF_ENHMETAFILE) {
        HENHMETAFILE metafile = static_cast<HENHMETAFILE>(data);
        const UINT needed = GetEnhMetaFileBits(metafile, 0, nullptr);
        if (needed == 0 || size < needed)
            return false;  // the bits come only whole
        return GetEnhMetaFileBits(metafile, needed, static_cast<BYTE*>(buffer)) == needed;
    }
    LockedBlock block(data);
    if (!block.Bytes())
        return false;
    // A smaller buffer gets the first bytes and the call still succeeds. With a larger one the
    // rest stays untouched: a 10-byte block fills 10 of 64 bytes, and GetDataSize tells how many
    // count.
    std::memcpy(buffer, block.Bytes(), std::min(block.Size(), size));
    return true;
}

bool ClipboardSession::SetData(UINT format, const void* bytes, size_t size)
{
    // SetClipboardData requires a movable block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size);
    if (!block)
        return false;
    if (void* target = GlobalLock(block)) {
        if (size)
            std::memcpy(target, bytes, size);
        GlobalUnlock(block);
    } else {
        GlobalFree(block);
        return false;
    }
    // On success the system owns the block, and it must no longer be freed or written here.
    if (!SetClipboardData(format, block)) {
        GlobalFree(block);  // still ours when refused
        return false;
    }
    return true;
}

bool ClipboardSession::GetUnicodeText(std::wstring& text) const
{
    LockedBlock block(GetClipboardData(CF_UNICODETEXT));
    if (!block.Bytes())
        return false;
    std::wstring read = WideTextInBlock(block.Bytes(), block.Size());
    // Empty text counts as a failure here and leaves the caller's string alone, whereas
    // GetAnsiText clears the string and succeeds.
    if (read.empty())
        return false;
    text = std::move(read);
    return true;
}

bool ClipboardSession::SetUnicodeText(const std::wstring& text)
{
    // The size includes the terminator: 5 characters make 12 bytes.
    return SetData(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

bool ClipboardSession::GetAnsiText(std::wstring& text, int* charset) const
{
    UINT codePage = GetACP();
    if (ClipboardHasFormat(CF_LOCALE)) {
        LockedBlock localeBlock(GetClipboardData(CF_LOCALE));
        // A locale without an ANSI code page gives 0, and the process's code page stays in use.
        if (const UINT localeCodePage = AnsiCodePageOfLocaleBlock(localeBlock.Bytes(), localeBlock.Size()))
            codePage = localeCodePage;
    }
    // Set before the text is read, so the caller gets it even when the call fails.
    if (charset)
        *charset = CodePageToCharset(int(codePage));

    LockedBlock block(GetClipboardData(CF_TEXT));
    if (!block.Bytes())
        return false;
    const std::string bytes = AnsiTextInBlock(block.Bytes(), block.Size());
    // MultiByteToWideChar rejects a length of 0, so empty text is handled apart.
    if (bytes.empty()) {
        text.clear();
        return true;
    }
    // The first call only counts. The length is passed without the terminator, so none ends up in
    // the string.
    const int count = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    if (count <= 0)
        return false;
    std::wstring read(count, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), read.data(), count);
    text = std::move(read);
    return true;
}

bool ClipboardSession::SetAnsiText(const std::wstring& text, int charset)
{
    UINT codePage = GetACP();
    if (charset >= 0) {
        const int charsetCodePage = CharsetToCodePage(charset);
        // A charset without a code page falls back to the process's code page and writes no
        // CF_LOCALE.
        if (charsetCodePage > 0) {
            codePage = UINT(charsetCodePage);
            if (const LCID locale = FindLocaleOfCodePage(codePage))
                SetData(CF_LOCALE, &locale, sizeof locale);
        }
    }
    std::string bytes;
    if (!text.empty()) {
        const int size = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
        if (size <= 0)
            return false;
        bytes.resize(size);
        WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    }
    return SetData(CF_TEXT, bytes.c_str(), bytes.size() + 1);
}

std::vector<BYTE> ClipboardSession::GetBitmapAsPackedDib() const
{
    // GetClipboardData needs an open clipboard. A closed session passes a null bitmap on, which
    // gives an empty result.
    return PackedDibOfBitmap(static_cast<HBITMAP>(open_ ? ::GetClipboardData(CF_BITMAP) : nullptr));
}

// GetDIBits requires that the bitmap is not selected into a device context during the call.
std::vector<BYTE> PackedDibOfBitmap(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return {};
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // At 4 bytes per pixel the rows need no padding. A 3 by 2 bitmap takes 24 bytes, 64 with the
    // 40-byte header. The casts keep the product from being computed in 32-bit int.
    const size_t pixels = size_t(info.bmWidth) * size_t(info.bmHeight) * 4;
    std::vector<BYTE> dib(sizeof header + pixels);
    std::memcpy(dib.data(), &header, sizeof header);
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, bitmap, 0, UINT(info.bmHeight), dib.data() + sizeof header,
                                 reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // A partly read bitmap is dropped whole.
    if (rows != info.bmHeight)
        return {};
    return dib;
}
