// What the window's flows ask and show in common: alerts, questions and credentials as dialogs.
#include "ui/PanelPrompter.h"

#include "ui/PanelSupport.h"

namespace quenta {

bool PanelPrompter::askUpdateConfirmation(const UpdateConfirmation &confirmation) {
    return PanelSupport::runQuestion(confirmation.question, dialogParent());
}

bool PanelPrompter::askUseExistingFile(const Question &question, const QString &) {
    return PanelSupport::runQuestion(question, dialogParent());
}

void PanelPrompter::showAlert(const Alert &alert) {
    PanelSupport::runAlert(alert, dialogParent());
}

bool PanelPrompter::askCredentials(const QString &url, const QString &realm, QString &user,
                                   QString &password) {
    return PanelSupport::runCredentials(url, realm, user, password, dialogParent());
}

} // namespace quenta
