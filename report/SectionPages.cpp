/*
 * Builds the section pages by walking the section tree and paginating one section at a time into
 * the shared page list. For each section the picture pages come first, then the pages for text
 * that is left over, then one page for each picture that asks for its own. Every page passes
 * through StartPage and FinishPage, which put the background and rear watermarks under the content
 * and the front watermarks over it. The order in which objects are added therefore matters, and a
 * page joins the list only once it is complete.
 */
#include "report/SectionPages.h"

#include "base/textlayout/TextObject.h"
#include "document/model/Picture.h"
#include "document/model/Section.h"
#include "document/model/SectionWalk.h"
#include "document/model/Template.h"
#include "document/model/TextNote.h"
#include "document/model/Watermark.h"

#include <memory>

namespace {

constexpr double kMillimetresToInches = 0.03937007874015748;
constexpr int32_t kUnitMillimetres = 8;

// The empty list is static so that the returned reference stays valid when the template has no
// frames of the kind. Callers can then loop over it or test it without a null check.
const std::vector<DoubleRect>& RectsOf(const CKavTemplate& pageTemplate, int32_t kind)
{
    static const std::vector<DoubleRect> kNone;
    const std::vector<DoubleRect>* rects = pageTemplate.GetRects(kind);
    return rects ? *rects : kNone;
}

// A report picture with the picture's rotation, grayscale and description.
std::unique_ptr<KavObjExport> MakePictureObject(const CKavPicture& picture, const DoubleRect& rect,
                                                const SectionPageOptions& options)
{
    auto object = std::make_unique<KavObjExport>(static_cast<uint32_t>(picture.GetImageId()), rect,
                                                 picture.GetAngle(), picture.IsGrayscale(options.grayScale));
    // The picture decides about its own grayscale and description; the report options are only
    // handed to it as the defaults. Without a used description, neither the text nor its style is
    // set.
    if (picture.IsDescriptionUsed(options.useDesc)) {
        ExportImageData* image = object->GetImageObject();
        image->SetDescription(picture.GetDescription());
        image->SetDescriptionStyle(options.descriptionStyle);
    }
    return object;
}

// A section page with its background and the watermarks behind the content.
std::unique_ptr<KavPageExport> StartPage(CQVRefPtr<CKavSection> section, const CKavTemplate& pageTemplate,
                                         SectionPageContext& context)
{
    // The title must be read before the next line moves section away.
    const std::wstring name = section->GetTitle();
    auto page = std::make_unique<KavPageExport>(kPageSection, name, std::move(section));
    AddPageBackground(page.get(), static_cast<uint32_t>(pageTemplate.GetBackgroundImageId()));
    // The count is taken while this page is not yet in the list, so it covers the earlier pages
    // only. FinishPage counts again before it appends the page, which gives both layers the same
    // page number.
    if (context.options.insertWatermark)
        AddPageWatermarks(*page, context.watermarks, 0, CountNumberedPages(context.pages));
    return page;
}

void FinishPage(std::unique_ptr<KavPageExport> page, SectionPageContext& context)
{
    if (context.options.insertWatermark)
        AddPageWatermarks(*page, context.watermarks, 1, CountNumberedPages(context.pages));
    context.pages.push_back(std::move(page));
}

void AddTextFrames(KavPageExport& page, CKavTextNote* note, const TextChunkList& chunks)
{
    for (const TextFrameChunk& chunk : chunks)
        page.AddObject(std::make_unique<KavObjExport>(note, chunk.firstChar, chunk.endChar, chunk.rect, chunk.runs));
}

void AddTitles(KavPageExport& page, const std::vector<DoubleRect>& titleFrames, const std::wstring& title,
               const SectionPageOptions& options)
{
    for (const DoubleRect& frame : titleFrames)
        page.AddObject(std::make_unique<KavObjExport>(title, frame, options.sectionTitleStyle));
}

// The pages of section alone; false when it has no template.
bool PaginateOneSection(CQVRefPtr<CKavSection> section, SectionPageContext& context,
                        const std::vector<int32_t>& outline)
{
    // Set before the template check, so a current section that gets no pages still yields the
    // number that the next added page would have. With 12 pages in the list it is 13.
    if (section.Get() == context.currentSection && context.startPage)
        *context.startPage = static_cast<int32_t>(context.pages.size()) + 1;
    const CKavPageTemplate* pageTemplate = section->GetEffectiveTemplate();
    if (!pageTemplate)
        return false;
    const SectionPageOptions& options = context.options;
    const std::vector<DoubleRect>& pictureFrames = RectsOf(*pageTemplate, kFramePicture);
    const std::vector<DoubleRect>& titleFrames = RectsOf(*pageTemplate, kFrameSectionTitle);
    const CKavSection::PictureList& pictures = section->GetPictures();

    int32_t pictPages = 0;
    if (!pictureFrames.empty()) {
        size_t shown = 0;
        // Only shown pictures count, because the loop that fills the frames skips the others.
        // Counting them all could produce picture pages with no picture.
        for (const auto& picture : pictures)
            if (picture->GetShow())
                ++shown;
        // Rounds up: 5 shown pictures in 2 frames give (5 + 2 - 1) / 2 = 3 pages, the last one
        // with an empty frame. The division needs the check for empty frames above.
        pictPages = static_cast<int32_t>((shown + pictureFrames.size() - 1) / pictureFrames.size());
    }

    CKavTextNote* note = section->GetNote();
    TextChunkPages chunkPages;
    {
        // The layout has to be ready before the manager asks the note for its breaks. A null note
        // is passed on, and the flow then gives no chunk pages.
        if (note)
            note->EnsureLayout();
        CKavTextExportManager manager(note, GetTextFlowFrames(*pageTemplate), pictPages, options.pageWidth,
                                      options.pageHeight);
        manager.FlowText(chunkPages);
    }
    // Numbered titles grow with the depth: made only for a section that shows one.
    const bool showsTitle = !titleFrames.empty() && (pictPages > 0 || !chunkPages.empty());
    const std::wstring title = showsTitle ? MakeSectionTitleText(section->GetTitle(), outline, options.insertNum)
                                          : std::wstring();
    size_t nextChunkList = 0;

    size_t nextPicture = 0;
    // Picture pages and chunk lists are paired by position: the first list goes on the first
    // picture page, and so on. When the text ends early, the remaining pages carry pictures and
    // titles alone.
    for (int32_t pageIndex = 0; pageIndex < pictPages; ++pageIndex) {
        auto page = StartPage(section, *pageTemplate, context);
        size_t frame = 0;
        // A hidden picture moves nextPicture on but leaves the frame free for the next shown one.
        // nextPicture lives outside the page loop, so each page continues where the last one
        // stopped.
        while (frame < pictureFrames.size() && nextPicture < pictures.size()) {
            const CKavPicture& picture = *pictures[nextPicture++];
            if (!picture.GetShow())
                continue;
            page->AddObject(MakePictureObject(picture, pictureFrames[frame++], options));
        }
        if (nextChunkList < chunkPages.size())
            AddTextFrames(*page, note, chunkPages[nextChunkList++]);
        AddTitles(*page, titleFrames, title, options);
        FinishPage(std::move(page), context);
    }

    // Takes the lists beyond the picture pages. Without picture frames pictPages is 0, so all the
    // text pages are made here.
    while (nextChunkList < chunkPages.size()) {
        auto page = StartPage(section, *pageTemplate, context);
        AddTextFrames(*page, note, chunkPages[nextChunkList++]);
        AddTitles(*page, titleFrames, title, options);
        FinishPage(std::move(page), context);
    }
    chunkPages.clear();

    // These pages come in addition to the frames above and do not depend on GetShow. The picture
    // gets the whole page, as {0, 0, 1, 1} are fractions of it, and no title is added.
    for (const auto& picture : pictures) {
        if (!picture->GetNewPage())
            continue;
        auto page = StartPage(section, *pageTemplate, context);
        page->AddObject(MakePictureObject(*picture, {0, 0, 1, 1}, options));
        FinishPage(std::move(page), context);
    }
    // True even if the section produced no page, since the caller skips the subtree on false.
    return true;
}

}  // namespace

