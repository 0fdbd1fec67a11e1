#include "document/xml/SaxInterface.h"

#include "document/xml/NewXmlArch.h"
#include "document/xml/TagTable.h"
#include "base/text/TextEncoding.h"

#include <windows.h>

CNewSaxInterface::CNewSaxInterface(CNewXmlArch* archive) : archive_(archive)
{
}

void CNewSaxInterface::SetDocumentLocator(void*, xmlSAXLocatorPtr locator)
{
    if (recorder_)
        recorder_->SetDocumentLocator(locator);
}

void CNewSaxInterface::StartDocument(void* context)
{
    if (recorder_)
        recorder_->StartDocument(context);
}

void CNewSaxInterface::EndDocument()
{
    EndSkipping();
}

int CNewSaxInterface::StackPosition(const wchar_t* name) const
{
    CTagItem* item = table_ ? table_->FindTag(name) : nullptr;
    if (!item)
        return -1;
    for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
        if (stack_[i] == item)
            return i;
    }
    return -1;
}

bool CNewSaxInterface::StartSkipping(const wchar_t* name)
{
    int position = StackPosition(name);
    if (position == -1)
        return false;
    if (skipDepth_ != -1 && position >= skipDepth_)
        return false;
    skipName_ = name;
    skipDepth_ = position;
    return true;
}

bool CNewSaxInterface::IsSkipping(const wchar_t* name) const
{
    if (skipDepth_ == -1)
        return false;
    if (!name)
        return true;
    int position = StackPosition(name);
    return position != -1 && position == skipDepth_ && skipName_ == name;
}

void CNewSaxInterface::EndSkipping()
{
    skipName_.clear();
    skipDepth_ = -1;
}

void CNewSaxInterface::SetTagTable(CTagTable* table)
{
    table_ = table;
    // Items found in another table mean nothing here.
    names_ = {};
    dispatched_ = nullptr;
}

CNewSaxInterface::NameEntry& CNewSaxInterface::Lookup(const xmlChar* name)
{
    const char* bytes = reinterpret_cast<const char*>(name);
    NameEntry& entry = names_[(reinterpret_cast<uintptr_t>(name) >> 3) % names_.size()];
    // The parser's names are its dictionary's, fixed for the parse: the same
    // address is the same name. Only the buffer of prefixed names changes.
    const bool composed = name == reinterpret_cast<const xmlChar*>(qualifiedName_.c_str());
    if (entry.name == name && (!composed || entry.bytes == bytes))
        return entry;
    entry.name = name;
    entry.bytes = bytes;
    entry.item = table_ ? table_->FindTagUtf8(bytes) : nullptr;
    AnsiToWide(entry.wide, bytes, -1, CP_UTF8);
    return entry;
}

const CNewSaxInterface::NameEntry* CNewSaxInterface::Enter(const xmlChar* name)
{
    elementSeen_ = true;
    const NameEntry& entry = Lookup(name);
    CTagItem* item = entry.item;
    // Unknown elements are transparent: their children count as children
    // of the enclosing element.
    if (!item)
        return nullptr;
    CTagItem* parent = stack_.empty() ? nullptr : stack_.back();
    stack_.push_back(item);
    if (IsSkipping(nullptr))
        return nullptr;
    if (item->IsAllowedParent(parent))
        return &entry;
    if (archive_)
        archive_->AddWarningLine((L"Misplaced tag " + entry.wide + L" is ignored.").c_str());
    StartSkipping(entry.wide.c_str());
    return nullptr;
}

void CNewSaxInterface::RunBegin(const NameEntry& entry)
{
    if (CTagDelegateVoid* delegate = entry.item->GetDelegate()) {
        dispatched_ = &entry;
        delegate->OnBegin(entry.wide.c_str());
        dispatched_ = nullptr;
    }
}

