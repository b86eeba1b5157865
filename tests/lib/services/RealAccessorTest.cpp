// The message look-up and the panes' printer-information tickets through the real accessor
// program, Tunnix, asking a simulated IPP printer on loopback.
#include "PrinterFixture.h"
#include "ServicesTestUtil.h"
#include "VOK_Errors.h"
#include "VOK_INF.h"
#include "VOK_Msg.h"
#include "VOK_Value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using servicestest::captureStderr;

VOK_ValueRef str(const char *s) {
    return VOK_ValStringCreate(s);
}

// Null becomes "<null>", as a std::string must not be built from a null pointer.
std::string text(VOK_ValueRef s) {
    const char *utf8 = VOK_ValStringGetUTF8(s);
    return utf8 != nullptr ? utf8 : "<null>";
}

// Runs the real program with its home and configuration directories inside a temporary one, so the
// settings of the user who runs the tests have no influence. The list of printer addresses is
// cleared too, and a test names its printer itself.
class RealAccessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("BRIVO_TUNNIX_PATH", TUNNIX_PATH);
        env_.set("HOME", home_.path());
        env_.set("XDG_CONFIG_HOME", home_.path() + "/config");
        env_.unset("BRIVO_PRINTER_URIS");
    }
    servicestest::TempDir home_;
    servicestest::ScopedEnv env_;
};

TEST_F(RealAccessorTest, MessagesInTheUsersLanguage) {
    const struct {
        const char *language;
        int32_t code;
        const char *shortText;
        // Null means here that the long text is not compared word for word, not that none is
        // expected.
        const char *longText;
    } cases[] = {
        {"en", VOK_kErrShownFileNotFound, "File not found", "The file cannot be found."},
        {"en", VOK_kErrBadArgument, "Invalid argument", "An argument or index is invalid."},
        {"ja", VOK_kErrShownFileNotFound,
         "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab\xe3\x81\x8c\xe8\xa6\x8b"
         "\xe3\x81\xa4\xe3\x81\x8b\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93",
         nullptr},
        {"en", 4242, "Error", "An error occurred (code 4242)."},
    };
    // Unlike the scripted accessor, which reports 12345 as not found, the real one answers an
    // unknown code such as 4242 with status 0 and a general text containing the number.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.code));
        // Takes effect at once, because each look-up starts an accessor of its own, which receives
        // the current environment.
        env_.set("LANGUAGE", c.language);
        VOK_ValueRef s = nullptr;
        VOK_ValueRef l = nullptr;
        ASSERT_EQ(VOK_Msg_GetErrMsg(c.code, &s, &l), 0);
        EXPECT_EQ(text(s), c.shortText);
        if (c.longText != nullptr) {
            EXPECT_EQ(text(l), c.longText);
        } else {
            EXPECT_FALSE(text(l).empty());
        }
        VOK_ValRelease(s);
        VOK_ValRelease(l);
    }
    env_.set("LANGUAGE", "en");
    // The alert maps the code before the look-up, so the texts are those of
    // VOK_kErrShownFileNotFound in the first case.
    EXPECT_EQ(captureStderr([] { dspErrAlert_ForINFO(VOK_kErrFileNotFound); }),
              "File not found\nThe file cannot be found.\n");
}

