#pragma once
// The General and Title page pages of the document properties sheet: the
// summary texts with the picture save mode, and the title-page template,
// logo and date of the report's title page.

#include "app/DocProperties.h"

#include "framework/controls/ButtonControls.h"
#include "framework/controls/EditControls.h"
#include "framework/controls/ListImagesView.h"
#include "framework/controls/PictureControls.h"

#include <string>
#include <vector>

class CKavTitlePageTemplate;
class IQVGraphics;

class CDocPropertiesPage1 : public CDocPropertiesPage {
public:
    CDocPropertiesPage1();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

protected:
    void WriteToDocument(CKavDocProperties& properties) override;
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kTextCount = 5;
    CQVEditControl m_edits[kTextCount];
    CQVButtonControl m_saveInside;
    CQVButtonControl m_saveLinks;
    CString m_texts[kTextCount];
    bool m_saveInsideChecked = false;
    bool m_saveLinksChecked = false;
};

class CDocPropertiesPage2 : public CDocPropertiesPage {
public:
    CDocPropertiesPage2();

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;

    // The chosen logo file; empty when none.
    const std::wstring& GetLogoPath() const { return m_logoPath; }
    CQVImageControl& GetLogoPreview() { return m_logoPreview; }
    int GetSelectedTemplate() const { return m_selectedTemplate; }

protected:
    void WriteToDocument(CKavDocProperties& properties) override;
    // The file dialog of pictures; true with the chosen path after OK.
    virtual bool AskLogoPath(std::wstring& path);

    afx_msg void OnBrowse();
    afx_msg void OnInsertLogo();
    afx_msg void OnInsertDate();
    afx_msg void OnTemplateChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void FillTemplateList();

    CQVButtonControl m_insertLogo;
    CQVButtonControl m_insertDate;
    CQVListImagesView m_templates;
    CQVImageControl m_logoPreview;
    std::vector<CKavTitlePageTemplate*> m_templateList;  // not owned: the template manager's
    std::wstring m_logoPath;
    bool m_logoChanged = false;
    bool m_insertLogoChecked = false;
    bool m_insertDateChecked = false;
    int m_selectedTemplate = 0;
};

// The program's open dialog of picture files, with a preview and one
// selection; true with the chosen path after OK.
bool AskPictureFile(CWnd* owner, std::wstring& path);

// How the logo preview fits a picture into a client of clientWidth x
// clientHeight inside its one-pixel frame.
struct LogoPreviewPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
LogoPreviewPlace FitLogoPreview(int clientWidth, int clientHeight, int pictureWidth, int pictureHeight);

// The logo preview's drawing: the framed grey box, then the logo file of the
// page (userData) fitted inside it.
int PaintLogoPreview(IQVGraphics* graphics, CQVImageControlImp* imp, void* userData);

// A template's caption in the list: its title, else its file name up to the first '.'.
std::wstring TitlePageTemplateCaption(const std::wstring& title, const std::wstring& fileName);