void CNewSaxInterface::StartElement(const xmlChar* name, const xmlChar** attributes)
{
    const NameEntry* entry = Enter(name);
    if (!entry)
        return;
    entry->item->BeginCellUtf8(reinterpret_cast<const char* const*>(attributes));
    RunBegin(*entry);
}

const xmlChar* CNewSaxInterface::QualifiedName(const xmlChar* localName, const xmlChar* prefix)
{
    if (!prefix)
        return localName;
    qualifiedName_.assign(reinterpret_cast<const char*>(prefix));
    qualifiedName_ += ':';
    qualifiedName_ += reinterpret_cast<const char*>(localName);
    return reinterpret_cast<const xmlChar*>(qualifiedName_.c_str());
}

void CNewSaxInterface::StartElementNs(const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                                      const xmlChar* const* namespaces, int attributeCount,
                                      const XmlEventAttribute* attributes)
{
    const NameEntry* entry = Enter(QualifiedName(localName, prefix));
    if (!entry)
        return;
    CNewParamCell& cell = entry->item->RestartCell();
    // Declarations of namespaces are attributes like any other here.
    for (int i = 0; i < namespaceCount; ++i) {
        const char* declared = reinterpret_cast<const char*>(namespaces[2 * i]);
        const char* uri = reinterpret_cast<const char*>(namespaces[2 * i + 1]);
        attributeName_ = declared ? std::string("xmlns:") + declared : std::string("xmlns");
        cell.SetAttributeUtf8(attributeName_.c_str(), -1, uri ? uri : "", -1);
    }
    cell.BeginParsedAttributes();
    for (int i = 0; i < attributeCount; ++i)
        cell.AddParsedAttribute(*attributes[i].name, attributes[i].value, attributes[i].length);
    RunBegin(*entry);
}

void CNewSaxInterface::EndElement(const xmlChar* name)
{
    const NameEntry& entry = Lookup(name);
    CTagItem* item = entry.item;
    if (!item || stack_.empty() || stack_.back() != item)
        return;
    if (IsSkipping(nullptr)) {
        if (IsSkipping(entry.wide.c_str()))
            EndSkipping();
        stack_.pop_back();
        return;
    }
    stack_.pop_back();
    // The cell stays with the item, so the end handler can read it.
    if (item->GetDelegate()) {
        dispatched_ = &entry;
        item->GetDelegate()->OnEnd(entry.wide.c_str());
        dispatched_ = nullptr;
    }
}

void CNewSaxInterface::EndElementNs(const xmlChar* localName, const xmlChar* prefix)
{
    EndElement(QualifiedName(localName, prefix));
}

void CNewSaxInterface::Characters(const wchar_t* text, size_t length)
{
    if (IsSkipping(nullptr) || !text || length == 0 || stack_.empty())
        return;
    CNewParamCell* cell = stack_.back()->GetCurrentCell();
    if (std::wstring* kept = cell ? cell->AppendableText() : nullptr)
        kept->append(text, length);
}

void CNewSaxInterface::Warning(const std::wstring& message, bool namespaceReport)
{
    // The documents know no namespaces: what the parser says of them (a
    // prefix not declared, say) is no fault of the file, as it was not to
    // the first-version parser, which never looked.
    if (IsSkipping(nullptr) || !archive_ || namespaceReport)
        return;
    archive_->AddWarningLine(message.c_str());
}

void CNewSaxInterface::Error(const std::wstring& message, bool namespaceReport, int code)
{
    // Told inside a skipped element too: an error ends the parse, and a
    // damaged picture entry was told only as "Parsing error occures.".
    if (!archive_ || namespaceReport)
        return;
    // The parser says "Document is empty", or speaks of content after the
    // document's end, of any file in which no element began; but it is
    // only ever given a file with something in it. The message must be
    // true of the file.
    if (!elementSeen_ && (code == XML_ERR_DOCUMENT_EMPTY || code == XML_ERR_DOCUMENT_END))
        archive_->AddErrorLine(L"No root element was found.");
    else
        archive_->AddErrorLine(message.c_str());
}
