/*
 * Keeps page and title-page templates in two owning lists and finds them by file name, position or
 * address. Adding, name lookup and indexing share helper templates, so both lists follow the same
 * rules. Callers receive borrowed pointers, which dangle once RemoveAll has run.
 */
#include "document/model/TemplateManager.h"

#include <algorithm>

namespace {

// Before the first template whose title is greater, so equal titles keep their order.
template <class T>
void InsertByTitle(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> added)
{
    // Keeps null out of the lists, so the searches can dereference each entry without a test.
    if (!added)
        return;
    const std::wstring title = added->GetTitle();
    // Adding a second B to A, B, C stops at C and inserts at index 2. A title changed later does
    // not move its template.
    auto place = std::find_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<T>& t) { return t->GetTitle() > title; });
    list.insert(place, std::move(added));
}

template <class T>
T* FindByFileName(const std::vector<std::unique_ptr<T>>& list, const std::wstring& fileName)
{
    // With equal file names, the template earlier in the list wins.
    for (const auto& t : list) {
        if (t->GetFileName() == fileName)
            return t.get();
    }
    return nullptr;
}

template <class T>
T* ElementAt(const std::vector<std::unique_ptr<T>>& list, int index)
{
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

}  // namespace

CKavTemplateManager& CKavTemplateManager::Instance()
{
    static CKavTemplateManager manager;
    return manager;
}

void CKavTemplateManager::AddPageTemplate(std::unique_ptr<CKavPageTemplate> added)
{
    InsertByTitle(pageTemplates_, std::move(added));
}

void CKavTemplateManager::AddTitlePageTemplate(std::unique_ptr<CKavTitlePageTemplate> added)
{
    InsertByTitle(titlePageTemplates_, std::move(added));
}

CKavPageTemplate* CKavTemplateManager::FindPageTemplate(const std::wstring& fileName) const
{
    return FindByFileName(pageTemplates_, fileName);
}

CKavTitlePageTemplate* CKavTemplateManager::FindTitlePageTemplate(const std::wstring& fileName) const
{
    return FindByFileName(titlePageTemplates_, fileName);
}

int CKavTemplateManager::IndexOfPageTemplate(const CKavTemplate* found) const
{
    // Compares addresses, not names, so null or a template from the other list gives -1.
    for (size_t i = 0; i < pageTemplates_.size(); ++i) {
        if (pageTemplates_[i].get() == found)
            return static_cast<int>(i);
    }
    return -1;
}

CKavPageTemplate* CKavTemplateManager::GetPageTemplate(int index) const
{
    return ElementAt(pageTemplates_, index);
}

CKavTitlePageTemplate* CKavTemplateManager::GetTitlePageTemplate(int index) const
{
    return ElementAt(titlePageTemplates_, index);
}

void CKavTemplateManager::RemoveAll()
{
    pageTemplates_.clear();
    titlePageTemplates_.clear();
}

void CKavTemplateManager::RefreshPanes() const
{
    // Calling an empty std::function would throw, hence the test.
    if (panesRefresher_)
        panesRefresher_();
}
