#include "document/xml/SaxInterface.h"

#include "document/xml/NewXmlArch.h"
#include "document/xml/TagTable.h"
#include "document/xml/XmlParserInterface.h"
#include "base/text/TextEncoding.h"

#include <windows.h>

#include <cstdio>

namespace {

// The parser calls plain functions; they reach the one interface of the
// running parse through this pointer.
CNewSaxInterface* g_active = nullptr;  // not owned

void OnSetDocumentLocator(void* context, xmlSAXLocatorPtr locator)
{
    if (g_active)
        g_active->SetDocumentLocator(context, locator);
}

void OnStartDocument(void* context)
{
    if (g_active)
        g_active->StartDocument(context);
}

void OnEndDocument(void* context)
{
    if (g_active)
        g_active->EndDocument(context);
}

void OnStartElementNs(void*, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int namespaceCount,
                      const xmlChar** namespaces, int attributeCount, int defaultedCount, const xmlChar** attributes)
{
    if (g_active)
        g_active->StartElementNs(localName, prefix, namespaceCount, namespaces, attributeCount, defaultedCount,
                                 attributes);
}

void OnEndElementNs(void*, const xmlChar* localName, const xmlChar* prefix, const xmlChar*)
{
    if (g_active)
        g_active->EndElementNs(localName, prefix);
}

void OnCharacters(void* context, const xmlChar* bytes, int count)
{
    if (g_active)
        g_active->Characters(context, bytes, count);
}

void OnWarning(void* context, const char* format, ...)
{
    if (!g_active)
        return;
    va_list arguments;
    va_start(arguments, format);
    g_active->Warning(context, format, arguments);
    va_end(arguments);
}

void OnError(void* context, const char* format, ...)
{
    if (!g_active)
        return;
    va_list arguments;
    va_start(arguments, format);
    g_active->Error(context, format, arguments);
    va_end(arguments);
}

// The parser's message as wide text. libxml2 formats its messages in UTF-8
// and ends them with a line feed, which the archive's line format supplies.
std::wstring FormatParserMessage(const char* format, va_list arguments)
{
    if (!format)
        return {};
    std::string buffer(150, '\0');
    for (int attempt = 0; attempt < 64; ++attempt) {
        va_list copy;
        va_copy(copy, arguments);
        int n = vsnprintf(buffer.data(), buffer.size(), format, copy);
        va_end(copy);
        if (n < 0) {
            buffer.resize(buffer.size() + 100);
            continue;
        }
        if (static_cast<size_t>(n) >= buffer.size()) {
            buffer.resize(n + 1);
            continue;
        }
        buffer.resize(n);
        while (!buffer.empty() && (buffer.back() == '\n' || buffer.back() == '\r'))
            buffer.pop_back();
        return Utf8ToWide(buffer.c_str());
    }
    return {};
}

// The documents know no namespaces: what the parser says of them (a prefix
// not declared, say) is no fault of the file, as it was not to the
// first-version parser, which never looked.
bool IsNamespaceReport(void* context)
{
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    const xmlParserCtxtPtr running = parser ? parser->GetContext() : nullptr;
    const xmlError* error = running && context == running ? xmlCtxtGetLastError(running) : nullptr;
    return error && error->domain == XML_FROM_NAMESPACE;
}

} // namespace

CNewSaxInterface::CNewSaxInterface(CNewXmlArch* archive) : archive_(archive)
{
}

CNewSaxInterface::~CNewSaxInterface()
{
    if (g_active == this)
        g_active = nullptr;
}

void CNewSaxInterface::Init()
{
    handler_ = {};
    handler_.setDocumentLocator = OnSetDocumentLocator;
    handler_.startDocument = OnStartDocument;
    handler_.endDocument = OnEndDocument;
    // The second version: attribute values reach the callbacks in place,
    // where the first copied each one to the heap.
    handler_.startElementNs = OnStartElementNs;
    handler_.endElementNs = OnEndElementNs;
    handler_.characters = OnCharacters;
    handler_.warning = OnWarning;
    handler_.error = OnError;
    handler_.fatalError = OnError;
    handler_.initialized = XML_SAX2_MAGIC;
    g_active = this;
}

void CNewSaxInterface::SetDocumentLocator(void*, xmlSAXLocatorPtr locator)
{
    locator_ = locator;
}

