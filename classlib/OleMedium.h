#pragma once
// Storage-medium helpers shared by the data source and the data object.

#include <ole2.h>

// A FORMATETC for cfFormat: *lpFormatEtc when given, else the content aspect
// in the given media.
FORMATETC AfxFillFormatEtc(const FORMATETC* lpFormatEtc, CLIPFORMAT cfFormat, DWORD tymed);

// A new moveable, shareable block with the bytes of hSource (its whole
// size); null when it cannot be made.
HGLOBAL AfxCopyGlobalMemory(HGLOBAL hSource);

// Copies hSource into the receiver's block hDest. STG_E_MEDIUMFULL when the
// data is larger than the block, which is never grown.
HRESULT AfxCopyGlobalInto(HGLOBAL hSource, HGLOBAL hDest);

// A new METAFILEPICT block with a copy of the metafile; null on failure.
HGLOBAL AfxCopyMetaFilePict(HGLOBAL hSource);

// The stream's bytes from its current position to its end in a new block;
// null when the stream cannot be read.
HGLOBAL AfxGlobalFromStream(IStream* pStream);

// A medium that the receiver owns, with the data of src (which stays as it
// was). Global blocks and GDI handles are copied, streams and storages shared
// (add-ref'd, a stream rewound), a file name duplicated.
HRESULT AfxCopyStgMedium(CLIPFORMAT cfFormat, const STGMEDIUM& src, STGMEDIUM* pDest);

// Turns a medium the caller received into a global block the caller owns
// (copying when the medium is not the caller's to keep, reading a stream);
// the medium is released. Null when the medium holds no such data.
HGLOBAL AfxTakeGlobalFromMedium(STGMEDIUM& medium);
