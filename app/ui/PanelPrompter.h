// What the window's flows ask and show in common: alerts, questions and credentials as dialogs.
#pragma once

#include "manager/FlowPrompter.h"

class QWidget;

namespace quenta {

class PanelPrompter : public FlowPrompter {
public:
    bool askUpdateConfirmation(const UpdateConfirmation &confirmation) override;
    bool askUseExistingFile(const Question &question, const QString &path) override;
    void showAlert(const Alert &alert) override;
    bool askCredentials(const QString &url, const QString &realm, QString &user,
                        QString &password) override;

protected:
    // The window that dialogs go over; the active window when null.
    virtual QWidget *dialogParent() const = 0;
};

} // namespace quenta
