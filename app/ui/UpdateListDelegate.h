// What the search and update controllers tell the main window controller.
#pragma once

#include <QVariantMap>

namespace quenta {

class UpdateListDelegate {
public:
    virtual ~UpdateListDelegate() = default;
    // An empty map after a search or a cancelled download; a printer's new status
    // ("kStatusTypeDict", "kIconDict") after an update step.
    virtual void updatePrinterLists(const QVariantMap &statusDictionary) = 0;
    // The outcome of an update.
    virtual void showUpdateMessage(const QVariantMap &outcome) = 0;
    // NO when an update starts, YES when it ends.
    virtual void changeEnableInView(bool enabled) = 0;
};

} // namespace quenta
