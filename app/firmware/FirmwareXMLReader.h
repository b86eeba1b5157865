// A catalog-sized document read under the rules of FirmwareXMLDocument, its root element handed
// to a handler piece by piece in document order, without a tree kept of it.
#pragma once

#include <QByteArray>
#include <QString>

namespace quenta {

// The parser, its options, limits and error reports are those of FirmwareXMLDocument, so that a
// document is accepted or refused the same way and, when accepted, hands over the same content.
// Documents with a document type declaration (validated against it) or with xml:id attributes
// (checked and registered by libxml2's tree builder) are parsed into a tree first and handed
// over from it; all others are handed over while the parser reads them.
class FirmwareXMLReader {
public:
    // The attributes of one element, in document order.
    class Attributes {
    public:
        virtual int size() const = 0;
        // The qualified name ("prefix:name" or "name") and the value of attribute i.
        virtual QString name(int i) const = 0;
        virtual QString value(int i) const = 0;

    protected:
        ~Attributes() = default;
    };

    // Receives the root element and everything inside it.
    class Handler {
    public:
        virtual ~Handler() = default;
        // Called before anything else, and again when the reading starts over from the
        // beginning; what was handed over before then no longer counts.
        virtual void startDocument() = 0;
        // localName is UTF-8; prefixed: the name was written with a namespace prefix.
        virtual void startElement(const char *localName, bool prefixed,
                                  const Attributes &attributes) = 0;
        virtual void endElement() = 0;
        // Text or a CDATA section in UTF-8, not terminated; one text may come in several pieces.
        virtual void characters(const char *text, int length) = 0;
        virtual void comment() = 0;
        virtual void processingInstruction() = 0;
    };

    enum class Mode {
        // Handed over while parsing where the document allows it.
        Streamed,
        // Always parsed into a tree first (to check that both ways agree).
        WholeDocument,
    };

    // Reads bytes: the problem in plain words, or empty when the document is usable. After a
    // problem, what was handed over does not count.
    static QString read(const QByteArray &bytes, Handler &handler, Mode mode = Mode::Streamed);
};

} // namespace quenta
