#pragma once
// The installed templates of the process, in two lists sorted by title
// (code-unit order, equal titles in the order they were added). Sections
// and documents find their templates by exact file name.

#include "document/model/Template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKavTemplateManager {
public:
    CKavTemplateManager() = default;
    virtual ~CKavTemplateManager() = default;
    CKavTemplateManager(const CKavTemplateManager&) = delete;
    CKavTemplateManager& operator=(const CKavTemplateManager&) = delete;

    // The one manager of the process.
    static CKavTemplateManager& Instance();

    // The list takes ownership. No duplicate check: that is the caller's decision.
    void AddPageTemplate(std::unique_ptr<CKavPageTemplate> added);
    void AddTitlePageTemplate(std::unique_ptr<CKavTitlePageTemplate> added);
    // Exact, case-sensitive; null when none matches.
    CKavPageTemplate* FindPageTemplate(const std::wstring& fileName) const;
    CKavTitlePageTemplate* FindTitlePageTemplate(const std::wstring& fileName) const;
    int IndexOfPageTemplate(const CKavTemplate* found) const;

    int GetPageTemplateCount() const { return static_cast<int>(pageTemplates_.size()); }
    int GetTitlePageTemplateCount() const { return static_cast<int>(titlePageTemplates_.size()); }
    // Null outside the list.
    CKavPageTemplate* GetPageTemplate(int index) const;
    CKavTitlePageTemplate* GetTitlePageTemplate(int index) const;
    CKavPageTemplate* GetFirstPageTemplate() const { return GetPageTemplate(0); }
    CKavTitlePageTemplate* GetFirstTitlePageTemplate() const { return GetTitlePageTemplate(0); }

    // Deletes every template; for shutdown and tests.
    void RemoveAll();

    // Asks the program to refill the templates pane of every open document,
    // after templates were installed; nothing until a refresher is set.
    void RefreshPanes() const;
    // The program's way of reaching its documents' panes; empty unsets it.
    void SetPanesRefresher(std::function<void()> refresher) { panesRefresher_ = std::move(refresher); }

private:
    std::vector<std::unique_ptr<CKavPageTemplate>> pageTemplates_;
    std::vector<std::unique_ptr<CKavTitlePageTemplate>> titlePageTemplates_;
    std::function<void()> panesRefresher_;
};
