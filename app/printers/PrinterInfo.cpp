// The record of one printer found by a search: address, identity, versions and status.
#include "printers/PrinterInfo.h"

namespace quenta {

bool printerInfoLessByMachineNameThenIcon(const PrinterInfoPtr &a, const PrinterInfoPtr &b) {
    const int byName = QString::compare(a->machineName(), b->machineName());
    if (byName != 0)
        return byName < 0;
    return a->iconId() < b->iconId();
}

} // namespace quenta
