// The about panel: the application's name, version and copyright from its information table.
#include "ui/AboutViewController.h"

#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "platform/BundleInfo.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"

namespace quenta {

namespace {
QString localizedFirst(const char *key) {
    const QString name = QString::fromLatin1(key);
    const QVariant localized = BundleInfo::localizedInfoDictionary().value(name);
    if (localized.isValid() && !localized.toString().isEmpty())
        return localized.toString();
    return BundleInfo::infoDictionary().value(name).toString();
}
} // namespace

QString AboutViewController::versionLine() {
    // localizedFirst does not fit here, because the fallback is a fixed pattern and not an entry
    // of the plain table.
    QString format =
        BundleInfo::localizedInfoDictionary().value(QStringLiteral("VersionString")).toString();
    if (format.isEmpty())
        format = QStringLiteral("Version %@ (%@)");
    const QVariantMap info = BundleInfo::infoDictionary();
    // The order of the two fills decides which number lands where: 2.1 and then 210 give "Version
    // 2.1 (210)".
    format = PanelSupport::fill(
        format, info.value(QStringLiteral("CFBundleShortVersionString")).toString());
    return PanelSupport::fill(format, info.value(QStringLiteral("CFBundleVersion")).toString());
}

AboutViewController::AboutViewController() {
    QWidget *root = UiLoader::load(QStringLiteral("About"));
    // The cast gives null when the root is missing or is no QDialog.
    oAboutPanel_ = qobject_cast<QDialog *>(root);
    oIconImageView = outlet<QLabel>(root, "oIconImageView");
    oApplicationNameLabel = outlet<QLabel>(root, "oApplicationNameLabel");
    oApplicationVersionLabel = outlet<QLabel>(root, "oApplicationVersionLabel");
    oCopyRightLabel = outlet<QLabel>(root, "oCopyRightLabel");
    const QString name = localizedFirst("CFBundleName");
    if (oApplicationNameLabel)
        oApplicationNameLabel->setText(name);
    if (oApplicationVersionLabel)
        oApplicationVersionLabel->setText(versionLine());
    if (oCopyRightLabel)
        oCopyRightLabel->setText(localizedFirst("NSHumanReadableCopyright"));
    if (oIconImageView)
        oIconImageView->setPixmap(
            QIcon(QStringLiteral(":/quenta/images/QuentaTool.png")).pixmap(96, 96));
    if (auto *close = outlet<QPushButton>(root, "oAboutCloseBtn")) {
        close->setText(PanelSupport::text("WID143"));
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &AboutViewController::closeAboutPanel);
    }
    if (oAboutPanel_) {
        oAboutPanel_->setWindowTitle(name);
        PanelSupport::centerOnScreen(oAboutPanel_);
    }
}

AboutViewController::~AboutViewController() {
    // The QPointer is null if the panel has already been destroyed, and deleting null does
    // nothing.
    delete oAboutPanel_.data();
}

void AboutViewController::showAbout() {
    if (!oAboutPanel_)
        return;
    oAboutPanel_->show();
    oAboutPanel_->raise();
    oAboutPanel_->activateWindow();
}

bool AboutViewController::isAboutPanelShown() {
    // More than a query: a visible panel is also raised and activated, while a hidden one stays
    // hidden.
    if (!oAboutPanel_ || !oAboutPanel_->isVisible())
        return false;
    oAboutPanel_->raise();
    oAboutPanel_->activateWindow();
    return true;
}

void AboutViewController::closeAboutPanel() {
    if (oAboutPanel_ && oAboutPanel_->isVisible())
        oAboutPanel_->hide();
}

} // namespace quenta
