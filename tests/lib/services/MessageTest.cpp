// Tests of the message look-up through a real accessor process (the scripted one of this
// folder), the alerts and the "Get Info ..." window as they appear without a toolkit.
#include "GetingInfo.h"
#include "ServicesTestUtil.h"
#include "VOK_Errors.h"
#include "VOK_Msg.h"
#include "VOK_Value.h"
#include "services/MessageLookup.h"

#include <gtest/gtest.h>

#include <string>

namespace brivo::services {
// Gives the tests the dialog that the show and close functions work on; null means that none is
// shown.
GetingInfo *currentInfoDialog();
}

namespace {

using brivo::accessor::Command;

using servicestest::captureStderr;
using servicestest::loggedCommands;

// A null pointer from the getter becomes "<null>", because building a std::string from null is
// undefined behaviour. A failed comparison then prints something readable.
std::string text(VOK_ValueRef s) {
    const char *utf8 = VOK_ValStringGetUTF8(s);
    return utf8 != nullptr ? utf8 : "<null>";
}

// Each test gets its own directory and so its own command log, which lets the tests compare total
// command counts. env_ is declared after dir_ and is therefore destroyed first, while the
// directory named in its variables still has its owner.
class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("BRIVO_TUNNIX_PATH", SCRIPTED_ACCESSOR_PATH);
        env_.set("BRIVO_TEST_ACCESSOR_LOG", dir_.path() + "/log");
        env_.set("LANGUAGE", "en");
        // The suffix is the number of the look-up command. A value inherited from the surrounding
        // environment would make the look-ups fail.
        env_.unset("BRIVO_TEST_ACCESSOR_STATUS_11");
    }
    // The shown window outlives a single test because it is reached through free functions. A test
    // that stops early at an ASSERT would otherwise leave its window to the next one.
    void TearDown() override { closeGetPrinterInfoWindow(); }
    // Reads the whole log afresh, so the result covers everything since the start of the test and
    // not just the last call.
    std::vector<Command> commands() const { return loggedCommands(dir_.path() + "/log"); }
    servicestest::TempDir dir_;
    servicestest::ScopedEnv env_;
};

