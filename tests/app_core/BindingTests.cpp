// Tests of the I/O service binding: loading, start results, fixed results and pass-through.
#include "VOK_Errors.h"
#include "binding/ACSIOSWrapInterface.h"

#include "FakeIOS.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

void usePath(const std::string &path) {
    setenv("QUENTA_COMMONLIB_PATH", path.c_str(), 1);
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ACS_End_IOSInterface();
        FakeIOS_Reset();
        usePath(FAKE_IOS_PATH);
    }
    void TearDown() override {
        ACS_End_IOSInterface();
        ACS_DisposeProcAdressFromIOSFrameWork();
        FakeIOS_Reset();
    }
};

TEST_F(BindingTest, StartBindsAllFiftyNamesAndInitializes) {
    EXPECT_EQ(ACS_Start_IOSInterface(), 0);
    EXPECT_TRUE(gsIOSInterface_Started.load());
    EXPECT_NE(gsFramework_BundleRef, nullptr);
    for (int slot = 0; slot < kACS_IOSProcCount; ++slot)
        EXPECT_NE(gIOSFramework_ProcAdresses[slot], nullptr) << gIOSFramework_ProcNames[slot];
    EXPECT_EQ(FakeIOS_CallCount("IOS_Initialize"), 1);
    EXPECT_EQ(ACS_IOS_GetVersion(), 0x0320);

    EXPECT_EQ(ACS_End_IOSInterface(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_Terminate"), 1);
    EXPECT_FALSE(gsIOSInterface_Started.load());
    EXPECT_EQ(gsFramework_BundleRef, nullptr);
}

TEST_F(BindingTest, TheTableHoldsTheNamesInSlotOrder) {
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_GetVersion], "IOS_GetVersion");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_Initialize], "IOS_Initialize");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_Terminate], "IOS_Terminate");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_AdminSetEventCallBack],
                 "IOS_AdminSetEventCallBack");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_AdminClose], "IOS_AdminClose");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_TicketGetData], "IOS_TicketGetData");
    EXPECT_STREQ(gIOSFramework_ProcNames[kACS_IOS_ArrayDispose], "IOS_ArrayDispose");
    EXPECT_EQ(kACS_IOS_ArrayDispose, 49);
    EXPECT_EQ(kACS_IOS_TicketGetData, 35);
}

struct LoadFailureCase {
    const char *label;
    std::function<std::string(const QTemporaryDir &)> path;
    int32_t expected;
};

// Short names in test listings.
void PrintTo(const LoadFailureCase &c, std::ostream *out) {
    *out << c.label;
}

class BindingLoadFailureTest : public BindingTest,
                               public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(BindingLoadFailureTest, StartFailsAndNothingIsReachable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    usePath(GetParam().path(dir));
    EXPECT_EQ(ACS_Start_IOSInterface(), GetParam().expected);
    EXPECT_FALSE(gsIOSInterface_Started.load());
    EXPECT_EQ(gsFramework_BundleRef, nullptr);
    // No wrapper reaches a library.
    ACS_IOSListRef list = nullptr;
    EXPECT_EQ(ACS_IOS_SearchKeyListCreate(&list), kACS_ErrNotCallable);
    EXPECT_EQ(ACS_IOS_PrinterListGetCount(nullptr), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_SearchKeyListCreate"), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_Initialize"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BindingLoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"MissingFile",
                        [](const QTemporaryDir &d) {
                            return d.filePath("libBrivoCommonLib64.so.1").toStdString();
                        },
                        kACS_ErrNoFramework},
        LoadFailureCase{"NotALibrary",
                        [](const QTemporaryDir &d) {
                            QFile f(d.filePath("fake.so"));
                            if (f.open(QIODevice::WriteOnly))
                                f.write("this is not a shared object\n");
                            return f.fileName().toStdString();
                        },
                        kACS_ErrNoFramework},
        LoadFailureCase{"Folder", [](const QTemporaryDir &d) { return d.path().toStdString(); },
                        kACS_ErrNoFramework},
        LoadFailureCase{"LacksGetVersion",
                        [](const QTemporaryDir &) { return std::string(FAKE_IOS_NO_GETVERSION); },
                        kACS_ErrMissingFunction},
        LoadFailureCase{"LacksAdminIdleProc",
                        [](const QTemporaryDir &) { return std::string(FAKE_IOS_NO_ADMINIDLE); },
                        kACS_ErrMissingFunction},
        LoadFailureCase{"LacksArrayDispose",
                        [](const QTemporaryDir &) { return std::string(FAKE_IOS_NO_ARRAYDISPOSE); },
                        kACS_ErrMissingFunction}),
    [](const auto &param) { return std::string(param.param.label); });

