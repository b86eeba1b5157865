// quenta trust: shows the TLS certificate an ipps:// printer presents and, once confirmed,
// trusts it in place of the one pinned before.
#include "cli/QuentaCli.h"

#include <QJsonObject>

#include "printers/PrinterCertificate.h"

namespace quenta {

namespace {

// The accessor's codes that this command tells apart.
constexpr int32_t kNotReachable = 10401;
constexpr int32_t kNotTrusted = 10422;

QJsonObject certificateJson(const QString &uri, const CertificateInfo &info) {
    return {{QStringLiteral("printer"), uri},
            {QStringLiteral("fingerprint"), info.fingerprint},
            {QStringLiteral("pinned"), info.pinned},
            {QStringLiteral("trust"), info.trust},
            {QStringLiteral("expiration"), info.expiration}};
}

} // namespace

void QuentaCli::runTrustCommand() {
    const QString uri = options_.printer;
    if (!uri.startsWith(QLatin1String("ipps://"), Qt::CaseInsensitive)) {
        fail(ExitUsage, QStringLiteral("the command trust needs the printer's ipps:// address "
                                       "(as the refusal of its certificate names it), not \"%1\"")
                            .arg(uri));
        return;
    }
    CertificateInfo info;
    const int32_t reviewed = PrinterCertificate::review(uri, info);
    if (reviewed != 0) {
        fail(reviewed == kNotReachable ? ExitNoPrinter : ExitFailed,
             QStringLiteral("cannot read the TLS certificate of the printer %1 (result %2)")
                 .arg(uri)
                 .arg(reviewed));
        return;
    }
    out_.message(QStringLiteral("The printer %1 presents the TLS certificate\n  SHA-256 %2\n  "
                                "valid until %3\nTrusted before: %4")
                     .arg(uri, info.fingerprint, info.expiration,
                          info.pinned.isEmpty() ? QStringLiteral("none") : info.pinned));
    if (info.trust == QLatin1String("expired")) {
        fail(ExitFailed,
             QStringLiteral("the certificate of the printer %1 has expired and cannot be "
                            "trusted; renew the printer's certificate")
                 .arg(uri),
             certificateJson(uri, info));
        return;
    }
    auto done = [&](const QString &message) {
        out_.result(message);
        if (options_.json) {
            QJsonObject object = certificateJson(uri, info);
            object.insert(QStringLiteral("success"), true);
            object.insert(QStringLiteral("message"), message);
            object.insert(QStringLiteral("exitCode"), ExitDone);
            out_.jsonLine(object);
        }
        finish(ExitDone);
    };
    if (info.trust == QLatin1String("pinned")) {
        done(QStringLiteral("the certificate of the printer %1 is already trusted").arg(uri));
        return;
    }
    FlowPrompter::Question question;
    question.style = FlowPrompter::AlertStyle::Warning;
    question.message = QStringLiteral("Trust this certificate for the printer %1?").arg(uri);
    question.informativeText =
        info.pinned.isEmpty()
            ? QStringLiteral("Only trust it if it is the certificate the printer shows itself.")
            : QStringLiteral("It is not the certificate trusted before. Only trust it if the "
                             "printer's certificate was renewed on purpose.");
    question.defaultButtonTitle = QStringLiteral("Trust");
    question.otherButtonTitle = QStringLiteral("Cancel");
    if (!prompter_.askQuestion(question)) {
        fail(ExitCancelled,
             QStringLiteral("the certificate of the printer %1 was not trusted").arg(uri),
             certificateJson(uri, info));
        return;
    }
    const QString shown = info.fingerprint;
    const int32_t pinned = PrinterCertificate::pin(uri, shown, info);
    if (pinned != 0) {
        fail(pinned == kNotReachable ? ExitNoPrinter : ExitFailed,
             pinned == kNotTrusted
                 ? QStringLiteral("the certificate of the printer %1 can no longer be trusted "
                                  "(result %2)")
                       .arg(uri)
                       .arg(pinned)
                 : QStringLiteral("the certificate of the printer %1 was not trusted: it is no "
                                  "longer the one shown, or it cannot be stored (result %2)")
                       .arg(uri)
                       .arg(pinned),
             certificateJson(uri, info));
        return;
    }
    done(QStringLiteral("the certificate SHA-256 %1 of the printer %2 is trusted now")
             .arg(shown, uri));
}

} // namespace quenta
