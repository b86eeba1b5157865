// What libxml2 reports while one of our documents is parsed, and the process-wide set-up that
// keeps every parse of ours from reaching outside its document.
#pragma once

#include <QString>

#include <libxml/xmlerror.h>

namespace quenta {

// The errors reported during one parse on this thread: how many, and the first one.
struct ParseReport {
    int errorCount = 0;
    QString firstError;

    void add(const QString &message);
    // The first error, or fallback when nothing was said.
    QString firstErrorOr(const QString &fallback) const {
        return firstError.isEmpty() ? fallback : firstError;
    }
};

// Installs, once per process, the entity loader that refuses everything while one of our parses
// runs on the calling thread (and hands over to the previous loader otherwise).
void setUpXMLParsing();

// Marks this thread as parsing one of our documents for the lifetime of the object: the entity
// loader refuses, and the callbacks below file what they are told in report.
class ParseReportScope {
public:
    explicit ParseReportScope(ParseReport *report);
    ~ParseReportScope();
    ParseReportScope(const ParseReportScope &) = delete;
    ParseReportScope &operator=(const ParseReportScope &) = delete;

private:
    ParseReport *previous_;
};

// The parser's structured-error callback: errors (not warnings) go into the current report.
void reportStructuredError(void *, xmlErrorPtr error);
// The validator's callbacks: errors go into the current report, warnings are dropped.
void reportValidityError(void *, const char *format, ...);
void dropValidityWarning(void *, const char *, ...);

} // namespace quenta
