#pragma once
// Rich texts with a font table of their own for the clipboard tests, built
// from a list of runs.

#include "base/graphics/FontFaces.h"
#include "base/richtext/IndexDecoder.h"
#include "base/richtext/TextData.h"

#include <memory>
#include <string>
#include <vector>

class NoteText : public CQVTextData {
public:
    CQVIndexDecoder fonts;
    bool hasFonts = true;
    CQVIndexDecoder* GetFontTable() override { return hasFonts ? &fonts : nullptr; }
};

struct RunSample {
    int length;
    const wchar_t* face;
    int size;
    uint8_t style;
    uint8_t position;
    QVColor color;
    uint8_t charset;
};

// The faces the samples use count as installed, so the font table keeps them.
inline void ListSampleFaces()
{
    for (const wchar_t* face : {L"Arial", L"Times New Roman", L"Courier New", L"SimSun"})
        SystemFontList::Instance().AddFamily(face, kFontTrueType, 0);
}

inline void BuildText(NoteText& text, const std::wstring& chars, const std::vector<RunSample>& runs)
{
    ListSampleFaces();
    text.SetText(chars.c_str(), int(chars.size()));
    for (const RunSample& sample : runs) {
        auto run = std::make_unique<TextCharFormat>();
        run->length = sample.length;
        run->SetFontByName(sample.face, text.GetFontTable());
        run->size = uint16_t(sample.size);
        run->style = sample.style;
        run->position = sample.position;
        run->color = sample.color;
        run->charset = sample.charset;
        text.AppendCharRun(std::move(run));
    }
}
