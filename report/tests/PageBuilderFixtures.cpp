#include "PageBuilderFixtures.h"

#include <cstdio>

DocumentStyles::DocumentStyles()
{
    for (int kind = kFirstTextStyleKind; kind <= kLastTextStyleKind; ++kind)
        styles[kind].size = static_cast<uint16_t>(10 + kind);
}

void DocumentStyles::UseIn(ReportBuildData& data)
{
    data.options.useTextStyles = true;
    data.textStyle = [this](int32_t kind) -> KavTextStyle* {
        return kind >= kFirstTextStyleKind && kind <= kLastTextStyleKind ? &styles[kind] : nullptr;
    };
}

namespace {

std::wstring RectText(const DoubleRect& rect)
{
    wchar_t buffer[128];
    swprintf(buffer, 128, L"[%g %g %g %g]", rect.left, rect.top, rect.right, rect.bottom);
    return buffer;
}

std::wstring StyleText(const KavTextStyle* style, const DocumentStyles* styles)
{
    if (!style)
        return L"none";
    if (styles) {
        for (int kind = kFirstTextStyleKind; kind <= kLastTextStyleKind; ++kind)
            if (style == &styles->styles[kind])
                return L"style " + std::to_wstring(kind);
    }
    return L"foreign";
}

std::wstring ObjectText(const KavObjExport& object, const DocumentStyles* styles)
{
    const ExportObjectData* data = object.GetData();
    switch (data->GetKind()) {
    case kExportImage:
        return L"image " + std::to_wstring(object.GetImageObject()->GetImageId());
    case kExportReportPicture: {
        const ExportImageData* image = object.GetImageObject();
        return L"picture " + std::to_wstring(image->GetImageId()) + L" " + RectText(data->GetRect()) + L" rotation " +
               std::to_wstring(image->GetRotation()) + (image->IsGrayscale() ? L" gray" : L"") + L" \"" +
               image->GetDescription() + L"\" " + StyleText(image->GetDescriptionStyle(), styles);
    }
    case kExportSimpleText: {
        const auto* text = static_cast<const ExportSimpleTextData*>(data);
        return L"text \"" + text->GetText() + L"\" " + RectText(text->GetRect()) + L" " +
               StyleText(text->GetStyle(), styles);
    }
    case kExportWatermarkText: {
        const auto* text = static_cast<const ExportWatermarkTextData*>(data);
        return L"watermark \"" + text->GetText() + L"\" at " + std::to_wstring(text->GetOption());
    }
    case kExportWatermarkPicture:
        return L"watermark picture " + std::to_wstring(object.GetImageObject()->GetImageId());
    case kExportTextFrame:
        return L"note " + RectText(data->GetRect());
    default:
        return L"kind " + std::to_wstring(data->GetKind());
    }
}

}  // namespace

std::wstring DumpPages(const KavPageList& pages, const DocumentStyles* styles)
{
    std::wstring dump;
    for (const auto& page : pages) {
        dump += L"page " + std::to_wstring(page->GetKind()) + L" \"" + page->GetName() + L"\"\n";
        for (const auto& object : page->GetObjects())
            dump += L"  " + ObjectText(*object, styles) + L"\n";
    }
    return dump;
}
