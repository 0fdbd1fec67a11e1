#pragma once
// The grammar of template files (".kvt" with root "TitleTemplate", ".kvl"
// with root "LeafTemplate") and the handlers that fill the serializer's
// load target with the title and the frame rectangles.

#include "document/xml/TagTable.h"

class CKavXmlSerializer;

class CKavTemplateTags : public CTagTable {
public:
    CKavTemplateTags();

    bool BuildTagTable() override;
    // A read may begin once the serializer has a load target.
    bool Ask() override;

    // serializer is not owned.
    void SetSerializer(CKavXmlSerializer* serializer);

    void OnTemplateRootEnd(const wchar_t* name);
    void OnTitleRectItemEnd(const wchar_t* name);
    void OnLeafRectItemEnd(const wchar_t* name);
    void SkipImageElement(const wchar_t* name);

private:
    void AddRect(const wchar_t* item, const wchar_t* array);

    CKavXmlSerializer* serializer_ = nullptr;  // not owned
};
