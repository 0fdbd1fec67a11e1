// Writes a report whose top section has the long formatted note of the
// typing bench, for typing_in_note.sh to open in the real program, and
// with RTF_PATH the same note as an RTF document, for another editor to
// open.
//
//     scripts/wine-run.sh build build/app/bench/make_note_report.exe PATH [pages [RTF_PATH]]

#include "document/commands/BaseDocument.h"
#include "document/files/XmlSerializer.h"
#include "document/model/Section.h"
#include "document/model/TextNote.h"
#include "framework/textpanel/bench/LongNote.h"

#include "base/io/QVFile.h"
#include "base/rtf/TextClipboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_note_report PATH [pages [RTF_PATH]]\n");
        return 2;
    }
    const int pages = argc > 2 ? std::max(1, _wtoi(argv[2])) : 50;
    CKavBaseDocument document;
    CKavTextNote* note = document.GetRoot()->GetNote();
    const std::wstring text = MakeLongNote(pages);
    note->SetText(text.c_str(), int(text.size()));
    FormatLongNote(*note);
    CKavXmlSerializer serializer;
    if (!serializer.SaveDocument(&document, argv[1], nullptr)) {
        std::fprintf(stderr, "cannot save %ls\n", argv[1]);
        return 1;
    }
    if (argc > 3) {
        CQVFile rtf;
        if (!rtf.Open(argv[3], kQVFileWrite | kQVFileBinary) ||
            !WriteTextAsRtf(*note, 0, note->GetLength(), rtf) || !rtf.Flush()) {
            std::fprintf(stderr, "cannot write %ls\n", argv[3]);
            return 1;
        }
    }
    std::printf("%d characters\n", note->GetLength());
    return 0;
}
