// A locally stored catalog or release-note file parsed with libxml2 under strict limits.
#include "FirmwareXMLDocument.h"

#include "ParseReport.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/valid.h>

#include <cstring>

namespace quenta {

namespace {

bool hasEntries(void *table) {
    return table && xmlHashSize(static_cast<xmlHashTablePtr>(table)) > 0;
}

} // namespace

QString FirmwareXMLDocument::readFileBytes(const QString &path, QByteArray &bytes) {
    bytes.clear();
    // Only regular files: opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile())
        return QStringLiteral("%1 is not a readable file").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    // One byte more than the cap tells an oversized file from one of exactly the cap.
    bytes = file.read(MaxInputSize + 1);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    }
    return QString();
}

QString FirmwareXMLDocument::checkInputSize(const QByteArray &bytes) {
    if (bytes.size() > MaxInputSize)
        return QStringLiteral("the file is larger than %1 bytes").arg(MaxInputSize);
    if (bytes.isEmpty())
        return QStringLiteral("the file is empty");
    return QString();
}

QString FirmwareXMLDocument::takeXmlString(xmlChar *text) {
    if (!text)
        return QString();
    QString result = QString::fromUtf8(reinterpret_cast<const char *>(text));
    xmlFree(text);
    return result;
}

FirmwareXMLDocument FirmwareXMLDocument::fromFile(const QString &path) {
    FirmwareXMLDocument document;
    QByteArray bytes;
    document.problem_ = readFileBytes(path, bytes);
    if (document.problem_.isEmpty())
        document.parse(bytes);
    return document;
}

FirmwareXMLDocument FirmwareXMLDocument::fromData(const QByteArray &bytes) {
    FirmwareXMLDocument document;
    document.parse(bytes);
    return document;
}

FirmwareXMLDocument::FirmwareXMLDocument(FirmwareXMLDocument &&other) noexcept
    : doc_(other.doc_), problem_(std::move(other.problem_)) {
    other.doc_ = nullptr;
}

FirmwareXMLDocument &FirmwareXMLDocument::operator=(FirmwareXMLDocument &&other) noexcept {
    if (this != &other) {
        if (doc_)
            xmlFreeDoc(doc_);
        doc_ = other.doc_;
        other.doc_ = nullptr;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

FirmwareXMLDocument::~FirmwareXMLDocument() {
    if (doc_)
        xmlFreeDoc(doc_);
}

void FirmwareXMLDocument::parse(const QByteArray &bytes) {
    setUpXMLParsing();
    problem_ = checkInputSize(bytes);
    if (!problem_.isEmpty())
        return;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        problem_ = QStringLiteral("out of memory");
        return;
    }
    ParseReport report;
    ParseReportScope scope(&report);
    ctxt->sax->serror = reportStructuredError;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      ParserOptions);
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);

    auto refuse = [&](const QString &why) {
        if (doc)
            xmlFreeDoc(doc);
        problem_ = why;
    };
    if (!doc || !wellFormed || report.errorCount > 0)
        return refuse(report.firstErrorOr(QStringLiteral("not well-formed XML")));
    if (doc->extSubset)
        return refuse(QStringLiteral("the document refers to an external DTD"));
    if (xmlDtdPtr dtd = doc->intSubset) {
        if (hasEntries(dtd->entities) || hasEntries(dtd->pentities))
            return refuse(QStringLiteral("the document declares entities"));
        // A DTD named outside the document is never fetched; without it the document cannot be
        // validated, so it is held to well-formedness and the readers' own rules, like one
        // without any DTD.
        if (dtd->ExternalID || dtd->SystemID) {
            doc_ = doc;
            return;
        }
        xmlValidCtxtPtr validator = xmlNewValidCtxt();
        if (!validator)
            return refuse(QStringLiteral("out of memory"));
        validator->error = reportValidityError;
        validator->warning = dropValidityWarning;
        const int valid = xmlValidateDocument(validator, doc);
        xmlFreeValidCtxt(validator);
        if (valid != 1 || report.errorCount > 0)
            return refuse(report.firstErrorOr(QStringLiteral("not valid")));
    }
    doc_ = doc;
}

xmlNodePtr FirmwareXMLDocument::rootElement() const {
    return doc_ ? xmlDocGetRootElement(doc_) : nullptr;
}

bool FirmwareXMLDocument::isBlankText(const xmlNode *node) {
    if (!node || (node->type != XML_TEXT_NODE && node->type != XML_CDATA_SECTION_NODE))
        return false;
    for (const xmlChar *c = node->content; c && *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r')
            return false;
    }
    return true;
}

bool FirmwareXMLDocument::isNameless(const xmlNode *node) {
    return node && (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE ||
                    node->type == XML_COMMENT_NODE);
}

bool FirmwareXMLDocument::isElementNamed(const xmlNode *node, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && !(node->ns && node->ns->prefix) &&
           node->name && std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

QString FirmwareXMLDocument::nodeText(const xmlNode *node) {
    if (!node)
        return QString();
    // The usual element holds a single text node: read it in place.
    const xmlNode *child = node->children;
    if (node->type == XML_ELEMENT_NODE) {
        if (!child)
            return QStringLiteral("");
        if (!child->next && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE))
            return QString::fromUtf8(reinterpret_cast<const char *>(child->content));
    }
    return takeXmlString(xmlNodeGetContent(node));
}

QString FirmwareXMLDocument::attributeName(const xmlAttr *attr) {
    if (!attr || !attr->name)
        return QString();
    const QString local = QString::fromUtf8(reinterpret_cast<const char *>(attr->name));
    if (attr->ns && attr->ns->prefix)
        return QString::fromUtf8(reinterpret_cast<const char *>(attr->ns->prefix)) + u':' + local;
    return local;
}

QString FirmwareXMLDocument::attributeValue(const xmlAttr *attr) {
    if (!attr)
        return QString();
    return takeXmlString(xmlNodeListGetString(attr->doc, attr->children, 1));
}

} // namespace quenta
