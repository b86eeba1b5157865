// Moves the progress indicator of one download from the byte counts the download reports.
#pragma once

#include <QPointer>
#include <QProgressBar>

#include <cstdint>

namespace quenta {

class FetraWrapper {
public:
    // The size the server announces when it does not know the length.
    static constexpr int64_t UNKNOWNSIZE = -1;

    void setProgressIndicator(QProgressBar *bar) { oProgressIndicatior = bar; }
    QProgressBar *progressIndicator() const { return oProgressIndicatior; }
    // The size known in advance (the catalog's size of a firmware file), 0 when unknown.
    void setDownloadFileSize(int64_t size) { downloadFileSize_ = size; }
    int64_t downloadFileSize() const { return downloadFileSize_; }

    // A download begins: a determinate bar goes back to 0 (an indeterminate one just spins).
    void startDownloading();
    // received bytes so far, measured against expected (0: unknown, the bar is left alone).
    void updateProgress(int64_t received, int64_t expected);
    // The file is complete: a determinate bar shows 100 for half a second.
    void finishedDownloading();

    // An indeterminate bar: minimum and maximum both 0.
    static bool isIndeterminate(const QProgressBar *bar);

private:
    QPointer<QProgressBar> oProgressIndicatior;
    int64_t expectedContentSize_ = 0;
    int64_t receivedContentSize_ = 0;
    int64_t downloadFileSize_ = 0;
};

} // namespace quenta
