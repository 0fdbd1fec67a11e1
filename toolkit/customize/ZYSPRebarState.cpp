/*
 * Saves and restores the band layout of the toolkit rebars below a frame, with one registry key
 * per rebar. Saving turns each band into a fixed 80-byte record and stores beside it the control
 * id of the band's child. Loading uses those ids to put the bands back in order, then applies the
 * record at the same index. Records and ids are parallel arrays, so both sides must keep them in
 * step.
 */
#include "toolkit/customize/ZYSPRebarState.h"

#include "toolkit/controls/ZYSPReBar.h"
#include "toolkit/docking/ZYSPRegistry.h"

#include <memory>
#include <vector>

namespace {

constexpr int kFixedSizeExtraWidth = 4;

// Writes the low byte first and moves out past the four bytes: 0x104 becomes 04 01 00 00.
void Put32(uint8_t*& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<uint8_t>(value >> (8 * i));
}

// The reverse of Put32. It advances in by four, so repeated calls read consecutive values; the
// caller must make sure the bytes are there.
uint32_t Get32(const uint8_t*& in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(*in++) << (8 * i);
    return value;
}

// No separator is added, so the path must bring its own. Control id 100 with a null path gives
// "ZYSRebar-100". Rebars with the same control id would share a key.
CString RebarKey(LPCTSTR profilePath, const CZYSPReBar& rebar)
{
    CString key;
    key.Format(L"%sZYSRebar-%ld", profilePath ? profilePath : L"", static_cast<long>(rebar.GetDlgCtrlID()));
    return key;
}

// The rebars among the frame's descendants, in the order the platform walks
// them.
std::vector<CZYSPReBar*> FindRebars(CWnd* frame)
{
    std::vector<CZYSPReBar*> rebars;
    if (!frame || !frame->m_hWnd)
        return rebars;
    ::EnumChildWindows(
        frame->m_hWnd,
        [](HWND window, LPARAM found) -> BOOL {
            // FromHandlePermanent finds only windows that already have a lasting CWnd object and
            // creates no temporary ones; other windows give null and are passed over.
            if (auto* rebar = DYNAMIC_DOWNCAST(CZYSPReBar, CWnd::FromHandlePermanent(window)))
                reinterpret_cast<std::vector<CZYSPReBar*>*>(found)->push_back(rebar);
            // TRUE keeps the enumeration going; EnumChildWindows itself descends into children of
            // children.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&rebars));
    return rebars;
}

BOOL SaveRebar(LPCTSTR profilePath, CZYSPReBar& rebar)
{
    CZYSPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(RebarKey(profilePath, rebar)))
        return FALSE;
    const int count = rebar.GetBandCount();
    // A rebar without bands counts as saved: its key exists, but no values are written.
    if (count <= 0)
        return TRUE;
    std::vector<uint8_t> records;
    std::vector<uint8_t> ids;
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW band = {};
        band.fMask = kZYSPRebarReadMask;
        rebar.GetBandInfo(i, band);
        const ZYSPRebarBandRecord::Bytes bytes = ZYSPRebarBandRecord::FromBand(band).Write();
        records.insert(records.end(), bytes.begin(), bytes.end());
        uint8_t id[4];
        uint8_t* at = id;
        // The child's control id identifies the band in later runs, as a window handle would not.
        // A band without a child is stored as 0.
        Put32(at, static_cast<uint32_t>(band.hwndChild ? ::GetDlgCtrlID(band.hwndChild) : 0));
        ids.insert(ids.end(), id, id + 4);
    }
    registry.Write(L"RBI", records.data(), static_cast<UINT>(records.size()));
    registry.Write(L"IDs", ids.data(), static_cast<UINT>(ids.size()));
    return TRUE;
}

// Owns the buffer that a registry read hands back and frees it with delete[], including on
// LoadRebar's early returns.
struct OwnedBytes {
    std::unique_ptr<BYTE[]> data;
    UINT size = 0;

    bool ReadFrom(CZYSPRegistry& registry, LPCTSTR name)
    {
        BYTE* read = nullptr;
        const BOOL ok = registry.Read(name, read, size);
        data.reset(read);
        return ok && data;
    }
};

// Fails only when the key cannot be opened. Missing or mismatched values return TRUE and leave the
// bands alone, so that LoadRebarsState carries on with the next rebar.
BOOL LoadRebar(LPCTSTR profilePath, CZYSPReBar& rebar)
{
    CZYSPRegistry registry(FALSE, TRUE);
    if (!registry.Open(RebarKey(profilePath, rebar)))
        return FALSE;
    OwnedBytes records;
    OwnedBytes ids;
    if (!records.ReadFrom(registry, L"RBI") || !ids.ReadFrom(registry, L"IDs"))
        return TRUE;
    // Records that do not fit the ids one for one would be read past their
    // end or out of step: the rebar keeps its layout.
    const int count = rebar.GetBandCount();
    // For three bands this demands 12 bytes of ids and 240 bytes of records.
    if (ids.size % 4 != 0 || static_cast<int>(ids.size / 4) != count ||
        records.size != ids.size / 4 * ZYSPRebarBandRecord::kSize)
        return TRUE;

    const uint8_t* id = ids.data.get();
    for (int position = 0; position < count; ++position) {
        const int storedId = static_cast<int32_t>(Get32(id));
        // Positions before this one are already settled, so the search starts here. With stored
        // ids 10, 20 and bands now 20, 10, position 0 finds 10 at band 1 and moves it to the
        // front, which leaves 20 in place for position 1. Bands sharing an id are each used once,
        // and an id that no band has is skipped.
        for (int band = position; band < count; ++band) {
            if (rebar.GetBandChildId(band) != storedId)
                continue;
            if (band != position)
                rebar.MoveBand(band, position);
            REBARBANDINFOW info =
                ZYSPRebarBandRecord::Read(records.data.get() + position * ZYSPRebarBandRecord::kSize).ToBand();
            // After the move the band sits at position, so that index is used and not band.
            rebar.SetBandInfo(position, info);
            break;
        }
    }
    return TRUE;
}

}  // namespace

