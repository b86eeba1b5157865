// A locally stored catalog or release-note file parsed with libxml2 under strict limits.
#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace quenta {

// Parses without network access, without entity substitution and without loading anything from
// outside the document: a document that declares entities (external or its own) is refused, a
// DTD named outside the document is never loaded (such a document is read unvalidated), the
// input size is capped, the parser's own nesting limit stays on. A document type declaration
// held wholly inside the document is validated. Any parser or validation error makes the
// document unusable.
class FirmwareXMLDocument {
public:
    static constexpr qint64 MaxInputSize = 8 * 1024 * 1024;
    // No network, no entity substitution, no external DTD, the default size and depth limits;
    // small texts stored inside their nodes (the tree is only read).
    static constexpr int ParserOptions = XML_PARSE_NONET | XML_PARSE_COMPACT;
    // The root and item elements that the catalog and the release-note file both use.
    static constexpr const char *RootName = "update_info";
    static constexpr const char *ItemName = "update_data_item";

    // Reads the file at path (a local path; nothing is fetched).
    static FirmwareXMLDocument fromFile(const QString &path);
    // Parses bytes already in memory.
    static FirmwareXMLDocument fromData(const QByteArray &bytes);

    // Reads at most MaxInputSize + 1 bytes of the regular file at path into bytes; the problem
    // in plain words, or empty when read.
    static QString readFileBytes(const QString &path, QByteArray &bytes);
    // Why bytes cannot be parsed at all (too large, empty), or empty.
    static QString checkInputSize(const QByteArray &bytes);

    FirmwareXMLDocument(FirmwareXMLDocument &&other) noexcept;
    FirmwareXMLDocument &operator=(FirmwareXMLDocument &&other) noexcept;
    FirmwareXMLDocument(const FirmwareXMLDocument &) = delete;
    FirmwareXMLDocument &operator=(const FirmwareXMLDocument &) = delete;
    ~FirmwareXMLDocument();

    // True when a document resulted and nothing was reported against it.
    bool isUsable() const { return doc_ != nullptr; }
    // The root element, or nullptr.
    xmlNodePtr rootElement() const;
    // What made the document unusable, in plain words (empty when usable).
    QString problem() const { return problem_; }

    // True for a text or CDATA node made only of XML white space; such nodes between elements
    // are not part of the document's structure.
    static bool isBlankText(const xmlNode *node);
    // True for the nodes without a name: text, CDATA sections and comments.
    static bool isNameless(const xmlNode *node);
    // True for an element without namespace prefix whose name is name (ASCII).
    static bool isElementNamed(const xmlNode *node, const char *name);
    // The whole text of a node: all text below it, concatenated.
    static QString nodeText(const xmlNode *node);
    // Calls visit for each child element of parent named name. False when parent has nothing
    // but blank text inside.
    template <class Visit>
    static bool visitElements(const xmlNode *parent, const char *name, Visit &&visit) {
        bool haveChild = false;
        for (const xmlNode *child = parent->children; child; child = child->next) {
            if (isBlankText(child))
                continue;
            haveChild = true;
            if (isElementNamed(child, name))
                visit(child);
        }
        return haveChild;
    }
    // An attribute's qualified name and its value.
    static QString attributeName(const xmlAttr *attr);
    static QString attributeValue(const xmlAttr *attr);
    // A string libxml2 handed over, as a QString (empty for none); the string is freed.
    static QString takeXmlString(xmlChar *text);

private:
    FirmwareXMLDocument() = default;
    void parse(const QByteArray &bytes);

    xmlDocPtr doc_ = nullptr;
    QString problem_;
};

} // namespace quenta