TEST_F(MessageTest, LooksTheCodeUpThroughCommandEleven) {
    const struct {
        // The four cases are a positive code, a negative one, a code with a long text but no short
        // one, and an unknown code. The percent signs and markup in the texts must come back
        // unchanged, which shows that no text is used as a format string.
        int32_t code;
        VOK_Status result;
        const char *shortText; // null: none
        const char *longText;
    } cases[] = {
        {VOK_kErrBadArgument, 0, "Title 10553", "Message for 10553: 100% %s %d <b>x</b>"},
        {VOK_kErrFileNotFound, 0, "Title -43", "Message for -43: 100% %s %d <b>x</b>"},
        {777, 0, nullptr, "Message for 777: 100% %s %d <b>x</b>"},
        {12345, VOK_kErrKeyNotFound, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Both outputs start as a non-null junk pointer, so a null afterwards proves that the call
        // itself cleared them. This matters most for 12345, where the look-up fails and the caller
        // still releases both.
        VOK_ValueRef shortText = reinterpret_cast<VOK_ValueRef>(0x1);
        VOK_ValueRef longText = reinterpret_cast<VOK_ValueRef>(0x1);
        EXPECT_EQ(VOK_Msg_GetErrMsg(c.code, &shortText, &longText), c.result);
        if (c.shortText != nullptr) {
            EXPECT_EQ(text(shortText), c.shortText);
        } else {
            EXPECT_EQ(shortText, nullptr);
        }
        if (c.longText != nullptr) {
            EXPECT_EQ(text(longText), c.longText);
        } else {
            EXPECT_EQ(longText, nullptr);
        }
        // Both texts belong to the caller. Null is passed here too, for the short text of 777 and
        // for both texts of 12345.
        VOK_ValRelease(shortText);
        VOK_ValRelease(longText);
    }
    // One accessor per look-up, each asked kGetErrMsg once.
    EXPECT_EQ(commands(), (std::vector<Command>(4, Command::kGetErrMsg)));
}

TEST_F(MessageTest, FailuresOfTheAccessor) {
    VOK_ValueRef s = nullptr;
    VOK_ValueRef l = nullptr;
    // The accessor starts normally but answers the look-up with this status. The call must then
    // report an error and leave both outputs null.
    env_.set("BRIVO_TEST_ACCESSOR_STATUS_11", "-30891");
    EXPECT_EQ(VOK_Msg_GetErrMsg(VOK_kErrBadArgument, &s, &l), VOK_kErrUnknownKind);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(l, nullptr);
    env_.unset("BRIVO_TEST_ACCESSOR_STATUS_11");
    // A program that cannot be started gives VOK_kErrParam, the same status as a missing output
    // pointer, so callers cannot tell the two apart by the status.
    env_.set("BRIVO_TUNNIX_PATH", dir_.path() + "/no-such-accessor");
    EXPECT_EQ(VOK_Msg_GetErrMsg(VOK_kErrBadArgument, &s, &l), VOK_kErrParam);
    EXPECT_EQ(VOK_Msg_GetErrMsg(VOK_kErrBadArgument, nullptr, &l), VOK_kErrParam);
    EXPECT_EQ(VOK_Msg_GetErrMsg(VOK_kErrBadArgument, &s, nullptr), VOK_kErrParam);
}

TEST(DisplayCode, MapsTheCodesShownToTheUser) {
    // Several network codes share one displayed code, while codes without a mapping, such as 0, -1
    // and 70000, pass through unchanged. VOK_kErrShownPrinterBusy maps to itself, so mapping it a
    // second time does no harm.
    const struct {
        int32_t code;
        int32_t shown;
    } cases[] = {{0, 0},
                 {VOK_kErrPrinterBusy, VOK_kErrShownPrinterBusy},
                 {VOK_kErrNetDisconnected, VOK_kErrCommunication},
                 {VOK_kErrNetBadAddress, VOK_kErrCommunication},
                 {VOK_kErrNetNameNotFound, VOK_kErrCommunication},
                 {VOK_kErrNetNoData, VOK_kErrPrinterNotFound},
                 {VOK_kErrNetRequestFailed, VOK_kErrPrinterNotFound},
                 {VOK_kErrNetFailure, VOK_kErrShownNotCompleted},
                 {VOK_kErrFileNotFound, VOK_kErrShownFileNotFound},
                 {VOK_kErrDiskFull, VOK_kErrShownDiskFull},
                 {VOK_kErrBadArgument, VOK_kErrBadArgument},
                 {-1, -1},
                 {VOK_kErrShownPrinterBusy, VOK_kErrShownPrinterBusy},
                 {VOK_kErrKeyNotFound, VOK_kErrKeyNotFound},
                 {70000, 70000}};
    for (const auto &c : cases) {
        EXPECT_EQ(brivo::services::displayCodeFor(c.code), c.shown) << c.code;
    }
}

TEST_F(MessageTest, AlertsShowTheMappedCodesMessageLiterally) {
    // The numbers in the texts are those of the mapped codes. VOK_kErrFileNotFound is -43, is
    // mapped to 10404 and is looked up under that number, so the alert reads "Title 10404".
    const struct {
        int32_t code;
        const char *shown; // null: nothing at all
    } cases[] = {
        {0, nullptr},
        {VOK_kErrFileNotFound, "Title 10404\nMessage for 10404: 100% %s %d <b>x</b>\n"},
        {VOK_kErrBadArgument, "Title 10553\nMessage for 10553: 100% %s %d <b>x</b>\n"},
        {VOK_kErrPrinterBusy, "Title 10405\nMessage for 10405: 100% %s %d <b>x</b>\n"},
        {VOK_kErrNetRequestFailed, "Title 10401\nMessage for 10401: 100% %s %d <b>x</b>\n"},
        // Wider than 16 bits: still its own message, not a truncated code's.
        {70000, "Title 70000\nMessage for 70000: 100% %s %d <b>x</b>\n"},
        {12345, nullptr},
    };
    // Running total to match the growing log. Code 0 adds nothing, but 12345 adds one: it is
    // looked up, not found, and therefore shows nothing.
    size_t lookups = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        std::string shown = captureStderr([&] { dspErrAlert_ForINFO(c.code); });
        EXPECT_EQ(shown, c.shown != nullptr ? c.shown : "");
        lookups += c.code != 0 ? 1 : 0;
        EXPECT_EQ(commands().size(), lookups) << "0 must not even start an accessor";
    }
    // Without a short text the alert is the message line alone, with no empty title line before
    // it.
    EXPECT_EQ(captureStderr([] { showAlert(777); }), "Message for 777: 100% %s %d <b>x</b>\n");
    EXPECT_EQ(captureStderr([] { showAlert(VOK_kErrFileNotFound); }),
              "Title -43\nMessage for -43: 100% %s %d <b>x</b>\n")
        << "showAlert itself does not map";
    // When the look-up itself cannot run, the alert stays silent instead of showing an error about
    // the error.
    env_.set("BRIVO_TUNNIX_PATH", dir_.path() + "/no-such-accessor");
    EXPECT_EQ(captureStderr([] { showAlert(VOK_kErrBadArgument); }), "");
}

