#pragma once
// Receives the parser's SAX events for one parse, keeps the stack of open
// elements, checks each element against the tag table, collects its
// attributes and text, runs its delegate, and skips misplaced elements
// with everything inside them.

#include "document/xml/XmlEventTape.h"

#include <libxml/parser.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CNewXmlArch;
class CTagItem;
class CTagTable;

class CNewSaxInterface {
public:
    // archive is not owned; it receives the warnings and errors.
    explicit CNewSaxInterface(CNewXmlArch* archive);

    // The parser's side of the parse, which recorder serves (not owned; it
    // lives through the parse): its handler record, which records what the
    // parser says on the tape this interface is fed from, and the locator
    // and parser context it keeps on the parser's thread.
    virtual void Init(CXmlEventRecorder* recorder) { recorder_ = recorder; }
    // The record to create the parser with; null before Init.
    virtual xmlSAXHandler* GetHandler() const { return recorder_ ? recorder_->GetHandler() : nullptr; }
    virtual void SetDocumentLocator(void* context, xmlSAXLocatorPtr locator);
    virtual void StartDocument(void* context);
    virtual xmlSAXLocatorPtr GetLocator() const { return recorder_ ? recorder_->GetLocator() : nullptr; }
    // The parser context kept at the start of the document.
    virtual void* GetLocatorContext() const { return recorder_ ? recorder_->GetContext() : nullptr; }

    // The events of one parse, in the order the parser gave them, each
    // with the position it was given at.
    void SetPosition(XmlEventPosition at) { position_ = at; }
    virtual void EndDocument();
    // Names are the parser's, which keep their address for the parse.
    virtual void StartElement(const xmlChar* name, const xmlChar** attributes);
    virtual void EndElement(const xmlChar* name);
    // The parser's second-version events, which the parse uses: the same
    // elements under the names and with the attributes the first version
    // gave.
    void StartElementNs(const xmlChar* localName, const xmlChar* prefix, int namespaceCount,
                        const xmlChar* const* namespaces, int attributeCount, const XmlEventAttribute* attributes);
    void EndElementNs(const xmlChar* localName, const xmlChar* prefix);
    // Text as the document keeps it (stored control characters restored).
    virtual void Characters(const wchar_t* text, size_t length);
    // The parser's messages, formatted; namespaceReport: it speaks of
    // namespaces; code: the parser's error code of the document's parse.
    // Warnings inside a skipped element are dropped, errors never.
    virtual void Warning(const std::wstring& message, bool namespaceReport);
    virtual void Error(const std::wstring& message, bool namespaceReport, int code);
    virtual ~CNewSaxInterface() = default;
    virtual void SetTagTable(CTagTable* table);
    // The name the parser knew the file by; empty before a document began.
    void SetSystemId(std::wstring id) { systemId_ = std::move(id); }
    // Documents are read from files, never by a public id: empty.
    virtual std::wstring GetPublicId() const { return {}; }
    virtual std::wstring GetSystemId() const { return position_.line < 0 ? std::wstring() : systemId_; }
    // Of the event being read; -1 before a document began.
    virtual int GetLineNumber() const { return position_.line; }
    virtual int GetColumnNumber() const { return position_.column; }
    virtual int GetDepth() const { return static_cast<int>(stack_.size()); }
    // With a null name: whether any skip is active; otherwise whether the
    // named element at the top of the skip is the one being skipped.
    virtual bool IsSkipping(const wchar_t* name) const;
    // Skips the named open element and its content; false when the element
    // is not open or an outer skip already covers it.
    virtual bool StartSkipping(const wchar_t* name);

    // The item of the element whose handler runs, when name is the very
    // text that handler was given; else null (look the name up instead).
    CTagItem* GetDispatchedItem(const wchar_t* name) const
    {
        return dispatched_ && name == dispatched_->wide.c_str() ? dispatched_->item : nullptr;
    }

    CNewSaxInterface(const CNewSaxInterface&) = delete;
    CNewSaxInterface& operator=(const CNewSaxInterface&) = delete;

private:
    // A name of the parser with its item (null: not in the table) and its
    // wide form. The parser's names are few and mostly met again, so each
    // is looked up and converted once.
    struct NameEntry {
        const xmlChar* name = nullptr;  // the parser's, or qualifiedName_'s buffer
        std::string bytes;              // the name itself, which decides a hit on qualifiedName_
        CTagItem* item = nullptr;       // not owned
        std::wstring wide;
    };

    // Pushes the element; its entry when its cell is to be filled and its
    // handlers run, else null.
    const NameEntry* Enter(const xmlChar* name);
    void RunBegin(const NameEntry& entry);
    // "prefix:local" in qualifiedName_, or localName itself without a prefix.
    const xmlChar* QualifiedName(const xmlChar* localName, const xmlChar* prefix);
    int StackPosition(const wchar_t* name) const;
    void EndSkipping();
    NameEntry& Lookup(const xmlChar* name);
    std::wstring skipName_;
    int skipDepth_ = -1;
    XmlEventPosition position_;
    std::wstring systemId_;
    CTagTable* table_ = nullptr;          // not owned
    std::vector<CTagItem*> stack_;        // not owned: items of the table, bottom first
    bool elementSeen_ = false;            // an element of the file began
    CNewXmlArch* archive_;                // not owned
    CXmlEventRecorder* recorder_ = nullptr;  // not owned
    std::array<NameEntry, 64> names_;
    const NameEntry* dispatched_ = nullptr;  // one of names_ while a handler runs
    // Reused from call to call so that reading allocates nothing per element.
    std::string qualifiedName_;
    std::string attributeName_;
};
