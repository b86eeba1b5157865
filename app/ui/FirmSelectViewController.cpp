// The firmware source panel: the choice between the web catalog and a firmware file, the path
// field and its browse dialog, and the Next button that hands the choice to the manager.
#include "ui/FirmSelectViewController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "manager/FlowTexts.h"
#include "manager/QuentaManager.h"
#include "ui/CustomTextField.h"
#include "ui/PanelSupport.h"
#include "ui/UiLoader.h"

namespace quenta {

namespace {
// Lets the user choose between the web catalog (tag 1) and a firmware file (tag 0) and passes the
// choice to the manager. The checked button of oSelectRadioBtn is the only record of that choice:
// selectFirmInfo derives from it whether the path widgets are enabled, and showNextWindow reads it
// when Next is pressed. Next stores the choice and then emits searchRequested; it does nothing
// while quentaMgr_ is null. eventFilter adds the label clicks and controls closing.
QString txt(const char *key) {
    return PanelSupport::text(key);
}
} // namespace

FirmSelectViewController::FirmSelectViewController(QObject *parent) : QObject(parent) {
    QWidget *root = UiLoader::load(QStringLiteral("FirmSelect"));
    oFirmSelectPanel_ = qobject_cast<QDialog *>(root);
    oWebDownloadLabel = outlet<QLabel>(root, "oWebDownloadLabel");
    oFirmSelectionLabel = outlet<QLabel>(root, "oFirmSelectionLabel");
    oFirmRefTxtFld = outlet<CustomTextField>(root, "oFirmRefTxtFld");
    oFirmRefBtn = outlet<QPushButton>(root, "oFirmRefBtn");
    oNextBtn = outlet<QPushButton>(root, "oNextBtn");
    oSelectRadioBtn = new QButtonGroup(this);
    // In the layout this name belongs to a container widget, while the member is the button group.
    // Each radio button's tag becomes its id, and the code below relies on the ids 1 and 0.
    if (QWidget *group = outlet<QWidget>(root, "oSelectRadioBtn")) {
        for (QRadioButton *radio : group->findChildren<QRadioButton *>())
            oSelectRadioBtn->addButton(radio, PanelSupport::tagOf(radio));
    }
    if (oFirmSelectPanel_) {
        oFirmSelectPanel_->setWindowTitle(txt("WID318"));
        oFirmSelectPanel_->setWindowIcon(QIcon(QStringLiteral(":/quenta/images/QuentaTool.png")));
        oFirmSelectPanel_->installEventFilter(this);
    }
    if (oWebDownloadLabel)
        oWebDownloadLabel->setText(txt("WID300"));
    if (oFirmSelectionLabel)
        oFirmSelectionLabel->setText(txt("WID301"));
    // A click on a choice's label selects the choice.
    for (QLabel *label : {oWebDownloadLabel, oFirmSelectionLabel})
        if (label)
            label->installEventFilter(this);
    connect(oSelectRadioBtn, &QButtonGroup::idClicked, this, [this] { selectFirmInfo(); });
    if (oFirmRefTxtFld) {
        // The path field and the browse button start disabled, which is the state for the web
        // choice; selectFirmInfo is not called here, so they first change on a click.
        oFirmRefTxtFld->setReadOnly(false);
        oFirmRefTxtFld->setEnabled(false);
    }
    if (oFirmRefBtn) {
        oFirmRefBtn->setText(txt("WID314"));
        oFirmRefBtn->setEnabled(false);
        connect(oFirmRefBtn, &QPushButton::clicked, this, [this] { openRefFirmPath(); });
    }
    if (oNextBtn) {
        oNextBtn->setText(txt("WID315"));
        oNextBtn->setEnabled(true);
        oNextBtn->setDefault(true);
        connect(oNextBtn, &QPushButton::clicked, this, [this] { showNextWindow(); });
    }
}

FirmSelectViewController::~FirmSelectViewController() {
    delete oFirmSelectPanel_.data();
}

int FirmSelectViewController::selectedFirmTag() const {
    // checkedId gives -1 when no button is checked. The callers compare with 0 only, so -1 counts
    // as the web choice.
    return oSelectRadioBtn ? oSelectRadioBtn->checkedId() : 1;
}

void FirmSelectViewController::selectFirmInfo() {
    const bool file = selectedFirmTag() == 0;
    if (oFirmRefTxtFld)
        oFirmRefTxtFld->setEnabled(file);
    if (oFirmRefBtn)
        oFirmRefBtn->setEnabled(file);
}

void FirmSelectViewController::openRefFirmPath() {
    QFileDialog dialog(oFirmSelectPanel_);
    dialog.setObjectName(QStringLiteral("oFirmOpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("*.jdl"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Cancelling the dialog keeps the path that is already in the field.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // setText triggers the field's own length limit, so a path of 1500 characters would be cut to
    // 1023.
    if (oFirmRefTxtFld)
        oFirmRefTxtFld->setText(dialog.selectedFiles().first());
}

void FirmSelectViewController::showNextWindow() {
    if (!quentaMgr_)
        return;
    const int tag = selectedFirmTag();
    if (oFirmSelectPanel_)
        oFirmSelectPanel_->hide();
    if (tag != 0) {
        quentaMgr_->setFirmLocationType(1);
    } else {
        const QString path = oFirmRefTxtFld ? oFirmRefTxtFld->text() : QString();
        // The panel was hidden above, so it has to be shown again after the alert. The return
        // leaves the manager unchanged and no search is requested.
        if (path.isEmpty()) {
            PanelSupport::runAlert(
                FlowTexts::alert(FlowPrompter::AlertStyle::Critical, txt("WID312"), QString()));
            showFirmSelectPanel();
            return;
        }
        quentaMgr_->setFirmPath(path);
        quentaMgr_->setFirmLocationType(0);
    }
    // Emitted last, so a directly connected slot finds the location type, and for a file the path,
    // already set in the manager.
    Q_EMIT searchRequested();
}

void FirmSelectViewController::closeSelectionWindow() {
    if (oFirmSelectPanel_ && oFirmSelectPanel_->isVisible())
        oFirmSelectPanel_->hide();
}

void FirmSelectViewController::changeSubviewsEnable(bool enabled) {
    if (!oFirmSelectPanel_)
        return;
    // Direct children are enough, since Qt passes the disabled state down to nested widgets. On
    // enabling, a nested widget that was disabled explicitly stays disabled.
    for (QWidget *child : oFirmSelectPanel_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void FirmSelectViewController::showFirmSelectPanel() {
    if (!oFirmSelectPanel_)
        return;
    PanelSupport::centerOnScreen(oFirmSelectPanel_);
    oFirmSelectPanel_->show();
    oFirmSelectPanel_->raise();
    oFirmSelectPanel_->activateWindow();
    // With the focus on Next, the keyboard can confirm the current choice at once.
    if (oNextBtn)
        oNextBtn->setFocus();
}

bool FirmSelectViewController::eventFilter(QObject *watched, QEvent *event) {
    // The close handler decides: true lets the event through and the panel closes; false, or no
    // handler, ignores it and keeps the panel open. Hiding the panel from code sends no close
    // event and so does not ask the handler.
    if (event->type() == QEvent::Close && watched == oFirmSelectPanel_) {
        if (closeHandler_ && closeHandler_())
            return false;
        event->ignore();
        return true;
    }
    // The enabled test keeps the choice fixed while changeSubviewsEnable has the labels disabled.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == oWebDownloadLabel || watched == oFirmSelectionLabel) &&
        static_cast<QWidget *>(watched)->isEnabled()) {
        const int tag = watched == oWebDownloadLabel ? 1 : 0;
        if (QAbstractButton *button = oSelectRadioBtn->button(tag)) {
            // setChecked does not emit idClicked, so the path widgets have to be updated by the
            // direct call that follows.
            button->setChecked(true);
            selectFirmInfo();
        }
        return true;
    }
    // Esc would hide the panel and leave nothing on screen.
    if (event->type() == QEvent::KeyPress && watched == oFirmSelectPanel_ &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace quenta