TEST_F(BindingTest, TheCodesAreNegativeAsSigned32BitValues) {
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrNoFramework), 0x80000002u);
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrMissingFunction), 0x80000003u);
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrInitializeFailed), 0x80000004u);
    EXPECT_LT(kACS_ErrNoFramework, 0);
    EXPECT_LT(kACS_ErrInitializeFailed, 0);
}

TEST_F(BindingTest, FailingInitializeGives80000004AndLeavesTheLibraryBound) {
    FakeIOS_SetFailure(-1, "Initialize", 42, 0, 0, -1);
    EXPECT_EQ(ACS_Start_IOSInterface(), kACS_ErrInitializeFailed);
    EXPECT_TRUE(gsIOSInterface_Started.load());
    EXPECT_NE(gsFramework_BundleRef, nullptr);
    ACS_IOSListRef list = nullptr;
    EXPECT_EQ(ACS_IOS_SearchKeyListCreate(&list), 0);
    ACS_IOS_SearchKeyListDispose(list);
    EXPECT_EQ(ACS_End_IOSInterface(), 0);
    EXPECT_FALSE(gsIOSInterface_Started.load());
}

TEST_F(BindingTest, AnEmptyOverrideFallsBackToTheBuildDefault) {
    usePath("");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), QUENTA_COMMONLIB_DEFAULT_PATH);
    unsetenv("QUENTA_COMMONLIB_PATH");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), QUENTA_COMMONLIB_DEFAULT_PATH);
    usePath("/some/where/lib.so");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), "/some/where/lib.so");
}

// Every wrapper with placeholder arguments and its fixed result (for the disposers and the
// terminate call, the result is only that nothing is reached).
struct WrapperCase {
    const char *name;
    std::function<int32_t()> call;
    int32_t fixed;
};

int32_t voidCall(const std::function<void()> &f) {
    f();
    return 0;
}

