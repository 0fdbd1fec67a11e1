#include "document/xml/XmlParserInterface.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/xmlmemory.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CXmlParserInterface* g_parser = nullptr;  // owned; see Get and Release

// Frees libxml2's global state once, when the process ends: running the
// clean-up after every parse would pull the state from under any other user.
struct LibraryLifetime {
    LibraryLifetime() { xmlInitParser(); }
    ~LibraryLifetime() { xmlCleanupParser(); }
};

// Documents are self-contained: nothing outside the file is read, whatever
// an entity or a document type declaration points at. The refusal is an
// error of the parse, so that a document is never taken as read whole.
xmlParserInputPtr RefuseExternalEntity(const char* url, const char*, xmlParserCtxtPtr)
{
    // The context given here is the entity's own; the report belongs to the
    // document's parse.
    xmlParserCtxtPtr context = g_parser ? g_parser->GetContext() : nullptr;
    if (context && context->sax && context->sax->error)
        context->sax->error(context->userData, "External entity \"%s\" is not loaded.\n", url ? url : "");
    return nullptr;
}

xmlEntityPtr ExpandEntity(void* data, const xmlChar* name)
{
    return g_parser ? g_parser->ExpandEntity(data, name) : nullptr;
}

char* DuplicateString(const char* text)
{
    return _strdup(text);
}

} // namespace

CXmlParserInterface* CXmlParserInterface::Get()
{
    if (!g_parser)
        g_parser = new CXmlParserInterface();
    return g_parser;
}

void CXmlParserInterface::Release()
{
    delete g_parser;
    g_parser = nullptr;
}

bool CXmlParserInterface::HasActiveParse()
{
    return g_parser && g_parser->GetContext();
}

CXmlParserInterface::CXmlParserInterface()
{
    xmlMemSetup(free, malloc, realloc, DuplicateString);
    static LibraryLifetime library;
    // libxml2 is used by this object alone, so the process-wide loader is ours.
    xmlSetExternalEntityLoader(RefuseExternalEntity);
}

CXmlParserInterface::~CXmlParserInterface()
{
    FreeParser();
}

xmlParserCtxtPtr CXmlParserInterface::CreatePushParser(xmlSAXHandler* handler, void* userData, const char* bytes,
                                                       int count, const char* fileName)
{
    FreeParser();
    userData_ = userData;
    given_ = count > 0 ? count : 0;
    expanded_ = 0;
    refused_ = false;
    context_ = xmlCreatePushParserCtxt(handler, userData, bytes, count, fileName);
    if (context_) {
        // Entities are substituted (attribute values arrive decoded); the
        // loader below refuses every external entity and DTD.
        xmlCtxtUseOptions(context_, XML_PARSE_NOENT | XML_PARSE_NONET);
        context_->loadsubset = 0;
        context_->validate = 0;
        // The context's own copy of the handlers: every reference is counted.
        if (context_->sax)
            context_->sax->getEntity = ::ExpandEntity;
    }
    return context_;
}

int CXmlParserInterface::ParseChunk(const char* bytes, int count, bool terminate)
{
    if (!context_)
        return 1;
    if (bytes && count > 0)
        given_ += count;
    return xmlParseChunk(context_, bytes, count, terminate ? 1 : 0);
}

xmlEntityPtr CXmlParserInterface::ExpandEntity(void* data, const xmlChar* name)
{
    if (!context_ || refused_)
        return nullptr;
    // Without data of the caller's, each handler is given the context that
    // calls it: the document's, or one the parser makes for an entity's
    // text while expanding it.
    const xmlParserCtxtPtr calling = userData_ ? context_ : static_cast<xmlParserCtxtPtr>(data);
    xmlEntityPtr entity = xmlSAX2GetEntity(calling, name);
    // Inside the document type declaration a reference expands nothing
    // into the document (the parser looks up what it declares, too).
    if (!entity || calling->inSubset != 0 || entity->etype == XML_INTERNAL_PREDEFINED_ENTITY)
        return entity;
    // A document this program writes declares no entity. One long entity
    // referenced over and over cost minutes and gigabytes before the
    // parser's own checks, which look at nesting only, said a word.
    expanded_ += entity->length;
    if (expanded_ <= kEntityExpansionFactor * given_)
        return entity;
    refused_ = true;
    static_assert(kEntityExpansionFactor == 4, "the message names the factor");
    if (context_->sax && context_->sax->error)
        context_->sax->error(context_->userData,
                             "Entity '%s' expands the document to more than four times its size: the document is not "
                             "read further.\n",
                             reinterpret_cast<const char*>(name));
    context_->wellFormed = 0;
    xmlStopParser(context_);
    if (calling != context_)
        xmlStopParser(calling);
    return nullptr;
}

void CXmlParserInterface::FreeParser()
{
    if (context_) {
        xmlFreeParserCtxt(context_);
        context_ = nullptr;
    }
    userData_ = nullptr;
}

void CXmlParserInterface::StopParser()
{
    if (context_)
        xmlStopParser(context_);
}

void CXmlParserInterface::Cleanup()
{
    FreeParser();
}

char* CXmlParserInterface::EncodeEntities(const char* utf8)
{
    if (!utf8)
        return nullptr;
    xmlChar* encoded = xmlEncodeEntitiesReentrant(nullptr, reinterpret_cast<const xmlChar*>(utf8));
    if (!encoded)
        return nullptr;
    // libxml2 leaves quotes alone and writes a carriage return as a
    // character reference; the files want both the other way round.
    std::string out;
    out.reserve(strlen(reinterpret_cast<char*>(encoded)) + 16);
    for (const char* p = reinterpret_cast<char*>(encoded); *p; ++p) {
        if (*p == '"')
            out += "&quot;";
        else if (*p == '\'')
            out += "&apos;";
        else if (strncmp(p, "&#13;", 5) == 0) {
            out += '\r';
            p += 4;
        } else
            out += *p;
    }
    xmlFree(encoded);
    char* result = static_cast<char*>(malloc(out.size() + 1));
    if (result)
        memcpy(result, out.c_str(), out.size() + 1);
    return result;
}
