// Buttons as clipboard and drag payloads: the button's runtime class and its
// archive record in global memory, under a format private to this process.

#include "ZYSPToolbarButton.h"

#include "toolkit/docking/ZYSPNames.h"

#include "classlib/Archive.h"
#include "classlib/Exceptions.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/SharedFile.h"

#include <memory>
#include <vector>

namespace {

constexpr UINT kArchiveBufferSize = 4096;
constexpr UINT kPayloadGrowBytes = 4096;
// Far beyond any button's record, even a combo box with a long list: a
// bigger payload is refused before anything is read.
constexpr ULONGLONG kMaxPayloadBytes = 1024 * 1024;

// What follows the record may only be the zero padding that a global block
// can carry; anything else means the payload is not one button.
bool OnlyPaddingLeft(CFile& file)
{
    std::vector<BYTE> rest(static_cast<size_t>(file.GetLength() - file.GetPosition()));
    if (rest.empty())
        return true;
    if (file.Read(rest.data(), static_cast<UINT>(rest.size())) != rest.size())
        return false;
    for (BYTE b : rest) {
        if (b != 0)
            return false;
    }
    return true;
}

} // namespace

CLIPFORMAT CZYSPToolbarButton::GetClipboardFormat()
{
    static CLIPFORMAT format = 0;
    if (format == 0) {
        zyspButtonClipboardFormat.Format(L"ZYSToolbarButton%lx", static_cast<unsigned long>(GetCurrentProcessId()));
        format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(zyspButtonClipboardFormat));
    }
    return format;
}

BOOL CZYSPToolbarButton::PutOnDataSource(COleDataSource* source)
{
    if (!CanBeStored())
        return TRUE;
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, kPayloadGrowBytes);
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        ar.WriteClass(GetRuntimeClass());
        Serialize(ar);
        ar.Close();
        HGLOBAL payload = file.Detach();
        if (!payload)
            return FALSE;
        source->CacheGlobalData(GetClipboardFormat(), payload);
        return TRUE;
    } catch (COleException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
    return FALSE;
}

CZYSPToolbarButton* CZYSPToolbarButton::CreateFromDataObject(COleDataObject* dataObject)
{
    // Only global memory: a file medium would let another process name any
    // file for this one to read.
    FORMATETC format = {GetClipboardFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    std::unique_ptr<CFile> file(dataObject->GetFileData(format.cfFormat, &format));
    if (!file || file->GetLength() > kMaxPayloadBytes)
        return nullptr;
    CZYSPToolbarButton* button = nullptr;
    try {
        CArchive ar(file.get(), CArchive::load | CArchive::bOwnedObjects, kArchiveBufferSize);
        // Any process can offer this format: only a toolbar button's class
        // is created.
        CRuntimeClass* buttonClass = ar.ReadClass(RUNTIME_CLASS(CZYSPToolbarButton));
        button = static_cast<CZYSPToolbarButton*>(buttonClass->CreateObject());
        if (!button)
            return nullptr;
        button->Serialize(ar);
        ar.Close();
        if (OnlyPaddingLeft(*file))
            return button;
    } catch (COleException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    } catch (CNotSupportedException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (CFileException* e) {
        e->Delete();
    }
    delete button;
    return nullptr;
}