const std::vector<WrapperCase> &wrapperCases() {
    static char buffer[256];
    static int32_t number = 0;
    static uint32_t length = 0;
    static ACS_Boolean flag = 0;
    static ACS_IOSListRef list = nullptr;
    static ACS_IOSTicketRef ticket = nullptr;
    static ACS_IOSArrayRef array = nullptr;
    static ACS_IOSConnection *connection = nullptr;
    static ACS_IOSPrinterAddress *address = nullptr;
    static const std::vector<WrapperCase> cases = {
        {"IOS_GetVersion", [] { return ACS_IOS_GetVersion(); }, 0},
        {"IOS_IOMListCreate", [] { return ACS_IOS_IOMListCreate(&list); }, VOK_kErrBindNotCallable},
        {"IOS_IOMListGetCount", [] { return ACS_IOS_IOMListGetCount(list); }, 0},
        {"IOS_IOMListGetName", [] { return ACS_IOS_IOMListGetName(list, 0, buffer); },
         VOK_kErrBindNotCallable},
        {"IOS_IOMListDispose", [] { return voidCall([] { ACS_IOS_IOMListDispose(list); }); }, 0},
        {"IOS_SearchKeyListCreate", [] { return ACS_IOS_SearchKeyListCreate(&list); },
         VOK_kErrBindNotCallable},
        {"IOS_SearchKeyListAppend", [] { return ACS_IOS_SearchKeyListAppend(list, "k"); },
         VOK_kErrBindNotCallable},
        {"IOS_SearchKeyListDispose",
         [] { return voidCall([] { ACS_IOS_SearchKeyListDispose(list); }); }, 0},
        {"IOS_PrinterListCreate",
         [] { return ACS_IOS_PrinterListCreate("USB", nullptr, list, &list); },
         VOK_kErrBindNotCallable},
        {"IOS_PrinterListGetCount", [] { return ACS_IOS_PrinterListGetCount(list); }, 0},
        {"IOS_PrinterListGetAddress",
         [] { return ACS_IOS_PrinterListGetAddress(list, 0, buffer, &address); },
         VOK_kErrBindNotCallable},
        {"IOS_PrinterListDispose",
         [] { return voidCall([] { ACS_IOS_PrinterListDispose(list); }); }, 0},
        {"IOS_PrinterAddressCreate",
         [] { return ACS_IOS_PrinterAddressCreate("USB", "p", nullptr, nullptr, &address); },
         VOK_kErrBindNotCallable},
        {"IOS_PrinterAddressDispose",
         [] { return voidCall([] { ACS_IOS_PrinterAddressDispose(address); }); }, 0},
        {"IOS_Initialize", [] { return ACS_IOS_Initialize(); }, VOK_kErrBindNotCallable},
        {"IOS_Terminate", [] { return voidCall([] { ACS_IOS_Terminate(); }); }, 0},
        {"IOS_JobOpen", [] { return ACS_IOS_JobOpen(&connection, address, ticket, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_JobSend", [] { return ACS_IOS_JobSend(connection, buffer, &length, 1, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_JobClose", [] { return ACS_IOS_JobClose(connection, 0, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminOpen", [] { return ACS_IOS_AdminOpen(&connection, address, ticket); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminGetInfo", [] { return ACS_IOS_AdminGetInfo(connection, ticket, ticket); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminSetInfo", [] { return ACS_IOS_AdminSetInfo(connection, ticket, ticket); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminControlInfo",
         [] { return ACS_IOS_AdminControlInfo(connection, ticket, ticket); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminSetEventCallBack",
         [] { return ACS_IOS_AdminSetEventCallBack(connection, nullptr, nullptr); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminResetEventCallBack", [] { return ACS_IOS_AdminResetEventCallBack(connection); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminIdleProc", [] { return ACS_IOS_AdminIdleProc(connection); },
         VOK_kErrBindNotCallable},
        {"IOS_AdminClose", [] { return ACS_IOS_AdminClose(connection); }, VOK_kErrBindNotCallable},
        {"IOS_TicketCreate", [] { return ACS_IOS_TicketCreate(&ticket); }, VOK_kErrBindNotCallable},
        {"IOS_TicketSetAttribute", [] { return ACS_IOS_TicketSetAttribute(ticket, "k", 1); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketSetCString", [] { return ACS_IOS_TicketSetCString(ticket, "k", "v"); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketSetSInt32", [] { return ACS_IOS_TicketSetSInt32(ticket, "k", 1); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketSetBoolean", [] { return ACS_IOS_TicketSetBoolean(ticket, "k", 1); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGetCString",
         [] { return ACS_IOS_TicketGetCString(ticket, "k", buffer, sizeof buffer); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGetSInt32", [] { return ACS_IOS_TicketGetSInt32(ticket, "k", &number); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGetBoolean", [] { return ACS_IOS_TicketGetBoolean(ticket, "k", &flag); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGetData", [] { return ACS_IOS_TicketGetData(ticket, "k", nullptr, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGetArray", [] { return ACS_IOS_TicketGetArray(ticket, "k", &array); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketDispose", [] { return voidCall([] { ACS_IOS_TicketDispose(ticket); }); }, 0},
        {"IOS_TicketSet2ClassAttribute",
         [] { return ACS_IOS_TicketSet2ClassAttribute(ticket, "c", "k", 1); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGet2ClassCString",
         [] { return ACS_IOS_TicketGet2ClassCString(ticket, "c", "k", buffer, sizeof buffer); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGet2ClassSInt32",
         [] { return ACS_IOS_TicketGet2ClassSInt32(ticket, "c", "k", &number); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGet2ClassBoolean",
         [] { return ACS_IOS_TicketGet2ClassBoolean(ticket, "c", "k", &flag); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGet2ClassData",
         [] { return ACS_IOS_TicketGet2ClassData(ticket, "c", "k", nullptr, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_TicketGet2ClassArray",
         [] { return ACS_IOS_TicketGet2ClassArray(ticket, "c", "k", &array); },
         VOK_kErrBindNotCallable},
        {"IOS_ArrayGetCount", [] { return ACS_IOS_ArrayGetCount(array); }, 0},
        {"IOS_ArrayGetCString",
         [] { return ACS_IOS_ArrayGetCString(array, 0, buffer, sizeof buffer); },
         VOK_kErrBindNotCallable},
        {"IOS_ArrayGetSInt32", [] { return ACS_IOS_ArrayGetSInt32(array, 0, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_ArrayGetBoolean", [] { return ACS_IOS_ArrayGetBoolean(array, 0, &flag); },
         VOK_kErrBindNotCallable},
        {"IOS_ArrayGetData", [] { return ACS_IOS_ArrayGetData(array, 0, nullptr, &number); },
         VOK_kErrBindNotCallable},
        {"IOS_ArrayDispose", [] { return voidCall([] { ACS_IOS_ArrayDispose(array); }); }, 0},
    };
    return cases;
}

TEST_F(BindingTest, EveryWrapperHasACaseInTableOrder) {
    ASSERT_EQ(wrapperCases().size(), static_cast<size_t>(kACS_IOSProcCount));
    for (int slot = 0; slot < kACS_IOSProcCount; ++slot)
        EXPECT_STREQ(wrapperCases()[slot].name, gIOSFramework_ProcNames[slot]);
}

TEST_F(BindingTest, WrappersAnswerTheirFixedValueWhenNeverStarted) {
    for (const WrapperCase &c : wrapperCases()) {
        EXPECT_EQ(c.call(), c.fixed) << c.name;
        EXPECT_EQ(FakeIOS_CallCount(c.name), 0) << c.name;
    }
}

TEST_F(BindingTest, WrappersAnswerTheirFixedValueAfterTheEnd) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    ACS_End_IOSInterface();
    FakeIOS_Reset();
    for (const WrapperCase &c : wrapperCases()) {
        EXPECT_EQ(c.call(), c.fixed) << c.name;
        EXPECT_EQ(FakeIOS_CallCount(c.name), 0) << c.name;
    }
}

TEST_F(BindingTest, WrappersAnswerTheirFixedValueWhenANameIsMissing) {
    usePath(FAKE_IOS_NO_ADMINIDLE);
    ASSERT_EQ(ACS_Start_IOSInterface(), kACS_ErrMissingFunction);
    for (const WrapperCase &c : wrapperCases())
        EXPECT_EQ(c.call(), c.fixed) << c.name;
}

TEST_F(BindingTest, WrappersReachTheLibraryOnceStarted) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    for (const WrapperCase &c : wrapperCases()) {
        if (std::string(c.name) == "IOS_Initialize" || std::string(c.name) == "IOS_Terminate")
            continue;
        const int before = FakeIOS_CallCount(c.name);
        c.call();
        EXPECT_EQ(FakeIOS_CallCount(c.name), before + 1) << c.name;
    }
}

TEST_F(BindingTest, ResultsPassThroughUnchanged) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    // The library's own argument errors come back as they are.
    EXPECT_EQ(ACS_IOS_SearchKeyListCreate(nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(ACS_IOS_PrinterListCreate("VOK_LPR", nullptr, nullptr, nullptr), VOK_kErrBadArgument);
    FakeIOS_SetFailure(-1, "TicketCreate", 12345, 0, 0, 1);
    ACS_IOSTicketRef ticket = nullptr;
    EXPECT_EQ(ACS_IOS_TicketCreate(&ticket), 12345);
    EXPECT_EQ(ACS_IOS_TicketCreate(&ticket), 0);
    EXPECT_EQ(ACS_IOS_TicketSetSInt32(ticket, "n", -7), 0);
    int32_t value = 0;
    EXPECT_EQ(ACS_IOS_TicketGetSInt32(ticket, "n", &value), 0);
    EXPECT_EQ(value, -7);
    EXPECT_EQ(ACS_IOS_TicketGetSInt32(ticket, "absent", &value), VOK_kErrKeyNotFound);
    ACS_IOS_TicketDispose(ticket);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
}

TEST_F(BindingTest, DisposingTheHandleUnbindsEverySlot) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    EXPECT_EQ(ACS_DisposeProcAdressFromIOSFrameWork(), 0);
    EXPECT_EQ(gsFramework_BundleRef, nullptr);
    EXPECT_FALSE(gsIOSInterface_Started.load());
    EXPECT_EQ(ACS_IOS_AdminOpen(nullptr, nullptr, nullptr), kACS_ErrNotCallable);
    EXPECT_EQ(FakeIOS_CallCount("IOS_AdminOpen"), 0);
    EXPECT_EQ(ACS_End_IOSInterface(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_Terminate"), 0);
}

} // namespace
