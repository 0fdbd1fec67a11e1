#pragma once
// The registered clipboard formats that carry the payloads, and the moves
// of a payload between its blob and an open clipboard.

#include <windows.h>

class ClipboardSession;
class CQVSerialData;

inline constexpr wchar_t kSectionsFormatName[] = L"Quillet Objects";
inline constexpr wchar_t kPicturesFormatName[] = L"Quillet Pictures";
inline constexpr wchar_t kPictureFilesFormatName[] = L"Quillet Picture Files";
// What a drag from the document's own panes carries its blob under.
inline constexpr wchar_t kDragObjectFormatName[] = L"QVQuillet Application Object";

// Each is registered once, on first use; 0 when registration failed.
UINT GetSectionsClipboardFormat();
UINT GetPicturesClipboardFormat();
UINT GetPictureFilesClipboardFormat();
UINT GetDragObjectClipboardFormat();

// Stores payload into a blob and sets it as format on the open clipboard
// (which takes its own copy); false when the payload gave no blob or the
// clipboard refused it.
bool PutPayloadOnClipboard(ClipboardSession& clipboard, UINT format, CQVSerialData& payload);
// Loads payload from the format's data on the open clipboard; false when
// the format is absent or its blob is damaged, and payload is then unchanged.
bool GetPayloadFromClipboard(const ClipboardSession& clipboard, UINT format, CQVSerialData& payload);
