#include "document/XmlSerializer.h"

#include "base/ModuleInfo.h"
#include "base/ProgressInterface.h"
#include "base/QVFile.h"
#include "document/BaseDocument.h"
#include "document/KavTags.h"
#include "document/KavTemplateTags.h"
#include "document/KavXmlWriter.h"
#include "document/NewXmlArch.h"
#include "document/Section.h"
#include "document/Template.h"
#include "document/TemplateManager.h"

#include <algorithm>

CKavXmlSerializer::CKavXmlSerializer() : dataFolder_(GetModuleFolder() + L"Data\\")
{
}

CKavXmlSerializer::~CKavXmlSerializer()
{
    CloseOutput();
}

void CKavXmlSerializer::AddPageTemplateToLoad(std::unique_ptr<CKavPageTemplate> templ)
{
    if (templ)
        pagesToLoad_.push_back(std::move(templ));
}

void CKavXmlSerializer::AddPageTemplateToInstall(std::unique_ptr<CKavPageTemplate> templ)
{
    if (templ)
        pagesToInstall_.push_back(std::move(templ));
}

bool CKavXmlSerializer::OpenOutput(const wchar_t* path)
{
    CloseOutput();
    auto file = std::make_unique<CQVFile>();
    // Text mode: every line feed is stored as a carriage return and a line feed.
    if (!path || !file->Open(path, kQVFileWrite))
        return false;
    file_ = std::move(file);
    writer_ = std::make_unique<KavXmlWriter>(file_.get());
    return true;
}

bool CKavXmlSerializer::CloseOutput()
{
    bool good = writer_ && writer_->IsGood();
    writer_.reset();
    if (file_) {
        good = file_->Flush() && good;
        file_->Close();
    }
    file_.reset();
    return good;
}

void CKavXmlSerializer::Step()
{
    if (progress_)
        progress_->Step();
}

bool CKavXmlSerializer::SaveDocument(CKavBaseDocument* document, const wchar_t* path, CQVProgressInterface* progress)
{
    if (!document)
        return false;
    target_ = document;
    progress_ = progress;
    templateKeys_.clear();
    if (!OpenOutput(path))
        return false;
    if (progress_)
        progress_->BeginStage(CountTreeItems(document->GetRoot().Get()) + 6);
    writer_->WriteDeclaration();
    writer_->StartTag("QuilletDocument");
    writer_->AttributeText("Version", L"1.0");
    writer_->CloseStartTag();
    WriteTree();
    WriteLeafTemplateRef();
    writer_->EndTag("QuilletDocument");
    if (progress_)
        progress_->EndStage();
    progress_ = nullptr;
    return CloseOutput();
}

bool CKavXmlSerializer::LoadDocument(const wchar_t* path, CKavBaseDocument* document, CKavTags* tags,
                                     CQVProgressInterface* progress)
{
    loadErrors_.clear();
    loadWarnings_.clear();
    loadResult_ = kXmlCannotOpen;
    titleTemplateToInstall_ = nullptr;
    titleTemplateToLoad_ = nullptr;
    if (!path || !document || !tags)
        return false;
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen()) {
        loadErrors_ = archive.GetErrorText();
        return false;
    }
    target_ = document;
    tags->SetSerializer(this);
    archive.SetTagTable(tags);
    loadResult_ = archive.Parse(progress);
    loadErrors_ = archive.GetErrorText();
    loadWarnings_ = archive.GetWarningText();
    tags->SetArchive(nullptr);
    LoadAndInstallTemplates();
    return loadResult_ == kXmlNoError;
}

void CKavXmlSerializer::LoadAndInstallTemplates()
{
    CKavTemplateManager& manager = CKavTemplateManager::Instance();
    auto seenBefore = [](const auto& list, size_t index) {
        for (size_t i = 0; i < index; ++i) {
            if (list[i]->GetFileName() == list[index]->GetFileName())
                return true;
        }
        return false;
    };
    if (!pagesToLoad_.empty() || titleTemplateToLoad_) {
        CKavTemplateTags templateTags;
        if (templateTags.BuildTagTable()) {
            if (titleTemplateToLoad_)
                LoadTemplate((dataFolder_ + titleTemplateToLoad_->GetFileName()).c_str(), &templateTags,
                             titleTemplateToLoad_);
            for (size_t i = 0; i < pagesToLoad_.size(); ++i) {
                if (seenBefore(pagesToLoad_, i) || manager.FindPageTemplate(pagesToLoad_[i]->GetFileName()))
                    continue;
                std::wstring file = dataFolder_ + pagesToLoad_[i]->GetFileName();
                if (LoadTemplate(file.c_str(), &templateTags, pagesToLoad_[i].get()))
                    manager.AddPageTemplate(std::move(pagesToLoad_[i]));
            }
        }
    }
    pagesToLoad_.clear();
    titleTemplateToLoad_ = nullptr;
    if (titleTemplateToInstall_)
        SaveTitleTemplate(titleTemplateToInstall_);
    titleTemplateToInstall_ = nullptr;
    for (size_t i = 0; i < pagesToInstall_.size(); ++i) {
        if (seenBefore(pagesToInstall_, i) || manager.FindPageTemplate(pagesToInstall_[i]->GetFileName()))
            continue;
        SaveLeafTemplate(pagesToInstall_[i].get());
        manager.AddPageTemplate(std::move(pagesToInstall_[i]));
    }
    pagesToInstall_.clear();
}

bool CKavXmlSerializer::LoadTemplate(const wchar_t* path, CKavTemplateTags* tags, CKavTemplate* target)
{
    if (!path || !tags || !target)
        return false;
    CNewXmlArch archive(path, kXmlModeRead, false);
    if (!archive.IsOpen())
        return false;
    CKavTemplate* previous = loadTarget_;
    loadTarget_ = target;
    tags->SetSerializer(this);
    archive.SetTagTable(tags);
    int result = archive.Parse(nullptr);
    tags->SetArchive(nullptr);
    loadTarget_ = previous;
    return result == kXmlNoError;
}

bool CKavXmlSerializer::SaveTitleTemplate(CKavTitlePageTemplate* target)
{
    return target && WriteTemplateFile(target, (dataFolder_ + target->GetFileName()).c_str());
}

bool CKavXmlSerializer::SaveLeafTemplate(CKavPageTemplate* target)
{
    return target && WriteTemplateFile(target, (dataFolder_ + target->GetFileName()).c_str());
}
