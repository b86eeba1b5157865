// A fleet update in the window: confirmation, row steps, overall progress and the report.
#include "ui/FleetViewController.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "manager/FlowTexts.h"
#include "ui/PanelSupport.h"
#include "ui/UpdateListDelegate.h"

namespace quenta {

namespace {
QString txt(const char *key) {
    return FlowTexts::text(QString::fromLatin1(key));
}

// A table of read-only texts with the given headers.
QTableWidget *textTable(QWidget *parent, const QString &name, const QStringList &headers,
                        const QList<QStringList> &rows) {
    auto *table = new QTableWidget(int(rows.size()), int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Cells are read with value(), so a row shorter than the headers leaves blank cells instead of
    // reading past its end. The table takes ownership of the items.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headers.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Both the confirmation and the report take names from here, so a printer without a machine name
// shows the same WID137 text in both.
QString nameOf(const FleetUpdate::Member &member) {
    return member.machineName.isEmpty() ? txt("WID137") : member.machineName;
}
} // namespace

// The delegate is kept as a reference and must outlive this object. The window is held through a
// QPointer, so dialogs opened after its destruction simply get no parent.
FleetViewController::FleetViewController(UpdateListDelegate &delegate, RowStatus rowStatus,
                                         QWidget *baseWindow)
    : delegate_(delegate), rowStatus_(std::move(rowStatus)), baseWindow_(baseWindow) {}

FleetViewController::~FleetViewController() {
    // The fleet update was given this object as its prompter, so it goes while the panel and the
    // callbacks still exist. The panel pointer is a QPointer: if the base window has already
    // deleted its child, the delete below gets null and does nothing.
    fleet_.reset();
    delete oFleetProgressPanel_;
}

QString FleetViewController::outcomeText(FleetUpdate::Outcome outcome) {
    // There is no default case, so compilers that check enum switches can point at an outcome
    // added later. The empty string at the end covers a value outside the enum.
    switch (outcome) {
    case FleetUpdate::Outcome::Done:
        return txt("WID421");
    case FleetUpdate::Outcome::Failed:
        return txt("WID422");
    case FleetUpdate::Outcome::Unverified:
        return txt("WID423");
    case FleetUpdate::Outcome::NothingToDo:
        return txt("WID424");
    case FleetUpdate::Outcome::Cancelled:
        return txt("WID425");
    }
    return QString();
}

bool FleetViewController::start(QuentaManager &manager, const QList<PrinterInfoPtr> &printers) {
    // One fleet at a time: a call during a run changes nothing. After a finished run the next
    // start replaces the old FleetUpdate, and this object serves as both of its prompters.
    if (running_)
        return false;
    fleet_ = std::make_unique<FleetUpdate>(manager, *this, *this);
    connect(fleet_.get(), &FleetUpdate::finished, this,
            [this](const QList<FleetUpdate::MemberResult> &results, bool declined) {
                // The panel is hidden and running_ cleared before the report, whose dialog runs
                // its own event loop, so code running meanwhile already sees the fleet as ended.
                // The list is enabled again and fleetFinished sent once the report is closed. A
                // declined confirmation skips the report but still does both.
                if (oFleetProgressPanel_)
                    oFleetProgressPanel_->hide();
                running_ = false;
                if (!declined)
                    showReport(results);
                delegate_.changeEnableInView(true);
                Q_EMIT fleetFinished(results);
            });
    running_ = fleet_->start(printers);
    return running_;
}

bool FleetViewController::askFleetConfirmation(const Confirmation &confirmation) {
    // Blocks until the dialog is answered. The close box and Esc reject a QDialog, so they count
    // as a no just like the cancel button.
    QDialog dialog(baseWindow_);
    dialog.setObjectName(QStringLiteral("oFleetConfirmWindow"));
    dialog.setWindowTitle(confirmation.question.message);
    auto *layout = new QVBoxLayout(&dialog);
    auto *message = new QLabel(confirmation.question.message + QStringLiteral("\n") +
                                   confirmation.question.informativeText,
                               &dialog);
    message->setWordWrap(true);
    layout->addWidget(message);
    QList<QStringList> rows;
    for (const Row &row : confirmation.rows)
        rows << QStringList{nameOf(row.member), row.member.productName, row.member.fromVersion,
                            row.member.toVersion};
    layout->addWidget(textTable(&dialog, QStringLiteral("oFleetPrinterTable"),
                                {txt("WID118"), txt("WID120"), confirmation.currentVersionLabel,
                                 confirmation.newVersionLabel},
                                rows));
    if (confirmation.fromWeb) {
        // Each model's release notes once.
        QStringList notes;
        QStringList models;
        for (const Row &row : confirmation.rows) {
            // The notes come from the first row of each product. Rows with products A, B, A give
            // two entries, and the note of the third row is left out.
            if (models.contains(row.member.productName))
                continue;
            models << row.member.productName;
            notes << QStringLiteral("%1\n%2").arg(row.member.productName, row.releaseNote);
        }
        auto *label = new QLabel(confirmation.releaseNoteLabel, &dialog);
        layout->addWidget(label);
        auto *text = new QTextBrowser(&dialog);
        text->setObjectName(QStringLiteral("oFleetReleaseNotes"));
        text->setPlainText(notes.join(QStringLiteral("\n\n")));
        layout->addWidget(text);
    }
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok =
        buttons->addButton(confirmation.question.defaultButtonTitle, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("oFleetOKBtn"));
    ok->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(confirmation.question.otherButtonTitle, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("oFleetCancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(560, confirmation.fromWeb ? 460 : 300);
    PanelSupport::centerOnScreen(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

void FleetViewController::fleetPrinterStatus(const PrinterInfoPtr &printer,
                                             const QVariantMap &statusDictionary) {
    // An empty std::function would throw when called, so the step is dropped when no callback was
    // given.
    if (rowStatus_)
        rowStatus_(printer, statusDictionary);
}

void FleetViewController::fleetOverall(int ended, int total) {
    // Built on the first report and reused by later ones. The label and the bar are children of
    // the panel, so the panel's QPointer also tells whether those two plain pointers can be used.
    if (!oFleetProgressPanel_) {
        oFleetProgressPanel_ = new QDialog(baseWindow_);
        oFleetProgressPanel_->setObjectName(QStringLiteral("oFleetProgressPanel"));
        oFleetProgressPanel_->setWindowTitle(txt("WID144"));
        auto *layout = new QVBoxLayout(oFleetProgressPanel_);
        auto *attention = new QLabel(txt("WID146"), oFleetProgressPanel_);
        attention->setWordWrap(true);
        layout->addWidget(attention);
        oFleetProgressLabel_ = new QLabel(oFleetProgressPanel_);
        oFleetProgressLabel_->setObjectName(QStringLiteral("oFleetProgressLabel"));
        layout->addWidget(oFleetProgressLabel_);
        oFleetProgressIndicator_ = new QProgressBar(oFleetProgressPanel_);
        oFleetProgressIndicator_->setObjectName(QStringLiteral("oFleetProgressIndicator"));
        oFleetProgressIndicator_->setRange(0, 100);
        layout->addWidget(oFleetProgressIndicator_);
        oFleetProgressPanel_->resize(420, 140);
    }
    oFleetProgressLabel_->setText(txt("WID417").arg(ended).arg(total));
    // Integer percent: 2 of 5 gives 40, 1 of 3 gives 33. A total of zero shows 0 instead of
    // dividing by it.
    oFleetProgressIndicator_->setValue(total > 0 ? ended * 100 / total : 0);
    // Centered just when it comes up, so a panel the user has moved stays put during later
    // reports. show() returns at once and does not hold up the update.
    if (!oFleetProgressPanel_->isVisible()) {
        PanelSupport::centerOnScreen(oFleetProgressPanel_);
        oFleetProgressPanel_->show();
    }
}

void FleetViewController::changeEnableInView(bool enabled) {
    delegate_.changeEnableInView(enabled);
}

void FleetViewController::showReport(const QList<FleetUpdate::MemberResult> &results) {
    QDialog dialog(baseWindow_);
    dialog.setObjectName(QStringLiteral("oFleetReportWindow"));
    dialog.setWindowTitle(txt("WID418"));
    auto *layout = new QVBoxLayout(&dialog);
    QList<QStringList> rows;
    for (const auto &r : results) {
        // Three cases: no check was made (a dash), the check confirmed the printer, or it did not.
        // The dash keeps a missing check apart from a failed one.
        const QString verified = !r.verification              ? QStringLiteral("-")
                                 : r.verification->verified() ? txt("WID426")
                                                              : txt("WID427");
        rows << QStringList{nameOf(r.member),   r.member.fromVersion,
                            r.member.toVersion, outcomeText(r.outcome),
                            verified,           r.message};
    }
    layout->addWidget(textTable(
        &dialog, QStringLiteral("oFleetReportTable"),
        {txt("WID118"), txt("WID121"), txt("WID122"), txt("WID419"), txt("WID420"), txt("WID119")},
        rows));
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(txt("WID143"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("oFleetReportOKBtn"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.resize(720, 320);
    PanelSupport::centerOnScreen(&dialog);
    dialog.exec();
}

} // namespace quenta
