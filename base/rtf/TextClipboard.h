#pragma once
// Rich text on the clipboard: a range goes out as RTF ("Rich Text Format"),
// Unicode text and ANSI text with its locale; pasted RTF comes back into the
// model with its character formatting. Every operation works on an open
// clipboard.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

class CQVFile;
class CQVTextData;
class ClipboardSession;
struct TextCharFormat;

// The registered "Rich Text Format" clipboard format.
UINT GetRtfClipboardFormat();

// RtfAttribute bits of a run's style and position.
uint32_t RunToRtfFlags(const TextCharFormat& run);

// The range as RTF; false when writing failed.
bool WriteTextAsRtf(CQVTextData& text, int start, int end, CQVFile& output);

// Each false when the clipboard refused the data or nothing was written.
bool CopyTextAsRtf(ClipboardSession& clipboard, CQVTextData& text, int start, int end);
bool CopyTextAsUnicode(ClipboardSession& clipboard, CQVTextData& text, int start, int end);
// In the code page of the charset of the run at start, with CF_LOCALE.
bool CopyTextAsAnsi(ClipboardSession& clipboard, CQVTextData& text, int start, int end);

struct RtfInsertResult {
    int length = 0;     // characters inserted
    bool read = false;  // the RTF was read (and [start, end) replaced)
};

// Replaces [start, end) by the RTF's text and applies its character
// formatting. Unreadable RTF, or a read-only text, changes nothing.
RtfInsertResult InsertRtf(const void* bytes, size_t size, CQVTextData& text, int start, int end);
// InsertRtf over the clipboard's "Rich Text Format" data; nothing read when there is none.
RtfInsertResult PasteRtf(ClipboardSession& clipboard, CQVTextData& text, int start, int end);

// Pasted plain text keeps line feeds alone.
void RemoveCarriageReturns(std::wstring& text);
