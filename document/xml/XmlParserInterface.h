#pragma once
// The process's one gateway to libxml2: its push parser and its entity
// encoder. libxml2 keeps global state, so there is one object for the whole
// process, made on first use; only one parse runs at a time.

#include <libxml/parser.h>

#include <cstdint>

class CXmlParserInterface {
public:
    // The process-wide object, made on first use.
    static CXmlParserInterface* Get();
    // Deletes the process-wide object (when the last archive goes).
    static void Release();
    // Whether the process-wide object exists and has a context.
    static bool HasActiveParse();

    virtual ~CXmlParserInterface();
    virtual xmlParserCtxtPtr GetContext() const { return context_; }
    // Entities may add at most this many times the bytes given to the parser.
    static constexpr int64_t kEntityExpansionFactor = 4;

    // The parser never loads external entities, DTDs or anything from the
    // network, and stops with an error where the document's entities would
    // expand past kEntityExpansionFactor times what it was given so far;
    // the new context becomes the current one. The handler's getEntity is
    // the interface's own.
    virtual xmlParserCtxtPtr CreatePushParser(xmlSAXHandler* handler, void* userData, const char* bytes, int count,
                                              const char* fileName);
    // 1 when there is no context, else the result of xmlParseChunk.
    virtual int ParseChunk(const char* bytes, int count, bool terminate);
    virtual void FreeParser();
    virtual void StopParser();
    // The library's global clean-up runs once, at process end; this does
    // nothing more than free a context that is left.
    virtual void Cleanup();
    // UTF-8 text escaped for element text and attribute values: & < > " '
    // as entity references, tab, line feed and carriage return unchanged,
    // other control characters left out, every character above U+007F as
    // "&#x%X;". Owned by the caller, freed with free(). Null for null text.
    virtual char* EncodeEntities(const char* utf8);

    CXmlParserInterface(const CXmlParserInterface&) = delete;
    CXmlParserInterface& operator=(const CXmlParserInterface&) = delete;

    // The entity named in a reference, counted against the bound; null once
    // the bound is passed (the parse is stopped then). data: what the
    // parser passes to its handlers.
    xmlEntityPtr ExpandEntity(void* data, const xmlChar* name);

private:
    CXmlParserInterface();

    xmlParserCtxtPtr context_ = nullptr;  // owned
    void* userData_ = nullptr;            // the caller's, given to the handlers; null: the context
    int64_t given_ = 0;                   // bytes handed to the parser in this parse
    int64_t expanded_ = 0;                // bytes its entity references stood for
    bool refused_ = false;                // the bound was passed
};
