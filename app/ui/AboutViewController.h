// The about panel: the application's name, version and copyright from its information table.
#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QLabel;

namespace quenta {

class AboutViewController : public QObject {
    Q_OBJECT
public:
    AboutViewController();
    ~AboutViewController() override;

    void showAbout();
    // True when the panel is on screen; it is then brought to the front.
    bool isAboutPanelShown();
    void closeAboutPanel();

    // The version line: the localized "VersionString" (or "Version %@ (%@)") filled with the
    // marketing and the build version.
    static QString versionLine();

    QDialog *oAboutPanel() const { return oAboutPanel_; }

private:
    QPointer<QDialog> oAboutPanel_;
    QLabel *oIconImageView = nullptr;
    QLabel *oApplicationNameLabel = nullptr;
    QLabel *oApplicationVersionLabel = nullptr;
    QLabel *oCopyRightLabel = nullptr;
};

} // namespace quenta
