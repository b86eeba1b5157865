// Moves the progress indicator of one download from the byte counts the download reports.
#include "ui/FetraWrapper.h"

#include "ui/PanelSupport.h"

namespace quenta {

// Turns byte counts into a percentage on a bar it does not own; the QPointer turns null if the bar
// is destroyed. Starting, updating and finishing all leave an indeterminate bar untouched.
bool FetraWrapper::isIndeterminate(const QProgressBar *bar) {
    return bar && bar->minimum() == 0 && bar->maximum() == 0;
}

void FetraWrapper::startDownloading() {
    receivedContentSize_ = 0;
    expectedContentSize_ = 0;
    if (oProgressIndicatior && !isIndeterminate(oProgressIndicatior))
        oProgressIndicatior->setValue(0);
}

void FetraWrapper::updateProgress(int64_t received, int64_t expected) {
    receivedContentSize_ = received;
    expectedContentSize_ = expected;
    // An expected size of 0 or -1 moves nothing and never becomes the divisor. 300 of 1200 bytes
    // show 25, and more bytes than expected stay at 100.
    if (expected > 0 && oProgressIndicatior && !isIndeterminate(oProgressIndicatior)) {
        const double percent = double(received) / double(expected) * 100.0;
        oProgressIndicatior->setValue(int(qBound(0.0, percent, 100.0)));
    }
}

void FetraWrapper::finishedDownloading() {
    if (oProgressIndicatior && !isIndeterminate(oProgressIndicatior)) {
        oProgressIndicatior->setValue(100);
        PanelSupport::pause(500);
    }
}

} // namespace quenta
