// quenta trust: shows the TLS certificate an ipps:// printer presents and, once confirmed,
// trusts it in place of the one pinned before.
#include "cli/QuentaCli.h"

#include "cli/CliTexts.h"
#include "manager/FlowTexts.h"

#include <QJsonObject>

#include "printers/PrinterCertificate.h"

namespace quenta {

namespace {

// The accessor's codes that this command tells apart.
constexpr int32_t kNotReachable = 10401;
constexpr int32_t kNotTrusted = 10422;

// Failures after the review pass these fields to fail() as extras, and done() adds success,
// message and exitCode to them, so both kinds of last line describe the certificate alike.
QJsonObject certificateJson(const QString &uri, const CertificateInfo &info) {
    return {{QStringLiteral("printer"), uri},
            {QStringLiteral("fingerprint"), info.fingerprint},
            {QStringLiteral("pinned"), info.pinned},
            {QStringLiteral("trust"), info.trust},
            {QStringLiteral("expiration"), info.expiration}};
}

} // namespace

// Runs straight through without a search: review, show, ask, pin. Each path ends in exactly one
// call to fail() or done().
void QuentaCli::runTrustCommand() {
    const QString uri = options_.printer;
    if (!uri.startsWith(QLatin1String("ipps://"), Qt::CaseInsensitive)) {
        fail(ExitUsage, cliText("quenta.trust.needsIpps").arg(uri));
        return;
    }
    CertificateInfo info;
    const int32_t reviewed = PrinterCertificate::review(uri, info);
    if (reviewed != 0) {
        // 10401 exits with ExitNoPrinter, any other nonzero code with ExitFailed. No certificate
        // fields go along, since the review did not succeed.
        fail(reviewed == kNotReachable ? ExitNoPrinter : ExitFailed,
             cliText("quenta.trust.cannotRead").arg(uri).arg(reviewed));
        return;
    }
    out_.message(cliText("quenta.trust.presents")
                     .arg(uri, info.fingerprint, info.expiration,
                          info.pinned.isEmpty() ? cliText("quenta.trust.none") : info.pinned));
    // Stops before the question, so an expired certificate cannot be confirmed here.
    if (info.trust == QLatin1String("expired")) {
        fail(ExitFailed, cliText("quenta.trust.expired").arg(uri), certificateJson(uri, info));
        return;
    }
    // Captures by reference, so the JSON shows info as it stands when done() is called, after
    // pin() on the last path.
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
    // Repeating the command for a pinned certificate succeeds without asking or pinning again.
    if (info.trust == QLatin1String("pinned")) {
        done(cliText("quenta.trust.alreadyTrusted").arg(uri));
        return;
    }
    FlowPrompter::Question question;
    question.style = FlowPrompter::AlertStyle::Warning;
    question.message = cliText("quenta.trust.question").arg(uri);
    question.informativeText =
        info.pinned.isEmpty() ? cliText("quenta.trust.firstTime") : cliText("quenta.trust.changed");
    question.defaultButtonTitle = cliText("quenta.trust.button");
    question.otherButtonTitle = FlowTexts::text(QStringLiteral("WID147"));
    if (!prompter_.askQuestion(question)) {
        fail(ExitCancelled, cliText("quenta.trust.declined").arg(uri), certificateJson(uri, info));
        return;
    }
    // Keeps the fingerprint the user confirmed apart from info, which pin() also receives; the
    // request and the final message both use this copy.
    const QString shown = info.fingerprint;
    const int32_t pinned = PrinterCertificate::pin(uri, shown, info);
    if (pinned != 0) {
        // The exit code and the text are chosen separately: 10422 gives ExitFailed with its own
        // text, 10401 gives ExitNoPrinter with the general one.
        fail(pinned == kNotReachable ? ExitNoPrinter : ExitFailed,
             pinned == kNotTrusted ? cliText("quenta.trust.noLongerTrusted").arg(uri).arg(pinned)
                                   : cliText("quenta.trust.notStored").arg(uri).arg(pinned),
             certificateJson(uri, info));
        return;
    }
    done(cliText("quenta.trust.trusted").arg(shown, uri));
}

} // namespace quenta
