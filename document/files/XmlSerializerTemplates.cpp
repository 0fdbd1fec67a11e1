// Writing template files and the template content that documents carry in
// their references.

#include "document/files/XmlSerializer.h"

#include "base/images/ImageManager.h"
#include "base/io/QVFile.h"
#include "document/xml/Base64.h"
#include "document/xml/KavXmlWriter.h"
#include "document/model/Template.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Writes a template's pictures and frame rectangles, either as a file of its own or inside an
// element that the caller has opened. WriteTemplateFile opens the output, writes the root element
// around WriteTemplateBody and commits; the body method needs only a ready writer_, so document
// references share it. The titlePage flag selects the element names and nothing else. Pictures
// travel as their file bytes, not as ids.
constexpr int32_t kLastFrameKind = 10;

// Appends the file to bytes in pieces of up to 65536: a file of 70000 bytes arrives as 65536 and
// then 4464. On false, bytes may hold the part read before the error.
bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error, so ferror tells them apart; it
    // must be asked before fclose ends the stream.
    bool good = !ferror(file);
    fclose(file);
    return good;
}

std::wstring ExtensionOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.rfind(L'.');
    // A dot before the last slash belongs to a folder: "C:\v1.2\logo" has no extension, while
    // "C:\v1.2\logo.png" gives "png", without the dot.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

} // namespace

bool CKavXmlSerializer::WriteTemplateFile(CKavTemplate* source, const wchar_t* path)
{
    // A null source is refused before the output is opened, so nothing is created for it.
    if (!source || !OpenForWrite(path))
        return false;
    bool titlePage = dynamic_cast<CKavTitlePageTemplate*>(source) != nullptr;
    const char* root = titlePage ? "TitleTemplate" : "LeafTemplate";
    writer_->WriteDeclaration();
    writer_->StartTag(root);
    if (!source->GetTitle().empty())
        writer_->AttributeText("Title", source->GetTitle());
    writer_->CloseStartTag();
    WriteTemplateBody(source, titlePage);
    writer_->EndTag(root);
    return CloseOutput(true);
}

void CKavXmlSerializer::WriteTemplateBody(CKavTemplate* source, bool titlePage)
{
    // An image id of 0 means that the template has no such picture, and its element is left out.
    if (source->GetPreviewImageId() != 0)
        WriteTemplateImage(titlePage ? "TitlePreview" : "LeafPreview", source->GetPreviewImageId());
    if (source->GetBackgroundImageId() != 0)
        WriteTemplateImage(titlePage ? "TitleBgImage" : "LeafBgImage", source->GetBackgroundImageId());
    WriteTemplateRects(source, titlePage);
}

void CKavXmlSerializer::WriteTemplateImage(const char* element, int32_t imageId)
{
    // The image travels as its file, base64 on one line.
    std::wstring path = Images().GetImagePath(static_cast<uint32_t>(imageId));
    std::vector<unsigned char> bytes;
    // Tested before the start tag, so a picture whose file is missing, unreadable or empty leaves
    // no element behind, and the save goes on without it.
    if (path.empty() || !ReadWholeFile(path, bytes) || bytes.empty())
        return;
    writer_->StartTag(element);
    writer_->AttributeText("FileFormat", ExtensionOf(path));
    writer_->CloseStartTag();
    // The extra char, zero like the rest of the new vector, ends the text for RawText, which gets
    // a pointer without a length. Base64 has no characters that XML needs escaped.
    std::vector<char> text(CBase64::EncodedLength(static_cast<int>(bytes.size())) + 1);
    CBase64::Encode(bytes.data(), static_cast<int>(bytes.size()), text.data());
    writer_->RawText(text.data());
    writer_->EndTag(element);
}

void CKavXmlSerializer::WriteTemplateRects(CKavTemplate* source, bool titlePage)
{
    const char* array = titlePage ? "TitleRectArray" : "LeafRectArray";
    const char* item = titlePage ? "TitleRectArrayItem" : "LeafRectArrayItem";
    // Kinds 0 to 10 are asked for, the last included. A null list writes nothing, but an existing
    // empty list still writes its array element with the kind.
    for (int32_t kind = 0; kind <= kLastFrameKind; ++kind) {
        const std::vector<DoubleRect>* rects = source->GetRects(kind);
        if (!rects)
            continue;
        writer_->StartTag(array);
        writer_->Attribute("Type", kind);
        writer_->CloseStartTag();
        for (const DoubleRect& rect : *rects) {
            writer_->StartTag(item);
            writer_->AttributeRectCoordinate("Left", rect.left);
            writer_->AttributeRectCoordinate("Right", rect.right);
            writer_->AttributeRectCoordinate("Top", rect.top);
            writer_->AttributeRectCoordinate("Bottom", rect.bottom);
            writer_->CloseStartTag();
            writer_->EndTag(item);
        }
        writer_->EndTag(array);
    }
}
