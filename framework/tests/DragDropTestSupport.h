#pragma once
// Shared pieces of the drag and drop tests: a pane window that records the
// operations it gets, data sources with the blocks a drag brings, and bytes
// placed right before an inaccessible page so that a read past them faults.

#include "framework/DragDropPane.h"

#include "classlib/tests/OleTestSupport.h"
#include "classlib/tests/WindowTestSupport.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

// The record's bytes as a string.
inline std::string RecordBytes(const CQVDragInfo& info)
{
    std::string bytes(CQVDragInfo::kSize, '\0');
    info.Write(reinterpret_cast<BYTE*>(bytes.data()));
    return bytes;
}

inline std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += text[i] < 0x80 ? char(text[i]) : '?';
    return out;
}

inline std::string WideBytes(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

inline std::string DropFilesHeader(DWORD offset, bool bWide)
{
    DROPFILES header{};
    header.pFiles = offset;
    header.fWide = bWide;
    return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

// A CF_HDROP block: the header, then the given list bytes (names with
// their terminators and the closing empty entry, as the caller lays them)
// at the list offset.
inline std::string DropFilesBlock(const std::string& list, bool bWide = true, DWORD offset = sizeof(DROPFILES))
{
    std::string bytes = DropFilesHeader(offset, bWide);
    bytes.resize(std::max<size_t>(bytes.size(), offset), '\0');
    return bytes + list;
}

// A block of wide names each with its terminator, and the closing entry.
inline std::string WideFileList(const std::vector<std::wstring>& names)
{
    std::wstring list;
    for (const auto& name : names)
        list += name + L'\0';
    list += L'\0';
    return WideBytes(list);
}

// Bytes that end right before a page nothing may touch.
class CGuardedBytes {
public:
    explicit CGuardedBytes(const std::string& bytes)
    {
        SYSTEM_INFO info;
        ::GetSystemInfo(&info);
        const size_t page = info.dwPageSize;
        const size_t pages = (bytes.size() + page - 1) / page + 1;
        m_pBase = static_cast<BYTE*>(::VirtualAlloc(nullptr, pages * page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        ::VirtualProtect(m_pBase + (pages - 1) * page, page, PAGE_NOACCESS, &old);
        m_pBytes = m_pBase + (pages - 1) * page - bytes.size();
        std::memcpy(m_pBytes, bytes.data(), bytes.size());
        m_nSize = bytes.size();
    }
    ~CGuardedBytes() { ::VirtualFree(m_pBase, 0, MEM_RELEASE); }
    CGuardedBytes(const CGuardedBytes&) = delete;
    CGuardedBytes& operator=(const CGuardedBytes&) = delete;

    const BYTE* Bytes() const { return m_pBytes; }
    size_t Size() const { return m_nSize; }

private:
    BYTE* m_pBase = nullptr;    // owned: the pages
    BYTE* m_pBytes = nullptr;
    size_t m_nSize = 0;
};

// What a test pane heard, one line per operation.
class CRecordingPane : public CWnd, public CQVDragDropPane {
public:
    BOOL m_bAccept = TRUE;                      // DataEntered's answer
    DROPEFFECT m_imageAnswer = DROPEFFECT_COPY; // ImageEntered's and ImageOver's
    DROPEFFECT m_textAnswer = DROPEFFECT_COPY;  // TextEntered's and TextOver's
    std::vector<std::string> m_calls;
    std::string m_lastPayload;
    CString m_lastText;
    CStringArray m_lastNames;
    CQVDragInfo m_lastInfo;

    BOOL Open(int x = 60, int y = 60)
    {
        return CreateEx(0, TestWndClass(), L"drop pane", WS_POPUP | WS_VISIBLE, x, y, 240, 160, nullptr, nullptr);
    }
    IDropTarget* DropTarget() { return static_cast<IDropTarget*>(m_dropTarget.GetInterface(&IID_IDropTarget)); }

    BOOL DataEntered(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD) override
    {
        Record("DataEntered", point, pInfo, pPayload);
        return m_bAccept;
    }
    void DataOver(const CQVDragInfo* pInfo, CPoint point) override { Record("DataOver", point, pInfo, nullptr); }
    void DragLeft() override { m_calls.push_back("DragLeft"); }
    void DataDropped(CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload, DWORD) override
    {
        Record("DataDropped", point, pInfo, pPayload);
    }
    BOOL FilesEntered(CPoint, const CStringArray& names) override { return RecordNames("FilesEntered", names); }
    void FilesOver(const CStringArray& names, CPoint) override { RecordNames("FilesOver", names); }
    BOOL FilesDropped(CPoint, const CStringArray& names) override { return RecordNames("FilesDropped", names); }
    BOOL TextDropped(CPoint, const CString& text) override
    {
        m_lastText = text;
        m_calls.push_back("TextDropped " + Narrow(text));
        return TRUE;
    }
    BOOL ImageDropped(COleDataObject*, CLIPFORMAT cf, CPoint) override
    {
        m_calls.push_back("ImageDropped " + std::to_string(cf));
        return TRUE;
    }
    DROPEFFECT ImageEntered(COleDataObject*, CLIPFORMAT cf, CPoint) override
    {
        m_calls.push_back("ImageEntered " + std::to_string(cf));
        return m_imageAnswer;
    }
    DROPEFFECT ImageOver(COleDataObject*, CLIPFORMAT cf, CPoint) override
    {
        m_calls.push_back("ImageOver " + std::to_string(cf));
        return m_imageAnswer;
    }
    DROPEFFECT TextEntered(COleDataObject*, CLIPFORMAT cf, CPoint) override
    {
        m_calls.push_back("TextEntered " + std::to_string(cf));
        return m_textAnswer;
    }
    DROPEFFECT TextOver(COleDataObject*, CLIPFORMAT cf, CPoint) override
    {
        m_calls.push_back("TextOver " + std::to_string(cf));
        return m_textAnswer;
    }

private:
    void Record(const char* name, CPoint point, const CQVDragInfo* pInfo, const CQVDragPayload* pPayload)
    {
        std::string line = name;
        line += " " + std::to_string(point.x) + "," + std::to_string(point.y);
        if (pInfo) {
            m_lastInfo = *pInfo;
            line += " kind " + std::to_string(pInfo->m_nKind);
        }
        if (pPayload) {
            m_lastPayload.assign(reinterpret_cast<const char*>(pPayload->pBytes), pPayload->nSize);
            line += " payload " + std::to_string(pPayload->nSize);
        }
        m_calls.push_back(line);
    }
    BOOL RecordNames(const char* name, const CStringArray& names)
    {
        std::string line = name;
        m_lastNames.RemoveAll();
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            line += " [" + Narrow(names[i]) + "]";
            m_lastNames.Add(names[i]);
        }
        m_calls.push_back(line);
        return TRUE;
    }
};

// A drop delegate that keeps the texts dropped on it.
class CTextDropRecorder : public CQVDragDropPane {
public:
    std::vector<std::wstring> texts;
    BOOL TextDropped(CPoint, const CString& text) override
    {
        texts.emplace_back(text.GetString());
        return TRUE;
    }
};

