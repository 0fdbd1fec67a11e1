#pragma once
// The order and sizes of the bands of every toolkit rebar in a frame, kept in
// the registry under path + "ZYSRebar-<control id>": "RBI" holds one band
// record per band and "IDs" the control id of each band's child (int32).
//
// A band record keeps the 80-byte layout of the 32-bit platform's
// REBARBANDINFO whatever the pointer size, little-endian, field by field.

#include "classlib/String.h"
#include "classlib/Wnd.h"

#include <commctrl.h>

#include <array>
#include <cstdint>

class CZYSPReBar;

// What a band record stores and applies: style, child size, size, id, ideal
// size and header size.
constexpr UINT kZYSPRebarStoredMask =
    RBBIM_STYLE | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | RBBIM_IDEALSIZE | RBBIM_HEADERSIZE;
// What is read from a band to store it: the above and its child.
constexpr UINT kZYSPRebarReadMask = kZYSPRebarStoredMask | RBBIM_CHILD;

struct ZYSPRebarBandRecord {
    static constexpr size_t kSize = 80;
    using Bytes = std::array<uint8_t, kSize>;

    // The stored fields, in their order; pointers and handles as 32 bits.
    uint32_t cbSize = kSize;
    uint32_t fMask = 0;
    uint32_t fStyle = 0;
    uint32_t clrFore = 0;
    uint32_t clrBack = 0;
    uint32_t lpText = 0;
    uint32_t cch = 0;
    int32_t iImage = 0;
    uint32_t hwndChild = 0;
    uint32_t cxMinChild = 0;
    uint32_t cyMinChild = 0;
    uint32_t cx = 0;
    uint32_t hbmBack = 0;
    uint32_t wID = 0;
    uint32_t cyChild = 0;
    uint32_t cyMaxChild = 0;
    uint32_t cyIntegral = 0;
    uint32_t cxIdeal = 0;
    uint32_t lParam = 0;
    uint32_t cxHeader = 0;

    // A band as read with kZYSPRebarReadMask: without its child, and a
    // fixed-size band's minimum width 4 pixels larger.
    static ZYSPRebarBandRecord FromBand(const REBARBANDINFOW& band);
    // The band information to apply: only the stored fields, so that
    // nothing read from the registry becomes a pointer or a handle.
    REBARBANDINFOW ToBand() const;

    Bytes Write() const;
    static ZYSPRebarBandRecord Read(const uint8_t* bytes);
};

// Each walks the frame's child windows at every level and stops at the first
// rebar whose key cannot be created (saving) or opened (loading): FALSE then.
// A rebar whose stored bands do not match its bands keeps its layout.
BOOL SaveRebarsState(LPCTSTR profilePath, CWnd* frame);
BOOL LoadRebarsState(LPCTSTR profilePath, CWnd* frame);
