#pragma once
// The report wizard: a new report from a report template in three pages.
// Choose Template picks the template and the title, author and company;
// Structure of Report edits the template's sections and their comments;
// Section Properties adds pictures to the sections and names them. The
// wizard edits a document of its own directly (no undo); after Finish the
// application makes the new report from that document.

#include "app/KavThemedButton.h"
#include "app/KavView.h"

#include "framework/dialogs/QVDialog.h"
#include "document/commands/BaseDocument.h"
#include "framework/controls/ButtonControls.h"
#include "framework/controls/EditControls.h"
#include "framework/controls/ListBoxControl.h"
#include "framework/controls/ListImagesView.h"
#include "framework/controls/PictureControls.h"
#include "framework/controls/TreeControl.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CKavPrefs;
class CKavReportWizard;

class CKavReportWizardPage1 : public CQVPropertyPage {
public:
    CKavReportWizardPage1();
    ~CKavReportWizardPage1() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

    const std::vector<std::wstring>& GetTemplateList() const { return m_templates; }

protected:
    afx_msg void OnChanged();
    afx_msg void OnAddTemplate();
    afx_msg void OnRemoveTemplate();
    DECLARE_MESSAGE_MAP()

private:
    CKavReportWizard* Wizard() const;
    // What the list shows for a path: the part after the built-in template
    // folder when it starts there, else the path (lower case from the
    // preferences, as chosen from the file dialog).
    std::wstring EntryText(const std::wstring& path, bool lowerOther) const;
    void UpdateRemoveButton();

    CQVListBoxControl m_list;
    CQVEditControl m_author;
    CQVEditControl m_title;
    CQVEditControl m_company;
    CQVButtonControl m_remove;
    CQVButtonControl m_showAtStartup;
    CQVImageControl m_picture;
    std::vector<std::wstring> m_templates;
    std::wstring m_builtInFolder;  // lower case
};

class CKavReportWizardPage2 : public CQVPropertyPage, public CQVNotify {
public:
    CKavReportWizardPage2();
    ~CKavReportWizardPage2() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The operations of the section buttons and keys, on the current item.
    void AddSection();
    void AddSubsection();
    void RemoveSection();
    void MoveSectionUp();
    void MoveSectionDown();
    void MoveSectionLeft();
    void MoveSectionRight();
    void EditSectionName();

    CQVTreeControl& GetTree() { return m_tree; }
    CQVRefPtr<CKavSection> GetCurrentSection() const;
    bool IsEditingLabel() const { return m_editingLabel; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnCommentChanged();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    CKavReportWizard* Wizard() const;
    void RebuildTree(CQVRefPtr<CKavSection> select);
    HTREEITEM InsertSection(CQVRefPtr<CKavSection> section, HTREEITEM parent, HTREEITEM after);
    void MakeCurrent(HTREEITEM item);
    void UpdateButtons();
    void ShowComment();
    // Ends an open label edit, keeping its text.
    void EndLabelEdit();
    // S, its parent P and S's index among P's children; false for the root
    // or without a current item.
    bool Locate(CQVRefPtr<CKavSection>& section, CQVRefPtr<CKavSection>& parent, int& index) const;
    void StartLabelEdit(HTREEITEM item);
    void RunButton(UINT id);

    CQVTreeControl m_tree;
    CQVEditControl m_comment;
    CQVImageControl m_picture;
    CKavButtonTheme m_theme;
    std::array<CKavThemedButton, 8> m_buttons;
    std::array<CQVButtonControl, 8> m_buttonControls;
    std::map<HTREEITEM, CQVRefPtr<CKavSection>> m_items;
    std::map<HTREEITEM, HTREEITEM> m_parents;
    HTREEITEM m_current = nullptr;
    bool m_editingLabel = false;
    bool m_showingComment = false;
};

class CKavReportWizardPage3 : public CQVPropertyPage, public CQVNotify {
public:
    CKavReportWizardPage3();
    ~CKavReportWizardPage3() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    BOOL OnWizardFinish() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void AddImages();
    void RemoveImages();

    CQVTreeControl& GetTree() { return m_tree; }
    CQVListImagesView& GetList() { return m_list; }
    CQVRefPtr<CKavSection> GetCurrentSection() const;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnAddImages();
    afx_msg void OnRemoveImages();
    DECLARE_MESSAGE_MAP()

private:
    CKavReportWizard* Wizard() const;
    void BuildTree(CQVRefPtr<CKavSection> section, HTREEITEM parent, HTREEITEM after, HTREEITEM& found,
                   HTREEITEM& inserted);
    void FillPictureList();
    void EndCaptionEdit();
    void UpdateRemoveButton(bool needSelection);

    CQVTreeControl m_tree;
    CQVListImagesView m_list;
    CQVImageControl m_picture;
    CKavButtonTheme m_theme;
    std::array<CKavThemedButton, 2> m_buttons;
    CQVButtonControl m_add;
    CQVButtonControl m_remove;
    std::map<HTREEITEM, CQVRefPtr<CKavSection>> m_items;
    std::map<HTREEITEM, std::vector<uint32_t>> m_pictureIds;
    std::map<uint32_t, std::wstring> m_descriptions;
    HTREEITEM m_current = nullptr;
    std::wstring m_lastImageFolder;
};

class CKavReportWizard : public CQVPropertySheet {
    DECLARE_DYNAMIC(CKavReportWizard)
public:
    CKavReportWizard(LPCWSTR caption, CWnd* parent = nullptr, UINT startPage = 0);
    ~CKavReportWizard() override;

    // The wizard's document; the caller takes it after the run (Finish or
    // Cancel alike) and decides its fate.
    CKavWizardDocument* GetDocument() const { return m_document.get(); }
    std::unique_ptr<CKavWizardDocument> TakeDocument() { return std::move(m_document); }
    std::wstring GetTemplatePath() const { return m_templatePath; }

    CKavReportWizardPage1& GetChooseTemplatePage() { return *m_page1; }
    CKavReportWizardPage2& GetStructurePage() { return *m_page2; }
    CKavReportWizardPage3& GetSectionsPage() { return *m_page3; }

    // The multi-select file dialog of the given kinds, starting in folder;
    // false after Cancel.
    virtual bool AskFiles(int32_t kinds, bool preview, const std::wstring& folder, std::vector<std::wstring>& paths);
    // The warning boxes of the wizard, with the product name as caption.
    virtual void Warn(const std::wstring& text);
    // Loads the located template into the wizard's document behind a
    // progress window, unless it is the file loaded last. False keeps the
    // user on the first page.
    bool LoadTemplate(const std::wstring& located);

    // The sheet's state as the pages share it.
    CQVRefPtr<CKavSection> m_currentSection;
    int m_templateIndex = -1;
    std::wstring m_author;
    std::wstring m_title;
    std::wstring m_company;

private:
    std::unique_ptr<CKavWizardDocument> m_document;
    std::wstring m_templatePath;
    std::wstring m_lastLoadedPath;
    std::unique_ptr<CKavReportWizardPage1> m_page1;
    std::unique_ptr<CKavReportWizardPage2> m_page2;
    std::unique_ptr<CKavReportWizardPage3> m_page3;
};

// The comment edit's text as a note's text: each CR LF (and a lone CR)
// becomes the LF that ends the model's paragraphs.
std::wstring CommentToNoteText(const std::wstring& comment);
// A note's text for the comment edit: each LF becomes CR LF.
std::wstring NoteTextToComment(const std::wstring& text);
