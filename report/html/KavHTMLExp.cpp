// The file set of the HTML report: frameset, data folder, page records,
// navigation images, contents page and picture files.

#include "report/html/KavHTMLExp.h"

#include "report/html/HtmlText.h"

#include "base/io/FileHelpers.h"
#include "base/images/ImageManager.h"
#include "base/text/PathUtils.h"
#include "base/win/ProgressInterface.h"
#include "base/io/QVFile.h"
#include "base/win/ShellHelpers.h"
#include "document/model/DocProperties.h"
#include "document/model/Section.h"
#include "document/model/SectionWalk.h"
#include "document/model/TextStyle.h"
#include "report/ReportBuildData.h"

namespace {

// Written into the frameset and the contents page; the report pages take theirs from an equal
// constant in HtmlPage.cpp, so change the two together.
const wchar_t kGenerator[] = L"Tessaform Quillet";
constexpr uint32_t kHtmlFileCode = 0x48544D4C;  // 'HTML'
// Key of the text style used for the entries of the contents page; without that style they are
// written as plain text.
constexpr int32_t kContentsStyleKind = 9;
// An inch is 254 tenths of a millimetre: at 96 dots per inch a page 2100 tenths wide becomes 2100
// * 96 / 254, about 793.7 pixels.
constexpr double kInchesPerTenthMillimetre = 1.0 / 254;

std::wstring HeadText(const std::wstring& title, const std::wstring& keywords)
{
    return FormatHtml(L"<HTML>\n\t<HEAD>\n\t\t<TITLE>%ls</TITLE>\n\t\t<META http-equiv=\"Content-Type\" "
                      L"content=\"text/html; charset=utf-8\">\n\t\t<META name=\"GENERATOR\" content=\"%ls\">\n\t\t"
                      L"<META name=\"Keywords\" content=\"%ls\">\n\t</HEAD>\n",
                      EscapeHtmlAttribute(title).c_str(), kGenerator, EscapeHtmlAttribute(keywords).c_str());
}

// Page 1 carries no number: the title Plan with extension htm gives Plan.htm, Plan2.htm,
// Plan3.htm. Page files, the links between them and the frameset take their names from here, so
// they agree. The result is not escaped.
std::wstring PageFileName(const std::wstring& title, int number, const std::wstring& extension)
{
    if (number == 1)
        return title + L"." + extension;
    return FormatHtml(L"%ls%d.%ls", title.c_str(), number, extension.c_str());
}

std::wstring ReplaceSpaces(const std::wstring& name)
{
    std::wstring out;
    for (wchar_t c : name) {
        if (c == L' ')
            out += L"%20";
        else
            out += c;
    }
    return out;
}

// The link of the first page from cursor of the kind and section: its file
// name, the cursor moved past it. Empty, cursor unchanged, when none.
std::wstring FindLink(const KavPageList& pages, size_t& cursor, int32_t kind, const CKavSection* section)
{
    // The search runs forward only, so pages must lie in the order in which they are asked for.
    // Further pages of a section already found are passed over by the next search, since their
    // section differs.
    for (size_t i = cursor; i < pages.size(); ++i) {
        const KavPageExport& page = *pages[i];
        if (page.GetKind() != kind || page.GetSection() != section)
            continue;
        cursor = i + 1;
        const auto* record = dynamic_cast<const ExportHTMLData*>(page.GetGeneratorData());
        return record ? GetPathFileName(record->path, true) : std::wstring();
    }
    return {};
}

}  // namespace

// A null images selects the manager from GetImageManager. The pointer is kept but not owned, so
// the manager must live as long as this object is used.
CKavHTMLExp::CKavHTMLExp(CImageManager* images) : imageManager_(images ? images : &GetImageManager()) {}

CKavHTMLExp::~CKavHTMLExp() = default;

bool CKavHTMLExp::Export(CKavDocProperties& properties, const std::function<void(KavPageList&)>& buildPages,
                         KavPageList& pages, const std::wstring& path, CQVProgressInterface* progress)
{
    const bool withContents = properties.GetInsertContents();
    properties.SetInsertContents(false);
    buildPages(pages);
    // The pages are laid out with contents insertion off, since the HTML report has a contents
    // page of its own. The setting must be back before ExportPages, which reads it to decide on
    // that page and its frame.
    properties.SetInsertContents(withContents);
    return ExportPages(properties, pages, path, progress);
}

bool CKavHTMLExp::ExportDocument(CKavDocProperties& properties, CQVRefPtr<CKavSection> currentSection,
                                 KavPageList& pages, int32_t& startPage, const std::wstring& path,
                                 const PageBuildServices& services, CQVProgressInterface* progress)
{
    auto layout = [&](KavPageList& laidOut) {
        // The data is made inside the callback, so it is taken from properties while Export has
        // contents insertion switched off.
        const ReportBuildData data = MakeReportBuildData(properties, currentSection);
        BuildReportPages(data, false, laidOut, startPage, services);
    };
    return Export(properties, layout, pages, path, progress);
}