TEST_F(MessageTest, InformationWindowOpensOnceAndClosesOnce) {
    EXPECT_EQ(brivo::services::currentInfoDialog(), nullptr);
    EXPECT_EQ(captureStderr([] { closeGetPrinterInfoWindow(); }), "")
        << "closing without a window does nothing";
    EXPECT_EQ(captureStderr([] { showGetPrinterInfoWindow(); }), "Get Info ...\n");
    GetingInfo *shown = brivo::services::currentInfoDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isSessionRunning());
    // Starting again while it runs does not start a second session.
    EXPECT_EQ(captureStderr([&] { shown->startSession(); }), "");
    closeGetPrinterInfoWindow();
    EXPECT_EQ(brivo::services::currentInfoDialog(), nullptr);
    // A second close must find nothing to do. TearDown relies on this, since it closes after each
    // test whether or not a window is left.
    closeGetPrinterInfoWindow();
    EXPECT_EQ(brivo::services::currentInfoDialog(), nullptr);
    // A second show while one is shown replaces it; one close ends it.
    EXPECT_EQ(captureStderr([] {
                  showGetPrinterInfoWindow();
                  showGetPrinterInfoWindow();
              }),
              "Get Info ...\nGet Info ...\n");
    EXPECT_NE(brivo::services::currentInfoDialog(), nullptr);
    closeGetPrinterInfoWindow();
    EXPECT_EQ(brivo::services::currentInfoDialog(), nullptr);
}

TEST_F(MessageTest, InformationWindowTextFollowsTheUsersLanguage) {
    // There is no Portuguese text, so "pt" must fall back to the English one.
    const struct {
        const char *language;
        const char *shown;
    } cases[] = {
        {"en", "Get Info ...\n"},
        {"ja", "\xe6\x83\x85\xe5\xa0\xb1\xe3\x82\x92\xe5\x8f\x96\xe5\xbe\x97\xe4\xb8\xad...\n"},
        {"fr", "Lecture des informations...\n"},
        {"de", "Informationen werden abgerufen...\n"},
        {"pt", "Get Info ...\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The language changes within one process, so the text has to be chosen at each show; one
        // remembered from the first show would fail from the second case on.
        env_.set("LANGUAGE", c.language);
        EXPECT_EQ(captureStderr([] { showGetPrinterInfoWindow(); }), c.shown);
        closeGetPrinterInfoWindow();
    }
}

TEST_F(MessageTest, ControllerLifecycle) {
    // Drives the controller directly, without the show and close functions. Ending twice is
    // allowed, and an ended session can be started again. The pointer must not be used after
    // dealloc().
    GetingInfo *info = GetingInfo::init();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isSessionRunning());
    EXPECT_EQ(captureStderr([&] { info->startSession(); }), "Get Info ...\n");
    EXPECT_TRUE(info->isSessionRunning());
    info->endSession();
    EXPECT_FALSE(info->isSessionRunning());
    info->endSession();
    EXPECT_EQ(captureStderr([&] { info->startSession(); }), "Get Info ...\n");
    info->dealloc(); // ends the running session too
}

} // namespace
