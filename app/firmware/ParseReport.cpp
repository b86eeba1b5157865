// What libxml2 reports while one of our documents is parsed, and the process-wide set-up that
// keeps every parse of ours from reaching outside its document.
#include "ParseReport.h"

#include <libxml/parser.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace quenta {

namespace {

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

} // namespace

void ParseReport::add(const QString &message) {
    if (errorCount++ == 0)
        firstError = message.trimmed();
}

void setUpXMLParsing() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        previousLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(refusingEntityLoader);
    });
}

ParseReportScope::ParseReportScope(ParseReport *report) : previous_(currentReport) {
    currentReport = report;
}

ParseReportScope::~ParseReportScope() {
    currentReport = previous_;
}

void reportStructuredError(void *, xmlErrorPtr error) {
    if (!currentReport || !error || error->level < XML_ERR_ERROR)
        return;
    QString message = QString::fromUtf8(error->message ? error->message : "parser error");
    if (error->line > 0)
        message = QStringLiteral("line %1: %2").arg(error->line).arg(message.trimmed());
    currentReport->add(message);
}

void reportValidityError(void *, const char *format, ...) {
    if (!currentReport)
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    currentReport->add(QStringLiteral("not valid: %1").arg(QString::fromUtf8(buffer)));
}

void dropValidityWarning(void *, const char *, ...) {}

} // namespace quenta
