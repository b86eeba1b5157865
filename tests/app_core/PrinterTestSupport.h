// Shared fixture of the printer access tests: the fake I/O service, a recorded sleep and
// helpers that describe printers and firmware entries.
#pragma once

#include "binding/ACSIOSWrapInterface.h"
#include "platform/NotificationCenter.h"
#include "printers/IOSWrapController.h"
#include "printers/IOSWrapControllerTestHooks.h"

#include "FakeIOS.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace quenta::testing {

// A firmware entry for model with version and revision.
inline QVariantMap firmEntry(const QString &model, int version, int revision,
                             bool downgrade = false) {
    return {{"kProductName", model},
            {"kFirmVersion", version},
            {"kFirmRevision", revision},
            {"kDowngrade", downgrade},
            {"kURL", "https://h.example/" + model + ".jdl"},
            {"kFirmSize", qint64(1000)},
            {"kWebFirmFileName", model + ".jdl"}};
}

// A version word with version and revision in binary-coded decimal in its top two bytes.
inline int32_t versionWord(int version, int revision) {
    const uint32_t v = uint32_t((version / 10) << 28 | (version % 10) << 24 |
                                (revision / 10) << 20 | (revision % 10) << 16);
    return int32_t(v | 0x1234u);
}

// A printer the fake lists under model with a full set of attributes.
inline int addPrinter(const char *connection, const char *model, int version, int revision,
                      const char *deviceName, bool online = true) {
    const int p = FakeIOS_AddPrinter(connection, model);
    FakeIOS_SetString(p, "ostrel.ComponentModel", model);
    FakeIOS_SetBoolean(p, "ostrel.PrinterOnline", online ? 1 : 0);
    FakeIOS_SetSInt32(p, "ostrel.PrinterStateAndReason", 0x00030000);
    FakeIOS_SetSInt32(p, "ostrel.PrinterDetailCode", 0);
    FakeIOS_SetString(p, "ostrel.DeviceName", deviceName);
    FakeIOS_SetSInt32(p, "ostrel.DeviceNameCode", 106);
    FakeIOS_SetData(p, "ostrel.DeviceNameByData", deviceName, int32_t(std::strlen(deviceName)));
    FakeIOS_SetString(p, "ostrel.ManagerName", "Admin");
    FakeIOS_SetString(p, "ostrel.DeviceLocations", "Room 1");
    FakeIOS_SetSInt32(p, "ostrel.FirmVersion", versionWord(version, revision));
    FakeIOS_SetSInt32(p, "ostrel.XelpGetUpdateAvailableState", 0);
    return p;
}

class PrinterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ACS_End_IOSInterface();
        FakeIOS_Reset();
        setenv("QUENTA_COMMONLIB_PATH", FAKE_IOS_PATH, 1);
        setenv("LANGUAGE", "en", 1);
        testhooks::setIOSWrapControllerSleep([this](std::chrono::milliseconds d) {
            std::lock_guard lock(sleepMutex_);
            sleeps_.push_back(int(d.count()));
        });
        int32_t started = 1;
        controller_ = IOSWrapController::create(&started);
        ASSERT_EQ(started, 0);
        ASSERT_TRUE(controller_);
    }
    void TearDown() override {
        controller_.reset();
        testhooks::setIOSWrapControllerSleep({});
        testhooks::setIOSWrapControllerClock({});
        NotificationCenter::defaultCenter().removeObserversOf(this);
        FakeIOS_Reset();
    }
    std::vector<int> sleeps() {
        std::lock_guard lock(sleepMutex_);
        return sleeps_;
    }
    // Address records of a search on connection for the given entries.
    QList<PrinterInfoPtr> search(bool network, const QList<QVariantMap> &firmList) {
        QList<PrinterInfoPtr> out;
        const bool ok = network ? controller_->searchNetworkPrinterAddresses(firmList, out)
                                : controller_->searchLocalPrinterAddresses(firmList, out);
        EXPECT_TRUE(ok);
        return out;
    }

    std::unique_ptr<IOSWrapController> controller_;
    std::mutex sleepMutex_;
    std::vector<int> sleeps_;
};

} // namespace quenta::testing
