// The binding against the real common library built by this project.
#include "VOK_Errors.h"
#include "binding/ACSIOSWrapInterface.h"
#include "printers/IOSWrapController.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs the binding against the common library built with the project. The fixture sets the library
// path before a test and ends the binding after it, so both tests load it afresh, one through the
// binding's own start call and one through the controller. Tickets and key lists are handles that
// the caller creates and disposes of.
class RealLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("QUENTA_COMMONLIB_PATH", BRIVO_COMMONLIB_PATH, 1); }
    void TearDown() override { ACS_End_IOSInterface(); }
};

TEST_F(RealLibraryTest, StartsAndReachesTheLibrary) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    EXPECT_EQ(ACS_IOS_GetVersion(), 0x0320);
    // The two tables run in parallel, so an unresolved slot is reported by its name.
    for (int slot = 0; slot < kACS_IOSProcCount; ++slot)
        EXPECT_NE(gIOSFramework_ProcAdresses[slot], nullptr) << gIOSFramework_ProcNames[slot];

    // Local calls that need no accessor: a ticket round trip and a key list.
    ACS_IOSTicketRef ticket = nullptr;
    ASSERT_EQ(ACS_IOS_TicketCreate(&ticket), 0);
    EXPECT_EQ(ACS_IOS_TicketSetSInt32(ticket, "ostrel.FirmVersion", 0x12340000), 0);
    int32_t value = 0;
    EXPECT_EQ(ACS_IOS_TicketGetSInt32(ticket, "ostrel.FirmVersion", &value), 0);
    EXPECT_EQ(value, 0x12340000);
    EXPECT_EQ(ACS_IOS_TicketSetAttribute(ticket, "ostrel.DeviceName", 3), VOK_kErrBadArgument);
    ACS_IOS_TicketDispose(ticket);

    ACS_IOSListRef keys = nullptr;
    ASSERT_EQ(ACS_IOS_SearchKeyListCreate(&keys), 0);
    EXPECT_EQ(ACS_IOS_SearchKeyListAppend(keys, "iPF-A"), 0);
    // A null list is answered with an error code here, and with a count of 0 below, instead of
    // being dereferenced.
    EXPECT_EQ(ACS_IOS_SearchKeyListAppend(nullptr, "iPF-A"), VOK_kErrBadArgument);
    ACS_IOS_SearchKeyListDispose(keys);
    EXPECT_EQ(ACS_IOS_PrinterListGetCount(nullptr), 0);
}

TEST_F(RealLibraryTest, TheControllerCanBeCreated) {
    int32_t started = -1;
    auto controller = quenta::IOSWrapController::create(&started);
    EXPECT_EQ(started, 0);
    EXPECT_NE(controller, nullptr);
}

} // namespace
