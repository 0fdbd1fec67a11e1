#pragma once
// Shared pieces of the document file tests: saving and loading through the
// serializer, a text dump of a document's model to compare, a sample
// document that uses every part of the tree, and a clean template manager.

#include "TempFolder.h"
#include "TestFiles.h"
#include "document/commands/BaseDocument.h"
#include "document/model/TemplateManager.h"

#include <string>

// Empties the process's template manager on entry and on exit.
class TemplateManagerScope {
public:
    TemplateManagerScope() { CKavTemplateManager::Instance().RemoveAll(); }
    ~TemplateManagerScope() { CKavTemplateManager::Instance().RemoveAll(); }
};

struct LoadOutcome {
    bool ok = false;
    bool partly = false;  // failed after the file began a document
    int code = -1;
    std::wstring errors;
    std::wstring warnings;
};

// Saves and answers the file's bytes (empty when the save failed).
std::string SaveDocumentBytes(CKavBaseDocument& document, const std::wstring& path);
LoadOutcome LoadDocumentFile(const std::wstring& path, CKavBaseDocument& document, const std::wstring& dataFolder);

// Every section, picture, note and run of the tree, one line each.
std::wstring DumpDocument(const CKavBaseDocument& document);
// Every property, font, style and watermark, one line each.
std::wstring DumpProperties(const CKavDocProperties& properties);

// Every property set away from its default, a font table, ten styles,
// watermarks of every type, a title-page template; a root with a note of several runs and paragraphs, children on three
// levels (one with three children), pictures with every setting, a title
// with markup characters, and sections on an installed page template.
void BuildSampleDocument(CKavBaseDocument& document);

// Gives every distinct image id of the tree a small picture file of its own
// in folder, registered with the program's image manager.
void GivePicturesFiles(CKavBaseDocument& document, const TempFolder& folder);
// The text with the numbers of picture ids ("Picture id=", "ID='" of
// "Image" and "ImageListItem", "LogoID", "PicID") replaced by 1, 2, 3 ... in order of first
// appearance.
std::string NumberIdsInOrder(const std::string& text);
std::wstring NumberIdsInOrder(const std::wstring& text);

// Line feeds as the text-mode file stores them.
std::string WithCrLf(const std::string& text);
