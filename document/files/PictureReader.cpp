/*
 * Replaces the picture ids found in a document file with image ids of the running program, while
 * the pictures already stand in their sections. With embedded pictures the id pairs are known at
 * construction, and a picture is settled as soon as it is read. With pictures stored as paths, a
 * picture and its entry may come in either order, so whichever comes first is kept in a map until
 * the other arrives. Finish belongs after the last entry, since only then is it certain that a
 * waiting picture has none.
 */
#include "document/files/PictureReader.h"

#include "base/io/FileHelpers.h"
#include "base/images/ImageManager.h"
#include "document/model/Picture.h"
#include "document/files/PictureSaveMode.h"
#include "document/model/Section.h"
#include "document/files/XmlPreprocessFile.h"

#include <algorithm>

namespace {

// Looks the picture up by identity and does nothing when the section's list no longer holds it.
void RemovePicture(CKavSection* section, CKavPicture* picture)
{
    auto& list = section->GetPictureList();
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.Get() == picture; });
    if (found == list.end())
        return;
    // This reference keeps the picture alive past the erase, which may drop the list's own, so
    // that Detach still has an object to work on.
    CQVRefPtr<CKavPicture> removed = *found;
    list.erase(found);
    removed->Detach();
}

// The image id is left out, because each copy gets one of its own; putting the copy into the
// section's list is the caller's part.
CQVRefPtr<CKavPicture> CopyPicture(CKavSection* section, const CKavPicture& source)
{
    CQVRefPtr<CKavPicture> copy(new CKavPicture(CQVRefPtr<CKavObject>(section)));
    copy->SetDescription(source.GetDescription());
    copy->SetUseDescription(source.GetUseDescription());
    copy->SetShow(source.GetShow());
    copy->SetGrayscale(source.GetGrayscale());
    copy->SetNewPage(source.GetNewPage());
    copy->SetAngle(source.GetAngle());
    return copy;
}

} // namespace

KavPictureReader::KavPictureReader(CImageManager& images, int32_t mode, const std::vector<KavImagePair>& pairs,
                                   const std::wstring& documentPath)
    : images_(images), mode_(mode), documentPath_(documentPath)
{
    for (const KavImagePair& pair : pairs)
        pairs_.emplace(pair.fileId, pair);
}

void KavPictureReader::OnPictureRead(CKavSection* section, CQVRefPtr<CKavPicture> picture)
{
    if (!section || !picture)
        return;
    const uint32_t fileId = static_cast<uint32_t>(picture->GetImageId());
    if (mode_ == kSavePicturesByPath || mode_ == kSavePicturesInFolder) {
        // If entry 7 came first and got id 42, the picture takes 42 now. Otherwise it waits under
        // 7, where several pictures may wait together.
        auto known = entries_.find(fileId);
        if (known != entries_.end())
            picture->SetImageId(static_cast<int32_t>(known->second));
        else
            waiting_.emplace(fileId, Waiting{CQVRefPtr<CKavSection>(section), picture});
        return;
    }
    auto [first, last] = pairs_.equal_range(fileId);
    if (first == last) {
        RemovePicture(section, picture.Get());
        return;
    }
    // A damaged entry's picture is kept, bytes and all, and named: the
    // user sees which one shows nothing, and the next save loses nothing.
    auto give = [this](CKavPicture& to, const KavImagePair& pair) {
        to.SetImageId(static_cast<int32_t>(pair.newId));
        if (pair.damaged)
            unreadable_.push_back(to.GetDescription().empty() ? L"Picture-" + std::to_wstring(pair.fileId)
                                                              : to.GetDescription());
    };
    give(*picture, first->second);
    // Pairs (3, 10), (3, 11) and (3, 12) leave the picture itself with 10, followed in the list by
    // copies with 11 and 12.
    CKavSection::PictureList copies;
    for (auto it = std::next(first); it != last; ++it) {
        copies.push_back(CopyPicture(section, *picture));
        give(*copies.back(), it->second);
    }
    if (!copies.empty()) {
        // Right after the picture they were read with.
        auto& list = section->GetPictureList();
        auto at = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.Get() == picture.Get(); });
        list.insert(at == list.end() ? at : std::next(at), copies.begin(), copies.end());
    }
}

uint32_t KavPictureReader::OnImageEntry(uint32_t fileId, const std::wstring& text)
{
    std::wstring path;
    // A path that leads out of the picture folder is missing and never registered,
    // so that no later save copies the file it names.
    const bool confined = ResolveStoredPicturePath(mode_, text, documentPath_, path);
    if ((!confined || !IsExistingFile(path)) && std::find(missing_.begin(), missing_.end(), path) == missing_.end())
        missing_.push_back(path);
    const uint32_t newId = path.empty() || !confined ? 0 : images_.AddImageFile(path);
    // An id of 0 is recorded too: pictures of this entry then count as named and keep their place
    // instead of being removed by Finish.
    entries_[fileId] = newId;
    auto [first, last] = waiting_.equal_range(fileId);
    for (auto it = first; it != last; ++it)
        it->second.picture->SetImageId(static_cast<int32_t>(newId));
    waiting_.erase(first, last);
    return newId;
}

bool KavPictureReader::FindNewId(uint32_t fileId, uint32_t& newId) const
{
    if (mode_ == kSavePicturesByPath || mode_ == kSavePicturesInFolder) {
        auto found = entries_.find(fileId);
        if (found == entries_.end())
            return false;
        newId = found->second;
        return true;
    }
    auto found = pairs_.find(fileId);
    if (found == pairs_.end())
        return false;
    newId = found->second.newId;
    return true;
}

// Clearing the map also drops its references to sections and pictures, and makes a second call do
// nothing.
void KavPictureReader::Finish()
{
    for (auto& [fileId, waiting] : waiting_)
        RemovePicture(waiting.section.Get(), waiting.picture.Get());
    waiting_.clear();
}
