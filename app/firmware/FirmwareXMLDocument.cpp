// A locally stored catalog or release-note file parsed with libxml2 under strict limits.
#include "FirmwareXMLDocument.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace quenta {

namespace {

// What the parser and the validator reported during one parse on this thread.
struct ParseReport {
    int errorCount = 0;
    QString firstError;

    void add(const QString &message) {
        if (errorCount++ == 0)
            firstError = message.trimmed();
    }
};

// Set while this thread parses a document of ours: the entity loader then refuses everything,
// and errors are collected here instead of being printed.
thread_local ParseReport *currentReport = nullptr;

xmlExternalEntityLoader previousLoader = nullptr;

// The process has one entity loader; outside our own parses it hands over to the one that was
// installed before, so other users of libxml2 in the process keep their behaviour.
xmlParserInputPtr refusingEntityLoader(const char *url, const char *id, xmlParserCtxtPtr ctxt) {
    if (currentReport) {
        currentReport->add(QStringLiteral("the document refers to an outside resource (%1)")
                               .arg(QString::fromUtf8(url ? url : (id ? id : ""))));
        return nullptr;
    }
    return previousLoader ? previousLoader(url, id, ctxt) : nullptr;
}

void setUpLibxml() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(refusingEntityLoader);
    });
}

void structuredError(void *, xmlErrorPtr error) {
    if (!currentReport || !error || error->level < XML_ERR_ERROR)
        return;
    QString message = QString::fromUtf8(error->message ? error->message : "parser error");
    if (error->line > 0)
        message = QStringLiteral("line %1: %2").arg(error->line).arg(message.trimmed());
    currentReport->add(message);
}

void validityError(void *, const char *format, ...) {
    if (!currentReport)
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    currentReport->add(QStringLiteral("not valid: %1").arg(QString::fromUtf8(buffer)));
}

void validityWarning(void *, const char *, ...) {}

bool hasEntries(void *table) {
    return table && xmlHashSize(static_cast<xmlHashTablePtr>(table)) > 0;
}

QString takeXmlString(xmlChar *text) {
    if (!text)
        return QString();
    QString result = QString::fromUtf8(reinterpret_cast<const char *>(text));
    xmlFree(text);
    return result;
}

// Marks this thread as parsing one of our documents for the lifetime of the object.
class ReportScope {
public:
    explicit ReportScope(ParseReport *report) : previous_(currentReport) { currentReport = report; }
    ~ReportScope() { currentReport = previous_; }
    ReportScope(const ReportScope &) = delete;
    ReportScope &operator=(const ReportScope &) = delete;

private:
    ParseReport *previous_;
};

} // namespace

FirmwareXMLDocument FirmwareXMLDocument::fromFile(const QString &path) {
    FirmwareXMLDocument document;
    // Only regular files: opening a pipe would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        document.problem_ = QStringLiteral("%1 is not a readable file").arg(path);
        return document;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.problem_ = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return document;
    }
    // One byte more than the cap tells an oversized file from one of exactly the cap.
    const QByteArray bytes = file.read(MaxInputSize + 1);
    if (file.error() != QFileDevice::NoError) {
        document.problem_ = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return document;
    }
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
    setUpLibxml();
    if (bytes.size() > MaxInputSize) {
        problem_ = QStringLiteral("the file is larger than %1 bytes").arg(MaxInputSize);
        return;
    }
    if (bytes.isEmpty()) {
        problem_ = QStringLiteral("the file is empty");
        return;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        problem_ = QStringLiteral("out of memory");
        return;
    }
    ParseReport report;
    ReportScope scope(&report);
    ctxt->sax->serror = structuredError;
    // No network, no entity substitution, no external DTD, the default size and depth limits;
    // small texts stored inside their nodes (the tree is only read).
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_COMPACT);
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);

    auto refuse = [&](const QString &why) {
        if (doc)
            xmlFreeDoc(doc);
        problem_ = why;
    };
    if (!doc || !wellFormed || report.errorCount > 0)
        return refuse(report.firstError.isEmpty() ? QStringLiteral("not well-formed XML")
                                                  : report.firstError);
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
        validator->error = validityError;
        validator->warning = validityWarning;
        const int valid = xmlValidateDocument(validator, doc);
        xmlFreeValidCtxt(validator);
        if (valid != 1 || report.errorCount > 0)
            return refuse(report.firstError.isEmpty() ? QStringLiteral("not valid")
                                                      : report.firstError);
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