bool CKavHTMLExp::ExportPages(CKavDocProperties& properties, KavPageList& pages, const std::wstring& path,
                              CQVProgressInterface* progress)
{
    if (pages.empty())
        return false;
    // Pictures and their numbers belong to one run: the names kept in images_ refer to files in
    // that run's data folder.
    images_.clear();
    nextImageNumber_ = 1;
    writeError_.Clear();

    // Fixed values count only when both are positive. If no screen context can be had either, the
    // resolution already stored stays in use.
    if (fixedDpiX_ > 0 && fixedDpiY_ > 0) {
        dpiX_ = fixedDpiX_;
        dpiY_ = fixedDpiY_;
    } else if (HDC screen = GetWindowDC(nullptr)) {
        dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    pixelsPerTenthX_ = dpiX_ * kInchesPerTenthMillimetre;
    pixelsPerTenthY_ = dpiY_ * kInchesPerTenthMillimetre;
    double width = 0, height = 0;
    properties.GetPageSize(true, width, height);
    pageWidth_ = width * pixelsPerTenthX_;
    pageHeight_ = height * pixelsPerTenthY_;
    fontTable_ = &properties.GetFontTable();

    std::wstring chosenFolder;
    if (!SplitPath(path, &chosenFolder, &fileTitle_, &extension_) || fileTitle_.empty()) {
        fontTable_ = nullptr;
        return false;
    }
    const bool withContents = properties.GetInsertContents();

    // The pages, their records and the images go into the data folder first:
    // the frameset that points at them is written last, so that a failed run
    // leaves no frameset that opens onto missing files. The first file or
    // folder that cannot be written ends the run.
    folder_ = chosenFolder + fileTitle_ + L"_data";
    // A failure does not return here: the records are still set, and the writing steps below are
    // skipped because writeError_ is set. The backslash is added after the folder is made, so that
    // file names can be appended to folder_.
    if (const uint32_t code = MakeFolderIfMissing(folder_))
        Fail(folder_, code);
    folder_ += L"\\";

    const int count = static_cast<int>(pages.size());
    // The records come before the contents page and the pages, which read their links from them.
    // For three pages titled Plan, page 2 links back to Plan.htm and on to Plan3.htm; page 1 has
    // no previous name and page 3 no next one.
    for (int n = 1; n <= count; ++n) {
        auto record = std::make_unique<ExportHTMLData>();
        record->path = folder_ + PageFileName(fileTitle_, n, extension_);
        record->title = n == 1 ? fileTitle_ : FormatHtml(L"%ls%d", fileTitle_.c_str(), n);
        if (n > 1)
            record->previous = PageFileName(fileTitle_, n - 1, extension_);
        if (n < count)
            record->next = PageFileName(fileTitle_, n + 1, extension_);
        pages[static_cast<size_t>(n - 1)]->SetGeneratorData(std::move(record));
        // Together with WritePages, a full run steps the bar twice for each page, once for each of
        // the three images, once for the frameset and once for the contents page if wanted: 5
        // pages with contents take 15 steps.
        if (progress)
            progress->StepIt();
    }

    const struct {
        int id;
        const std::wstring& name;
    } navigation[] = {{kBackImageId, backImage_}, {kNextImageId, nextImage_}, {kBlankImageId, blankImage_}};
    for (const auto& image : navigation) {
        if (writeError_.Failed())
            break;
        WriteNavigationImage(image.id, image.name);
        if (progress)
            progress->StepIt();
    }

    if (withContents && !writeError_.Failed()) {
        WriteTextFile(folder_ + fileTitle_ + L"_c." + extension_, BuildContentsPage(properties, pages));
        if (progress)
            progress->StepIt();
    }
    if (!writeError_.Failed())
        WritePages(pages, progress);
    if (!writeError_.Failed()) {
        WriteTextFile(path, BuildFrameset(withContents));
        if (progress)
            progress->StepIt();
    }

    // The table belongs to properties, so the pointer is not kept beyond the run.
    fontTable_ = nullptr;
    if (writeError_.Failed())
        return false;
    if (openWithShell_)
        OpenWithShell(path, {}, SW_SHOWNORMAL);
    return true;
}

std::wstring CKavHTMLExp::BuildFrameset(bool withContents) const
{
    // Links are relative to the frameset, which lies beside the data folder, and use a forward
    // slash where folder_ ends in a backslash.
    const std::wstring base = fileTitle_ + L"_data/";
    const std::wstring report = base + PageFileName(fileTitle_, 1, extension_);
    std::wstring contentsFrame;
    if (withContents)
        contentsFrame = FormatHtml(L"\t\t<frame src=\"%ls\" name=\"Content\" scrolling=\"Auto\" title=\"Content\" "
                                   L"frameborder=\"0\">\n",
                                   EscapeHtmlAttribute(base + fileTitle_ + L"_c." + extension_).c_str());
    // With contents the window is split in two, and the contents frame must come first to get the
    // narrow column. The frame name Report is the target of the links in the contents page, so the
    // two must match. The cols text is passed as an argument, so its percent sign is not read as a
    // format.
    return HeadText(fileTitle_, fileTitle_) +
           FormatHtml(L"\t<frameset %lsbordercolor=\"#808080\" border=\"%d\">\n%ls\t\t<frame src=\"%ls\" "
                      L"name=\"Report\" scrolling=\"Auto\" title=\"Report\" frameborder=\"1\">\n\t</frameset>\n"
                      L"</HTML>",
                      withContents ? L"cols=\"20%,*\" " : L"", withContents ? 2 : 0, contentsFrame.c_str(),
                      EscapeHtmlAttribute(report).c_str());
}

std::wstring CKavHTMLExp::BuildContentsPage(const CKavDocProperties& properties, const KavPageList& pages) const
{
    const KavTextStyle* style = nullptr;
    auto found = properties.GetTextStyles().find(kContentsStyleKind);
    if (found != properties.GetTextStyles().end())
        style = found->second.get();

    std::wstring out = HeadText(fileTitle_ + L" Content", fileTitle_);
    out += L"\t<BODY leftmargin=0 topmargin=0>\n\t\t<UL><NOBR>\n";
    auto item = [&](int indent, const std::wstring& text, const std::wstring& link) {
        out.append(static_cast<size_t>(indent), L'\t');
        out += L"<LI>";
        if (!link.empty())
            out += L"<A HREF=\"" + EscapeHtmlAttribute(link) + L"\" TARGET=\"Report\">";
        out += style ? StyleFontTag(*style, fontTable_) + EscapeHtmlText(text) + FontCloseTag() : EscapeHtmlText(text);
        if (!link.empty())
            out += L"</A>";
        out += L"<BR></LI>\n";
    };
    // One cursor serves the title page, the contents page and then the sections, so the pages must
    // stand in that order for their links to be found.
    size_t cursor = 0;
    std::wstring link = FindLink(pages, cursor, kPageTitle, nullptr);
    if (!link.empty())
        item(3, L"Title-page", link);
    link = FindLink(pages, cursor, kPageContents, nullptr);
    if (!link.empty())
        item(3, L"Content", link);
    if (CQVRefPtr<CKavSection> root = properties.GetRootSection())
        AppendSectionList(out, root.Get(), 3, pages, cursor, style);
    out += L"\t\t</NOBR></UL>\n\t</BODY>\n</HTML>";
    return out;
}

void CKavHTMLExp::AppendSectionList(std::wstring& out, const CKavSection* section, int indent,
                                    const KavPageList& pages, size_t& cursor, const KavTextStyle* style) const
{
    // An item per section; the items of a section's children go into a list
    // under its item, closed when the walk leaves the section's subtree.
    auto closeLists = [&](size_t fromDepth, size_t toDepth) {
        for (size_t depth = fromDepth; depth > toDepth; --depth) {
            out.append(static_cast<size_t>(indent) + depth - 1, L'\t');
            out += L"</UL>\n";
        }
    };
    // Counts the UL tags still open. For items at depths 0, 1, 2, 1 it reaches 2 at the third
    // item, the fourth closes one list, and the call after the loop closes the last.
    size_t openLists = 0;
    for (CKavConstSectionWalk walk(section); !walk.Done(); walk.Next()) {
        const CKavSection* entry = walk.Get();
        const size_t depth = walk.Depth();
        closeLists(openLists, depth);
        openLists = depth;
        const size_t itemIndent = static_cast<size_t>(indent) + depth;
        // A section without a page of its own gets no link and leaves the cursor where it was, so
        // the next section can still be found.
        const std::wstring link = FindLink(pages, cursor, kPageSection, entry);
        out.append(itemIndent, L'\t');
        out += L"<LI>";
        if (!link.empty())
            out += L"<A HREF=\"" + EscapeHtmlAttribute(link) + L"\" TARGET=\"Report\">";
        const std::wstring text = EscapeHtmlText(entry->GetTitle());
        out += style ? StyleFontTag(*style, fontTable_) + text + FontCloseTag() : text;
        if (!link.empty())
            out += L"</A>";
        out += L"<BR></LI>\n";
        if (entry->GetChildren().empty())
            continue;
        out.append(itemIndent, L'\t');
        out += L"<UL>\n";
        openLists = depth + 1;
    }
    closeLists(openLists, 0);
}

// Puts the picture into the data folder when it is first needed in a given form and returns its
// link name; later calls find it in images_. One id can have several entries: used plain twice and
// once in grey, it makes two files.
std::wstring CKavHTMLExp::GetImageFile(const ExportImageData& object, double* width, double* height)
{
    CExpImgItem item;
    item.rotation = object.GetRotation();
    item.grayscale = object.IsGrayscale();
    const uint32_t id = object.GetImageId();
    auto [first, last] = images_.equal_range(id);
    for (auto it = first; it != last; ++it) {
        if (it->second.IsEqual(item)) {
            if (width)
                *width = it->second.width;
            if (height)
                *height = it->second.height;
            return it->second.fileName;
        }
    }

    const std::wstring source = imageManager_->GetImagePath(id);
    imageManager_->GetImageSize(id, item.width, item.height);
    const std::wstring extension = GetPathExtension(GetPathFileName(source, true));
    const std::wstring name = FormatHtml(L"%ls_image%d.%ls", fileTitle_.c_str(), nextImageNumber_, extension.c_str());
    const std::wstring target = folder_ + name;
    // A picture whose source is gone stays missing from the set, as it is
    // from the document; one that cannot be written fails the run.
    const bool sourceThere = IsExistingFile(source);
    bool encoded = false;
    // Only rotated or grey pictures are encoded anew. The others, and those whose encoding fails,
    // are copied as they are stored.
    if (item.rotation != 0 || item.grayscale) {
        ImageExportRequest request(0, 0, extension, item.rotation, item.grayscale);
        if (imageManager_->EncodeImage(id, &request) && request.GetBytes() && request.GetSize() > 0) {
            encoded = true;
            WriteBytes(target, request.GetBytes(), static_cast<size_t>(request.GetSize()));
            item.width = request.maxWidth_;
            item.height = request.maxHeight_;
        }
    }
    if (!encoded && sourceThere && !CopyFileTo(target, source))
        Fail(target, GetLastError());

    // Spaces are replaced only in the link, while the file on disk keeps them: My plan_image1.jpg
    // is linked as My%20plan_image1.jpg.
    item.fileName = ReplaceSpaces(name);
    ++nextImageNumber_;
    if (width)
        *width = item.width;
    if (height)
        *height = item.height;
    // Copied out before item is moved into the map, after which its fileName can no longer be
    // relied on.
    const std::wstring fileName = item.fileName;
    images_.emplace(id, std::move(item));
    return fileName;
}

// Recording an error stops nothing by itself; ExportPages and WritePages test writeError_ between
// their steps. This is also how a failed picture gets out of GetImageFile, which returns a name in
// either case.
void CKavHTMLExp::Fail(const std::wstring& path, uint32_t code)
{
    writeError_.Set(path, code);
}

bool CKavHTMLExp::WriteTextFile(const std::wstring& path, const std::wstring& text)
{
    CQVFile file;
    if (!file.Open(path.c_str(), kQVFileWrite)) {
        Fail(path, LastFileErrorCode());
        return false;
    }
    file.SetTypeCreator(kHtmlFileCode, kHtmlFileCode);
    file.WriteText(text);
    const bool flushed = file.Flush();
    // The code is read before Close, whose own work could replace it.
    const uint32_t code = flushed ? 0 : LastFileErrorCode();
    file.Close();
    if (!flushed)
        Fail(path, code);
    return flushed;
}

bool CKavHTMLExp::WriteBytes(const std::wstring& path, const void* bytes, size_t size)
{
    CQVFile file;
    if (!file.Open(path.c_str(), kQVFileWrite | kQVFileBinary)) {
        Fail(path, LastFileErrorCode());
        return false;
    }
    const int written = file.WriteBytes(bytes, static_cast<int>(size));
    const bool flushed = file.Flush();
    // A short write counts as a failure even when the flush succeeds.
    const bool whole = written == static_cast<int>(size) && flushed;
    const uint32_t code = whole ? 0 : LastFileErrorCode();
    file.Close();
    if (!whole)
        Fail(path, code);
    return whole;
}

bool CKavHTMLExp::WriteNavigationImage(int resourceId, const std::wstring& name)
{
    // Without a module set, the images are looked up in the running program's own file. Each step
    // yields null or 0 when the one before failed, so bytes is null for a missing or empty
    // resource. The locked memory belongs to the module and needs no release.
    HMODULE module = resourceModule_ ? resourceModule_ : GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"MARVOK");
    const DWORD size = resource ? SizeofResource(module, resource) : 0;
    HGLOBAL loaded = size ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // A program built without the images writes pages without them.
    if (!bytes)
        return true;
    return WriteBytes(folder_ + name, bytes, size);
}
