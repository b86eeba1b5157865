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
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Checks the binding that loads the I/O library named by an environment variable and forwards
// calls to it through a table of function addresses. The started flag, library handle and table
// are global, so the fixture ends the interface and resets the fake around every test. A test
// picks a library with usePath, starts the interface, calls the wrappers and reads the fake's call
// counts to tell whether a call got through. When nothing is bound, each wrapper must answer a
// fixed value, which is checked for the whole list through cases generated from the binding's own
// name file.
void usePath(const std::string &path) {
    setenv("QUENTA_COMMONLIB_PATH", path.c_str(), 1);
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interface is ended before the reset, because ending a started one calls
        // IOS_Terminate and would leave a count behind.
        ACS_End_IOSInterface();
        FakeIOS_Reset();
        usePath(FAKE_IOS_PATH);
    }
    void TearDown() override {
        ACS_End_IOSInterface();
        // Clears the handle and the slots too, so that no address bound by one test can serve the
        // next.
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
    // The fixed answer of an unbound version call is 0, so a value other than 0 shows that the
    // library itself replied.
    EXPECT_EQ(ACS_IOS_GetVersion(), 0x0320);

    EXPECT_EQ(ACS_End_IOSInterface(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_Terminate"), 1);
    EXPECT_FALSE(gsIOSInterface_Started.load());
    EXPECT_EQ(gsFramework_BundleRef, nullptr);
}

// Names and slot constants are kept apart, and a shift between them would send a call to the wrong
// function. Samples from across the table, with the last slot at 49 for fifty names, would reveal
// one.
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
    // A function rather than a string, because the temporary folder exists only once the test
    // runs.
    std::function<std::string(const QTemporaryDir &)> path;
    int32_t expected;
};

// Short names in test listings.
void PrintTo(const LoadFailureCase &c, std::ostream *out) {
    *out << c.label;
}

// Inherits the cleanup of BindingTest and adds the case as a parameter.
class BindingLoadFailureTest : public BindingTest,
                               public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(BindingLoadFailureTest, StartFailsAndNothingIsReachable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Replaces the working path set by SetUp; the interface has not been started yet, so the start
    // below uses this one.
    usePath(GetParam().path(dir));
    EXPECT_EQ(ACS_Start_IOSInterface(), GetParam().expected);
    EXPECT_FALSE(gsIOSInterface_Started.load());
    EXPECT_EQ(gsFramework_BundleRef, nullptr);
    // No wrapper reaches a library.
    ACS_IOSListRef list = nullptr;
    // Two kinds of fixed answer: a call that returns a status gives the not-callable error, while
    // a count gives 0, so that a loop over it does nothing.
    EXPECT_EQ(ACS_IOS_SearchKeyListCreate(&list), kACS_ErrNotCallable);
    EXPECT_EQ(ACS_IOS_PrinterListGetCount(nullptr), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_SearchKeyListCreate"), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_Initialize"), 0);
}

// The first three paths cannot be opened as a library and give kACS_ErrNoFramework. The other
// three load but each lacks one name and give kACS_ErrMissingFunction. ArrayDispose has the last
// slot, 49, so the check has to run through the whole table.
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
                            // The file object is local to the function, so the text is flushed and
                            // the file closed before the binding tries to load it.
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

// The codes have the top bit set, so a signed 32-bit reading is negative: 0x80000002 is
// -2147483646. Callers that test for a result below zero depend on this.
TEST_F(BindingTest, TheCodesAreNegativeAsSigned32BitValues) {
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrNoFramework), 0x80000002u);
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrMissingFunction), 0x80000003u);
    EXPECT_EQ(static_cast<uint32_t>(kACS_ErrInitializeFailed), 0x80000004u);
    EXPECT_LT(kACS_ErrNoFramework, 0);
    EXPECT_LT(kACS_ErrInitializeFailed, 0);
}

// A failed initialize differs from a failed load: the library stays bound, the started flag is set
// and wrappers still reach it. The caller therefore has to end the interface even though the start
// returned an error.
TEST_F(BindingTest, FailingInitializeGives80000004AndLeavesTheLibraryBound) {
    // The library's own code 42 must not come through; the start reports the binding's code in its
    // place.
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

// An empty variable counts the same as an unset one; only a text that is not empty replaces the
// built-in path.
TEST_F(BindingTest, AnEmptyOverrideFallsBackToTheBuildDefault) {
    usePath("");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), QUENTA_COMMONLIB_DEFAULT_PATH);
    unsetenv("QUENTA_COMMONLIB_PATH");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), QUENTA_COMMONLIB_DEFAULT_PATH);
    usePath("/some/where/lib.so");
    EXPECT_STREQ(ACS_IOSFrameworkPath(), "/some/where/lib.so");
}

// A stand-in argument of each parameter type: a text for a C string, a buffer for bytes, a slot
// for an output, null for a handle or a callback, zero for a number.
template <typename T> T placeholder() {
    // The branch is chosen at compile time from the parameter type, and the order matters: char
    // and void are taken out before the last pointer branch, which would otherwise offer a single
    // char or try to declare a void object.
    if constexpr (std::is_pointer_v<T>) {
        using Pointee = std::remove_pointer_t<T>;
        using Bare = std::remove_cv_t<Pointee>;
        // Static, so the address stays valid after the function returns. Each parameter type has
        // its own buffer, and calls with the same type share it.
        static char buffer[256];
        if constexpr (std::is_same_v<Bare, char>) {
            if constexpr (std::is_const_v<Pointee>)
                return "k";
            else
                return buffer;
        } else if constexpr (std::is_void_v<Bare>) {
            return buffer;
        } else if constexpr (std::is_class_v<Bare> || std::is_function_v<Pointee>) {
            // Handles are pointers to a class type, so they arrive here as null. A pointer to a
            // handle does not: its pointee is itself a pointer, and it gets a slot below.
            return nullptr;
        } else {
            // For an int32_t pointer this is a static int32_t that starts at 0. What a call writes
            // there stays for the next call with the same type.
            static Bare slot{};
            return &slot;
        }
    } else {
        return T{};
    }
}