ZYSPRebarBandRecord ZYSPRebarBandRecord::FromBand(const REBARBANDINFOW& band)
{
    ZYSPRebarBandRecord record;
    // A window handle means nothing in a later run, so the child bit is dropped and hwndChild
    // stays 0.
    record.fMask = band.fMask & ~static_cast<UINT>(RBBIM_CHILD);
    record.fStyle = band.fStyle;
    record.cxMinChild = band.cxMinChild;
    // A fixed-size band with a minimum width of 100 is therefore recorded as 104.
    if (band.fStyle & RBBS_FIXEDSIZE)
        record.cxMinChild += kFixedSizeExtraWidth;
    record.cyMinChild = band.cyMinChild;
    record.cx = band.cx;
    record.wID = band.wID;
    record.cyChild = band.cyChild;
    record.cyMaxChild = band.cyMaxChild;
    record.cyIntegral = band.cyIntegral;
    record.cxIdeal = band.cxIdeal;
    record.cxHeader = band.cxHeader;
    return record;
}

REBARBANDINFOW ZYSPRebarBandRecord::ToBand() const
{
    REBARBANDINFOW band = {};
    // The size of the structure in this build, not the stored cbSize, which is 80 whatever the
    // pointer size.
    band.cbSize = sizeof band;
    // Masked again because the value may come from the registry: bits for text, image, colour or
    // child are removed, and those members stay zero.
    band.fMask = fMask & kZYSPRebarStoredMask;
    band.fStyle = fStyle;
    band.cxMinChild = cxMinChild;
    band.cyMinChild = cyMinChild;
    band.cx = cx;
    band.wID = wID;
    band.cyChild = cyChild;
    band.cyMaxChild = cyMaxChild;
    band.cyIntegral = cyIntegral;
    band.cxIdeal = cxIdeal;
    band.cxHeader = cxHeader;
    return band;
}

ZYSPRebarBandRecord::Bytes ZYSPRebarBandRecord::Write() const
{
    Bytes bytes = {};
    uint8_t* out = bytes.data();
    // Twenty fields of four bytes fill the 80 bytes exactly. Read lists the same fields in the
    // same order, so the two lists must change together, and a change would make stored layouts
    // unreadable.
    for (uint32_t field : {cbSize, fMask, fStyle, clrFore, clrBack, lpText, cch, static_cast<uint32_t>(iImage),
                           hwndChild, cxMinChild, cyMinChild, cx, hbmBack, wID, cyChild, cyMaxChild, cyIntegral,
                           cxIdeal, lParam, cxHeader})
        Put32(out, field);
    return bytes;
}

// Needs kSize readable bytes and checks nothing itself; LoadRebar compares the sizes beforehand.
ZYSPRebarBandRecord ZYSPRebarBandRecord::Read(const uint8_t* bytes)
{
    ZYSPRebarBandRecord record;
    const uint8_t* in = bytes;
    for (uint32_t* field : {&record.cbSize, &record.fMask, &record.fStyle, &record.clrFore, &record.clrBack,
                            &record.lpText, &record.cch, reinterpret_cast<uint32_t*>(&record.iImage),
                            &record.hwndChild, &record.cxMinChild, &record.cyMinChild, &record.cx, &record.hbmBack,
                            &record.wID, &record.cyChild, &record.cyMaxChild, &record.cyIntegral, &record.cxIdeal,
                            &record.lParam, &record.cxHeader})
        *field = Get32(in);
    return record;
}

BOOL SaveRebarsState(LPCTSTR profilePath, CWnd* frame)
{
    for (CZYSPReBar* rebar : FindRebars(frame)) {
        if (!SaveRebar(profilePath, *rebar))
            return FALSE;
    }
    return TRUE;
}

// Rebars restored before a failure keep their new layout. A frame without rebars, or a null frame,
// gives TRUE.
BOOL LoadRebarsState(LPCTSTR profilePath, CWnd* frame)
{
    for (CZYSPReBar* rebar : FindRebars(frame)) {
        if (!LoadRebar(profilePath, *rebar))
            return FALSE;
    }
    return TRUE;
}
