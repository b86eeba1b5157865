// A catalog-sized document read under the rules of FirmwareXMLDocument, its root element handed
// to a handler piece by piece in document order, without a tree kept of it.
#include "FirmwareXMLReader.h"

#include "FirmwareXMLDocument.h"
#include "ParseReport.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace quenta {

namespace {

const char *text(const xmlChar *characters) {
    return reinterpret_cast<const char *>(characters);
}

// Attributes as the parser reports them: five pointers each (local name, prefix, namespace,
// value, end of the value).
class StreamedAttributes final : public FirmwareXMLReader::Attributes {
public:
    StreamedAttributes(xmlDocPtr doc, const xmlChar **attributes, int count)
        : doc_(doc), attributes_(attributes), count_(count) {}

    int size() const override { return count_; }

    QString name(int i) const override {
        const QString local = QString::fromUtf8(text(attributes_[5 * i]));
        if (const xmlChar *prefix = attributes_[5 * i + 1])
            return QString::fromUtf8(text(prefix)) + u':' + local;
        return local;
    }

    // The value as the tree builder stores it: a value the parser left as written ends at its
    // quote; one it rewrote ends at a terminating zero and may hold character references that
    // are read once more.
    QString value(int i) const override {
        const xmlChar *value = attributes_[5 * i + 3];
        const xmlChar *end = attributes_[5 * i + 4];
        if (*end != 0)
            return QString::fromUtf8(text(value), end - value);
        xmlNodePtr list = xmlStringLenGetNodeList(doc_, value, int(end - value));
        QString result = FirmwareXMLDocument::takeXmlString(xmlNodeListGetString(doc_, list, 1));
        xmlFreeNodeList(list);
        return result;
    }

private:
    xmlDocPtr doc_;
    const xmlChar **attributes_;
    int count_;
};

// The attributes of an element of a tree.
class TreeAttributes final : public FirmwareXMLReader::Attributes {
public:
    explicit TreeAttributes(const xmlAttr *first) : first_(first) {
        for (const xmlAttr *attr = first; attr; attr = attr->next)
            ++count_;
    }

    int size() const override { return count_; }
    QString name(int i) const override { return FirmwareXMLDocument::attributeName(at(i)); }
    QString value(int i) const override { return FirmwareXMLDocument::attributeValue(at(i)); }

private:
    const xmlAttr *at(int i) const {
        const xmlAttr *attr = first_;
        while (i-- > 0)
            attr = attr->next;
        return attr;
    }

    const xmlAttr *first_;
    int count_ = 0;
};

// The state of one streamed read, reached from the parser's context.
struct StreamState {
    FirmwareXMLReader::Handler *handler = nullptr;
    // Open elements.
    int depth = 0;
    // The document needs the tree: the streamed read was stopped.
    bool needsTree = false;
};

StreamState &stateOf(void *context) {
    return *static_cast<StreamState *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void leaveToTree(void *context) {
    stateOf(context).needsTree = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// A document type declaration brings validation, which needs the tree.
void onInternalSubset(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
    leaveToTree(context);
}

void onStartElement(void *context, const xmlChar *localName, const xmlChar *prefix, const xmlChar *,
                    int, const xmlChar **, int attributeCount, int, const xmlChar **attributes) {
    // The tree builder checks xml:id values and registers them (a duplicate is an error).
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar *attributePrefix = attributes[5 * i + 1];
        if (attributePrefix && xmlStrEqual(attributePrefix, BAD_CAST "xml") &&
            xmlStrEqual(attributes[5 * i], BAD_CAST "id"))
            return leaveToTree(context);
    }
    StreamState &state = stateOf(context);
    ++state.depth;
    state.handler->startElement(text(localName), prefix != nullptr,
                                StreamedAttributes(static_cast<xmlParserCtxtPtr>(context)->myDoc,
                                                   attributes, attributeCount));
}

void onEndElement(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
    StreamState &state = stateOf(context);
    --state.depth;
    state.handler->endElement();
}

void onCharacters(void *context, const xmlChar *characters, int length) {
    StreamState &state = stateOf(context);
    if (state.depth > 0)
        state.handler->characters(text(characters), length);
}

void onComment(void *context, const xmlChar *) {
    StreamState &state = stateOf(context);
    if (state.depth > 0)
        state.handler->comment();
}

void onProcessingInstruction(void *context, const xmlChar *, const xmlChar *) {
    StreamState &state = stateOf(context);
    if (state.depth > 0)
        state.handler->processingInstruction();
}

// Parses bytes and hands the content over as it comes. False when the document needs the tree;
// otherwise problem tells whether the document is usable.
bool readStreamed(const QByteArray &bytes, FirmwareXMLReader::Handler &handler, QString &problem) {
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        problem = QStringLiteral("out of memory");
        return true;
    }
    StreamState state;
    state.handler = &handler;
    ctxt->_private = &state;
    // The document itself is still started and ended by libxml2's own handlers; no node is
    // added to it.
    xmlSAXHandler *sax = ctxt->sax;
    sax->internalSubset = onInternalSubset;
    sax->startElementNs = onStartElement;
    sax->endElementNs = onEndElement;
    sax->characters = onCharacters;
    sax->ignorableWhitespace = onCharacters;
    sax->cdataBlock = onCharacters;
    sax->comment = onComment;
    sax->processingInstruction = onProcessingInstruction;
    sax->serror = reportStructuredError;

    ParseReport report;
    ParseReportScope scope(&report);
    handler.startDocument();
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      FirmwareXMLDocument::ParserOptions);
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    if (doc)
        xmlFreeDoc(doc);
    if (state.needsTree)
        return false;
    if (!doc || !wellFormed || report.errorCount > 0)
        problem = report.firstErrorOr(QStringLiteral("not well-formed XML"));
    return true;
}

void handOver(const xmlNode *node, FirmwareXMLReader::Handler &handler) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
        handler.startElement(text(node->name), node->ns && node->ns->prefix,
                             TreeAttributes(node->properties));
        for (const xmlNode *child = node->children; child; child = child->next)
            handOver(child, handler);
        handler.endElement();
        break;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (node->content)
            handler.characters(text(node->content), int(std::strlen(text(node->content))));
        break;
    case XML_COMMENT_NODE:
        handler.comment();
        break;
    case XML_PI_NODE:
        handler.processingInstruction();
        break;
    default:
        break;
    }
}

} // namespace

QString FirmwareXMLReader::read(const QByteArray &bytes, Handler &handler, Mode mode) {
    setUpXMLParsing();
    if (QString problem = FirmwareXMLDocument::checkInputSize(bytes); !problem.isEmpty())
        return problem;
    if (mode == Mode::Streamed) {
        QString problem;
        if (readStreamed(bytes, handler, problem))
            return problem;
    }
    const FirmwareXMLDocument document = FirmwareXMLDocument::fromData(bytes);
    if (!document.isUsable())
        return document.problem();
    handler.startDocument();
    if (const xmlNode *root = document.rootElement())
        handOver(root, handler);
    return QString();
}

} // namespace quenta