std::wstring MakeSectionTitleText(const std::wstring& title, const std::vector<int32_t>& outline, bool insertNum)
{
    // The root has an empty outline, so its title stays without a number even when numbering is
    // on.
    if (!insertNum || outline.empty())
        return title;
    std::wstring text;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (i > 0)
            text += L'.';
        text += std::to_wstring(outline[i]);
    }
    return text + L' ' + title;
}

TextFlowFrames GetTextFlowFrames(const CKavTemplate& pageTemplate)
{
    TextFlowFrames frames;
    frames.textFrames = RectsOf(pageTemplate, kFrameNoteText);
    const std::vector<DoubleRect>& titles = RectsOf(pageTemplate, kFrameSectionTitle);
    // The overflow frames are placed around one title only, so the first title frame counts here,
    // although AddTitles fills them all.
    if (!titles.empty())
        frames.titleRect = titles.front();
    frames.hasPictureFrames = !RectsOf(pageTemplate, kFramePicture).empty();
    return frames;
}

void AddPageBackground(KavPageExport* page, uint32_t imageId)
{
    if (page && imageId != 0)
        page->AddObject(std::make_unique<KavObjExport>(imageId));
}

void AddPageWatermarks(KavPageExport& page, const std::vector<const CKavWatermark*>& watermarks, int layer,
                       int pageCount)
{
    for (const CKavWatermark* watermark : watermarks) {
        // Each watermark belongs to exactly one layer, so the two calls for a page together draw
        // it once.
        if (!watermark || (watermark->GetSendToFront() ? 1 : 0) != layer)
            continue;
        switch (watermark->GetType()) {
        case kWatermarkText:
            page.AddObject(std::make_unique<KavObjExport>(watermark->GetText(), watermark->GetPlacement(),
                                                          &watermark->GetStyle()));
            break;
        case kWatermarkPicture: {
            double width = watermark->GetWidth();
            double height = watermark->GetHeight();
            // Only this unit is converted; sizes in other units pass unchanged. A width of 254 mm
            // becomes 10 inches.
            if (watermark->GetUnit() == kUnitMillimetres) {
                width *= kMillimetresToInches;
                height *= kMillimetresToInches;
            }
            page.AddObject(std::make_unique<KavObjExport>(static_cast<uint32_t>(watermark->GetPictureId()), width,
                                                          height, watermark->GetPlacement()));
            break;
        }
        case kWatermarkPageNumber:
            // With 3 numbered pages before this one and a first page number of 1, the text is 4.
            page.AddObject(std::make_unique<KavObjExport>(
                std::to_wstring(pageCount + watermark->GetFirstPageNumber()), watermark->GetPlacement(),
                &watermark->GetStyle()));
            break;
        default:
            break;
        }
    }
}

void PaginateSection(CQVRefPtr<CKavSection> section, SectionPageContext& context, std::vector<int32_t> outline)
{
    const size_t prefix = outline.size();
    for (CKavSectionWalk walk(section.Get()); !walk.Done();) {
        const std::vector<int32_t> positions = walk.Outline();
        // Drops the positions of the previous section but keeps the caller's prefix. With a prefix
        // of 2 and walk positions 1 and 3, the outline becomes 2, 1, 3.
        outline.resize(prefix);
        outline.insert(outline.end(), positions.begin(), positions.end());
        // A section without a template has no pages, nor has anything below it.
        const bool paginated = PaginateOneSection(CQVRefPtr<CKavSection>(walk.Get()), context, outline);
        walk.Next(!paginated);
    }
}
