#pragma once
// One open-clipboard exchange: open, read or write text and data blocks,
// close. One object per use, on the caller's stack.

#include <windows.h>
#include <string>
#include <vector>

bool ClipboardHasFormat(UINT format);

// The text of a clipboard block up to its terminator or, without one, up to
// the block's end (an odd last byte of a wide block is dropped).
std::wstring WideTextInBlock(const void* bytes, size_t size);
std::string AnsiTextInBlock(const void* bytes, size_t size);
// The ANSI code page of a locale; 0 for a locale the system does not know.
UINT AnsiCodePageOfLocale(LCID locale);
// The ANSI code page of the locale in a CF_LOCALE block; 0 for a block too
// short to hold one or an unknown locale.
UINT AnsiCodePageOfLocaleBlock(const void* bytes, size_t size);

class ClipboardSession {
public:
    ClipboardSession() = default;
    ~ClipboardSession();  // closes a clipboard left open
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;

    bool Open(HWND owner = nullptr);
    bool Close();
    bool Empty();
    bool IsOpen() const { return open_; }

    // Bytes of the format's data; for CF_ENHMETAFILE the metafile's bits. 0 when absent.
    size_t GetDataSize(UINT format) const;
    // Copies at most size bytes of the format's data into buffer.
    bool GetData(UINT format, void* buffer, size_t size) const;
    // CF_BITMAP is a bitmap handle, not bytes: its pixels as a packed 32-bit
    // DIB (header and bottom-up rows); empty when absent or unreadable.
    std::vector<BYTE> GetBitmapAsPackedDib() const;
    // Hands the clipboard a copy of the bytes; the caller keeps its own.
    bool SetData(UINT format, const void* bytes, size_t size);

    // Never reads past the end of the block, terminator or not.
    bool GetUnicodeText(std::wstring& text) const;
    bool SetUnicodeText(const std::wstring& text);
    // CF_TEXT in the code page of CF_LOCALE when offered, else of the process;
    // charset (when asked) gets that code page's character set, -1 if it has none.
    bool GetAnsiText(std::wstring& text, int* charset = nullptr) const;
    // charset -1: the process's ANSI code page and no CF_LOCALE.
    bool SetAnsiText(const std::wstring& text, int charset = -1);

private:
    bool open_ = false;
};

// A bitmap's pixels as a packed 32-bit DIB (header and bottom-up rows);
// empty for no bitmap or one that cannot be read.
std::vector<BYTE> PackedDibOfBitmap(HBITMAP bitmap);
