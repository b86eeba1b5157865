// Helpers that every panel controller uses: modal alerts and questions, pauses, centring.
#include "ui/PanelSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "manager/FlowTexts.h"

namespace quenta {

namespace {
// Builds the modal dialogs that the panels share, along with small widget helpers. runAlert and
// runQuestion fill a QMessageBox through prepare, runCredentials lays out its own QDialog, and all
// three block in exec until the user answers. Each picks its parent with parentOrActive, so a
// hidden panel is passed over for a window in use. Title-bar state and tags are kept as dynamic
// properties on the objects themselves, so nothing has to be registered or released here.
QMessageBox::Icon iconFor(FlowPrompter::AlertStyle style) {
    switch (style) {
    case FlowPrompter::AlertStyle::Warning:
        return QMessageBox::Warning;
    case FlowPrompter::AlertStyle::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// The given parent counts only while it is visible. A modal widget comes before the active window,
// so that a new dialog stacks over the one that already blocks input. The result can be null,
// which leaves the dialog without a parent.
QWidget *parentOrActive(QWidget *parent) {
    if (parent && parent->isVisible())
        return parent;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void prepare(QMessageBox &box, FlowPrompter::AlertStyle style, const QString &message,
             const QString &informative) {
    box.setIcon(iconFor(style));
    box.setWindowTitle(PanelSupport::text("WID103"));
    box.setWindowModality(Qt::ApplicationModal);
    // An empty message leaves only the explanatory text; show that one as the message then.
    if (message.isEmpty()) {
        box.setText(informative);
    } else {
        box.setText(message);
        box.setInformativeText(informative);
    }
    // With the default format Qt guesses from the content whether a text is rich text; plain text
    // shows any markup in the message as typed.
    box.setTextFormat(Qt::PlainText);
}
// Swallows the user's ways of closing a panel. Only a spontaneous close event, one from the window
// system, is stopped; a close() or hide() from code still works, which is how a controller takes
// its panel off.
class KeepOpenFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            // A close event starts out accepted, and Qt closes the window if it stays so;
            // returning true alone would not keep the panel open.
            event->ignore();
            return true;
        }
        // QDialog turns Escape into reject(), which would hide the panel, so the key press must
        // not reach it.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void PanelSupport::keepOpenUntilClosedByController(QWidget *panel) {
    // The panel owns the filter, so the two are destroyed together.
    if (panel)
        panel->installEventFilter(new KeepOpenFilter(panel));
}

QString PanelSupport::text(const char *key) {
    return FlowTexts::text(QString::fromLatin1(key));
}

QString PanelSupport::fill(const QString &format, const QString &value) {
    QString result = format;
    // Only the first marker is replaced: "%@ and %@" filled with "A" gives "A and %@". A marker
    // inside value is not expanded, since the search is over before value goes in.
    const qsizetype at = result.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        result.replace(at, 2, value);
    return result;
}

void PanelSupport::runAlert(const FlowPrompter::Alert &alert, QWidget *parent) {
    QMessageBox box(parentOrActive(parent));
    prepare(box, alert.style, alert.message, alert.informativeText);
    if (!alert.detail.isEmpty())
        box.setDetailedText(alert.detail);
    QPushButton *ok = box.addButton(
        alert.buttonTitle.isEmpty() ? text("WID143") : alert.buttonTitle, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // Escape and the close box need a button to stand for when the buttons are custom ones; here
    // they count as the single button.
    box.setEscapeButton(ok);
    box.exec();
}

bool PanelSupport::runQuestion(const FlowPrompter::Question &question, QWidget *parent) {
    QMessageBox box(parentOrActive(parent));
    prepare(box, question.style, question.message, question.informativeText);
    QPushButton *yes = box.addButton(question.defaultButtonTitle, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(question.otherButtonTitle, QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Dismissing the question with Escape or the close box counts as the other button, so the
    // result is false.
    box.setEscapeButton(no);
    box.exec();
    // With custom buttons the return value of exec is opaque, so the clicked button is compared
    // instead.
    return box.clickedButton() == yes;
}

// user is both input and output: it fills the field at the start. Both strings are written only
// after acceptance, so a cancel leaves the caller's values unchanged.
bool PanelSupport::runCredentials(const QString &url, const QString &realm, QString &user,
                                  QString &password, QWidget *parent) {
    QDialog dialog(parentOrActive(parent));
    dialog.setObjectName(QStringLiteral("oAuthenticationDialog"));
    dialog.setWindowTitle(text("WID103"));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    // The server is named by its host and port only: the address may carry a long path.
    const QUrl address(url);
    // QUrl::port returns -1 when the address names no port, and the host then stands alone; with
    // port 8080 the text is the host followed by ":8080".
    const QString server = address.port() > 0
                               ? QStringLiteral("%1:%2").arg(address.host()).arg(address.port())
                               : address.host();
    // An address that yields no host is shown whole, so the prompt still names something.
    QString prompt = fill(text("WID321"), server.isEmpty() ? url : server);
    if (!realm.isEmpty())
        prompt += QLatin1Char('\n') + fill(text("WID322"), realm);
    auto *intro = new QLabel(prompt);
    // The realm and address are inserted as received, so any markup in them must appear as plain
    // characters.
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    auto *userField = new QLineEdit(user);
    userField->setObjectName(QStringLiteral("oAuthUserField"));
    auto *passwordField = new QLineEdit;
    passwordField->setObjectName(QStringLiteral("oAuthPasswordField"));
    passwordField->setEchoMode(QLineEdit::Password);
    form->addRow(text("WID319"), userField);
    form->addRow(text("WID320"), passwordField);
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(text("WID143"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(text("WID147"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(380, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    user = userField->text();
    password = passwordField->text();
    return true;
}

// Runs a nested event loop, so other slots can run before this returns; callers must expect that
// their state may have changed meanwhile.
void PanelSupport::pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void PanelSupport::centerOnScreen(QWidget *window) {
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Wrapped texts in another language may need more room than the layout's first size.
    if (!window->isVisible())
        window->resize(window->size().expandedTo(window->sizeHint()));
    // The frame geometry includes the title bar and borders, and move() also places the frame's
    // corner, so the whole window is centred. The available area leaves out docks and task bars.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void PanelSupport::setTitleBarButtonsEnabled(QWidget *window, bool enabled) {
    // Changing the window flags would hide and re-show the window under an open panel; the
    // window's close handler reads this property instead and refuses to close while it is off.
    if (window)
        window->setProperty(kTitleButtonsProperty, enabled);
}

bool PanelSupport::titleBarButtonsEnabled(const QWidget *window) {
    const QVariant value = window ? window->property(kTitleButtonsProperty) : QVariant();
    // A window whose property was never set counts as enabled, and so does a null window.
    return !value.isValid() || value.toBool();
}

QPixmap PanelSupport::stopAlertIcon() {
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48);
}

int PanelSupport::tagOf(const QObject *item) {
    if (!item)
        return 0;
    const QVariant tag = item->property("tag");
    // A valid property decides alone, even when it converts to 0; the name is not consulted then.
    if (tag.isValid())
        return tag.toInt();
    // The digits must end the name: "menu2Item107" gives 107, and "item107x" gives 0.
    static const QRegularExpression digits(QStringLiteral("(\\d+)$"));
    const auto match = digits.match(item->objectName());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace quenta