// Calls a wrapper with stand-in arguments; its result as a number (0 for one without a result).
template <typename Result, typename... Args>
int32_t callWithPlaceholders(Result (*wrapper)(Args...)) {
    // A void result cannot be converted to a number, so that kind needs a branch of its own.
    if constexpr (std::is_void_v<Result>) {
        wrapper(placeholder<Args>()...);
        return 0;
    } else {
        return static_cast<int32_t>(wrapper(placeholder<Args>()...));
    }
}

// Every wrapper of the binding's list, with its fixed result (for the disposers and the
// terminate call, the result is only that nothing is reached).
struct WrapperCase {
    // Spelled as in the library, so the same text serves the fake's call counts and the comparison
    // with the name table.
    const char *name;
    std::function<int32_t()> call;
    int32_t fixed;
    // Marks the wrappers without a result; their fixed value of 0 only fills the field.
    bool returnsNothing;
};

// The name file is included with macros that turn each entry into one row, in the file's order. An
// entry named IOS_AdminOpen becomes that text plus a call to ACS_IOS_AdminOpen, so a new entry is
// covered by the tests below without further work.
const std::vector<WrapperCase> &wrapperCases() {
    static const std::vector<WrapperCase> cases = {
#define ACS_IOS_PROC(Result, Name, Fixed, Params, Args)                                            \
    {#Name, [] { return callWithPlaceholders(&ACS_##Name); }, static_cast<int32_t>(Fixed), false},
#define ACS_IOS_PROC_VOID(Name, Params, Args)                                                      \
    {#Name, [] { return callWithPlaceholders(&ACS_##Name); }, 0, true},
#include "binding/ACSIOSNames.def"
    };
    return cases;
}

TEST_F(BindingTest, FixedResultsFollowTheRuleOfTheirKind) {
    // Counts and the version answer 0, the seven without a result nothing, every other -999
    // (VOK_kErrBindNotCallable).
    const std::set<std::string> zero = {"IOS_GetVersion", "IOS_IOMListGetCount",
                                        "IOS_PrinterListGetCount", "IOS_ArrayGetCount"};
    const std::set<std::string> nothing = {"IOS_IOMListDispose",     "IOS_SearchKeyListDispose",
                                           "IOS_PrinterListDispose", "IOS_PrinterAddressDispose",
                                           "IOS_Terminate",          "IOS_TicketDispose",
                                           "IOS_ArrayDispose"};
    for (const WrapperCase &c : wrapperCases()) {
        // Compares in both directions: a listed name that returns something fails, and so does an
        // unlisted one that returns nothing.
        EXPECT_EQ(c.returnsNothing, nothing.count(c.name) == 1) << c.name;
        const int32_t expected =
            zero.count(c.name) || nothing.count(c.name) ? 0 : VOK_kErrBindNotCallable;
        EXPECT_EQ(c.fixed, expected) << c.name;
    }
}

TEST_F(BindingTest, EveryWrapperHasACaseInTableOrder) {
    // Fatal, because the loop below indexes the cases by slot and would run past their end if
    // there were fewer.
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
    // Starting and ending were counted as calls to IOS_Initialize and IOS_Terminate; without the
    // reset, the zero counts below would fail for those two.
    FakeIOS_Reset();
    for (const WrapperCase &c : wrapperCases()) {
        EXPECT_EQ(c.call(), c.fixed) << c.name;
        EXPECT_EQ(FakeIOS_CallCount(c.name), 0) << c.name;
    }
}

// One missing name disables the whole table: wrappers whose functions the library does have must
// answer their fixed value as well.
TEST_F(BindingTest, WrappersAnswerTheirFixedValueWhenANameIsMissing) {
    usePath(FAKE_IOS_NO_ADMINIDLE);
    ASSERT_EQ(ACS_Start_IOSInterface(), kACS_ErrMissingFunction);
    for (const WrapperCase &c : wrapperCases())
        EXPECT_EQ(c.call(), c.fixed) << c.name;
}

TEST_F(BindingTest, WrappersReachTheLibraryOnceStarted) {
    ASSERT_EQ(ACS_Start_IOSInterface(), 0);
    for (const WrapperCase &c : wrapperCases()) {
        // Initialize and Terminate belong to the start and end of the interface; calling them in
        // the middle of the loop would disturb the state the remaining calls run in.
        if (std::string(c.name) == "IOS_Initialize" || std::string(c.name) == "IOS_Terminate")
            continue;
        // Compared with the count before, so calls made earlier do not matter and exactly one new
        // call is required.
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
    // The injected failure is used up by one call: the first create returns 12345 unchanged and
    // the second succeeds.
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
    // One successful create and one dispose leave no ticket, so the failed create must not have
    // left one either.
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
}

// Dropping the handle directly also clears the started flag. The later end then has nothing to do:
// it returns 0 and must not call IOS_Terminate.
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