TEST_F(RealAccessorTest, PanesReadThePrintersInformationAndRefreshIt) {
    // The model is set explicitly so that the test can recognise it later in the tickets of both
    // panes.
    quenta::test::PrinterSimOptions options;
    options.model = "QX-220";
    quenta::test::PrinterFixture printer(options);
    ASSERT_TRUE(printer.ok()) << printer.error();

    VOK_ValueRef type = str("com.apple.print.JobTicket");
    VOK_ValueRef client = str("test");
    VOK_ValueRef uriKey = str("DeviceURI");
    VOK_PMTicketRef request = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketCreate(nullptr, type, &request), 0);
    // The real accessor has to reach a printer, so the request carries the address of the
    // simulated one, where the scripted accessor was given just a name.
    ASSERT_EQ(VOK_Utl_PMTicketSetCString(request, client, uriKey, printer.uri().c_str(), 0), 0);
    VokAccessor accessor{};
    ASSERT_EQ(VOK_LibAccessorLaunchWithPrinterInfo(request, &accessor), 0);

    VOK_PrintSettingsRef settings = VOK_PrintSettingsCreate();
    VokPDEInfo *a = nullptr;
    VokPDEInfo *b = nullptr;
    ASSERT_EQ(VOK_INF_PDEInitialize(settings, nullptr, nullptr, &a), 0);
    ASSERT_EQ(VOK_INF_PDEInitialize(settings, nullptr, nullptr, &b), 0);
    VOK_ValueRef infoType = str("com.apple.print.PrinterInfoTicket");
    VOK_PMTicketRef ta = nullptr;
    VOK_PMTicketRef tb = nullptr;
    VOK_Utl_PMTicketCreate(nullptr, infoType, &ta);
    VOK_Utl_PMTicketCreate(nullptr, infoType, &tb);

    // The buffer starts zeroed, so a read that writes nothing gives an empty string and the
    // comparison with the model fails plainly.
    auto model = [](VOK_PMTicketRef t) {
        VOK_ValueRef key = VOK_ValStringCreate("ostrel.ComponentModel");
        char buf[64] = {};
        VOK_Utl_PMTicketGetCString(t, 0, 0, key, sizeof buf, VOK_kStringEncodingUTF8, buf);
        VOK_ValRelease(key);
        return std::string(buf);
    };
    // The word is compared only for being equal or different, so the test does not depend on how
    // states are encoded. -1 marks a value that was not read.
    auto state = [](VOK_PMTicketRef t) {
        VOK_ValueRef key = VOK_ValStringCreate("ostrel.PrinterStateAndReason");
        int32_t word = -1;
        VOK_Utl_PMTicketGetSInt32(t, 0, 0, key, &word);
        VOK_ValRelease(key);
        return word;
    };

    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor, a, &ta), 0);
    EXPECT_EQ(model(ta), "QX-220");
    // The reference for the comparisons below. If it were -1, nothing would have been read and
    // they would prove nothing.
    int32_t idle = state(ta);
    ASSERT_NE(idle, -1);

    // The printer changes; only a refresh reads it afresh, and then the other pane follows.
    ASSERT_EQ(printer.control("state processing"), "ok");
    // Pane a has a ticket and its stamp equals the shared one, so no command is sent and the
    // ticket still shows the state from before the change.
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor, a, &ta), 0);
    EXPECT_EQ(state(ta), idle) << "reused without asking";
    // Asks the printer again, fills the same ticket and raises the shared stamp, so a stays
    // current.
    ASSERT_EQ(VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(accessor, a, nullptr, &ta, 1), 0);
    int32_t busy = state(ta);
    EXPECT_NE(busy, idle);
    // Pane b has no ticket yet and so fetches one, which must show the changed state and not the
    // one a saw first.
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor, b, &tb), 0);
    EXPECT_EQ(state(tb), busy);
    EXPECT_EQ(model(tb), "QX-220");

    // The panes go before the tickets and settings they point to. This fixture keeps no list of
    // tickets, so the test releases each reference itself.
    VOK_INF_PDETerminate(nullptr, nullptr, a);
    VOK_INF_PDETerminate(nullptr, nullptr, b);
    VOK_LibAccessorExit(accessor);
    for (VOK_PMTicketRef t : {request, ta, tb}) {
        VOK_Utl_PMTicketRelease(t);
    }
    for (VOK_ValueRef v : {type, client, uriKey, infoType}) {
        VOK_ValRelease(v);
    }
    VOK_PrintSettingsRelease(settings);
}

} // namespace
