// Helpers that every panel controller uses: modal alerts and questions, pauses, centring.
#pragma once

#include <QPixmap>
#include <QString>

#include "manager/FlowPrompter.h"

class QObject;
class QWidget;

namespace quenta {

class PanelSupport {
public:
    PanelSupport() = delete;

    // Runs a modal alert with one button over parent (or over the active window) and waits.
    static void runAlert(const FlowPrompter::Alert &alert, QWidget *parent = nullptr);
    // Runs a modal question; true for the default button.
    static bool runQuestion(const FlowPrompter::Question &question, QWidget *parent = nullptr);
    // Asks for a user name and password in a dialog over parent; false when cancelled.
    static bool runCredentials(const QString &url, const QString &realm, QString &user,
                               QString &password, QWidget *parent = nullptr);

    // Keeps the panels on screen for ms milliseconds: painting and timers go on, the user's
    // input waits until the pause is over.
    static void pause(int ms);
    // Puts window in the middle of its screen.
    static void centerOnScreen(QWidget *window);
    // Enables or disables the title-bar buttons of window together; while they are disabled the
    // window refuses to close.
    static void setTitleBarButtonsEnabled(QWidget *window, bool enabled);
    static bool titleBarButtonsEnabled(const QWidget *window);
    static constexpr const char *kTitleButtonsProperty = "quentaTitleButtonsEnabled";
    // Keeps a progress panel up until its controller takes it off: Esc and the close box do
    // nothing.
    static void keepOpenUntilClosedByController(QWidget *panel);
    // The alert icon that the update and downgrade panels show: the desktop's caution sign (the
    // style's warning icon), not the error icon.
    static QPixmap stopAlertIcon();
    // The text of key in the application's localized strings.
    static QString text(const char *key);
    // "%@" in format replaced once by value (percent signs in value stay as they are).
    static QString fill(const QString &format, const QString &value);
    // The tag of a menu item or control: its "tag" property, else the digits that end its
    // object name, else 0.
    static int tagOf(const QObject *item);
};

} // namespace quenta
