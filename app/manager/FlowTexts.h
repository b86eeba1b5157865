// The texts and alerts that the flows show, looked up by key in the localized strings.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "manager/FlowPrompter.h"

namespace quenta {

class FlowTexts {
public:
    static QString text(const QString &key);
    // The text of key with its "%@" replaced by value (percent signs in value kept as they are).
    static QString filled(const QString &key, const QString &value);
    // "%ld.%02ld": version number and revision with at least two digits.
    static QString versionText(long version, long revision);

    static FlowPrompter::Alert alert(FlowPrompter::AlertStyle style, const QString &message,
                                     const QString &informativeText,
                                     const QString &detail = QString());
    // The searching message: two lines.
    static QString searchingMessage();
    // The download failure alert ("WID305" filled with "WID304"), critical.
    static FlowPrompter::Alert downloadFailureAlert(const QString &detail = QString());
    // The alert for a catalog error code: "WID316" for 2, the download failure alert otherwise.
    static FlowPrompter::Alert catalogErrorAlert(int code);

    // The alert that tells the outcome of an update, chosen from its result dictionary
    // ("kUpdateMessageDict", "kStatusTypeDict"); none for outcomes without an alert.
    static std::optional<FlowPrompter::Alert> updateOutcomeAlert(const QVariantMap &result);
    // The alert that ends an update whose firmware was sent and then checked: the update-complete
    // alert naming the version now running, or why the printer does not run it. reason is the
    // check's outcome in words.
    static FlowPrompter::Alert verificationOutcomeAlert(bool verified, const QString &reason);
};

} // namespace quenta