void CNewSaxInterface::StartDocument(void* context)
{
    context_ = context;
}

void CNewSaxInterface::EndDocument(void*)
{
    EndSkipping();
}

std::wstring CNewSaxInterface::GetPublicId() const
{
    if (!locator_ || !context_ || !locator_->getPublicId)
        return {};
    return Utf8ToWide(reinterpret_cast<const char*>(locator_->getPublicId(context_)));
}

std::wstring CNewSaxInterface::GetSystemId() const
{
    if (!locator_ || !context_ || !locator_->getSystemId)
        return {};
    return AnsiToWide(reinterpret_cast<const char*>(locator_->getSystemId(context_)));
}

int CNewSaxInterface::GetLineNumber() const
{
    if (!locator_ || !context_ || !locator_->getLineNumber)
        return -1;
    return locator_->getLineNumber(context_);
}

int CNewSaxInterface::GetColumnNumber() const
{
    if (!locator_ || !context_ || !locator_->getColumnNumber)
        return -1;
    return locator_->getColumnNumber(context_);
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

void CNewSaxInterface::StartElement(void*, const xmlChar* name, const xmlChar** attributes)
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
                                      const xmlChar** namespaces, int attributeCount, int defaultedCount,
                                      const xmlChar** attributes)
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
    // Values stand in the parser's buffer, not ended by a zero. The last
    // ones given are defaults of a document type declaration, not of the file.
    for (int i = 0; i < attributeCount - defaultedCount; ++i) {
        const char* const* attribute = reinterpret_cast<const char* const*>(attributes + 5 * i);
        const char* name = attribute[0];
        if (attribute[1]) {
            attributeName_.assign(attribute[1]);
            attributeName_ += ':';
            attributeName_ += name;
            name = attributeName_.c_str();
        }
        cell.SetAttributeUtf8(name, -1, attribute[3], static_cast<int>(attribute[4] - attribute[3]));
    }
    RunBegin(*entry);
}

void CNewSaxInterface::EndElement(void*, const xmlChar* name)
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
    EndElement(nullptr, QualifiedName(localName, prefix));
}

void CNewSaxInterface::Characters(void*, const xmlChar* bytes, int count)
{
    if (IsSkipping(nullptr) || !bytes || count <= 0 || stack_.empty())
        return;
    CNewParamCell* cell = stack_.back()->GetCurrentCell();
    if (!cell)
        return;
    AnsiToWide(text_, reinterpret_cast<const char*>(bytes), count, CP_UTF8);
    size_t kept = 0;
    for (size_t i = 0; i < text_.size() && i < static_cast<size_t>(count) && text_[i] != L'\0'; ++i) {
        wchar_t c = text_[i];
        // Control characters are stored in the private-use range U+E000 to U+E01F.
        if (c >= 0xE000 && c <= 0xE01F)
            c = static_cast<wchar_t>((c + 0x2000) & 0xFFFF);
        if (c == 14)
            c = L'\n';
        // A stored zero has no place in text and would cut it short.
        if (c != L'\0')
            text_[kept++] = c;
    }
    text_.resize(kept);
    cell->AppendText(text_);
}

void CNewSaxInterface::Warning(void* context, const char* format, va_list arguments)
{
    if (IsSkipping(nullptr) || !archive_ || IsNamespaceReport(context))
        return;
    std::wstring message = FormatParserMessage(format, arguments);
    archive_->AddWarningLine(message.c_str());
}

void CNewSaxInterface::Error(void* context, const char* format, va_list arguments)
{
    if (IsSkipping(nullptr) || !archive_ || IsNamespaceReport(context))
        return;
    std::wstring message = FormatParserMessage(format, arguments);
    // The parser says "Document is empty", or speaks of content after the
    // document's end, of any file in which no element began; but it is
    // only ever given a file with something in it. The message must be
    // true of the file.
    CXmlParserInterface* parser = CXmlParserInterface::Get();
    const xmlParserCtxtPtr running = parser ? parser->GetContext() : nullptr;
    const xmlError* error = running && context == running ? xmlCtxtGetLastError(running) : nullptr;
    if (!elementSeen_ && error && (error->code == XML_ERR_DOCUMENT_EMPTY || error->code == XML_ERR_DOCUMENT_END))
        message = L"No root element was found.";
    archive_->AddErrorLine(message.c_str());
}
