// Tests of the print dialog extension contexts: the shared time stamp in the print settings
// and when a pane asks the accessor (a real scripted accessor process) for a fresh ticket.
#include "ServicesTestUtil.h"
#include "VOK_Errors.h"
#include "VOK_INF.h"
#include "VOK_Value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;
using servicestest::captureStderr;
using servicestest::loggedCommands;

// Must be the same key the panes use: the tests both preset the shared stamp and read it back
// through it.
constexpr const char *kStampKey = "ostrel.PDEPrinterInfoTicketTimeStamp";

// The caller owns the returned value and has to release it.
VOK_ValueRef str(const char *s) {
    return VOK_ValStringCreate(s);
}

// Holds what the panes of one dialog have in common: the print settings with the shared stamp and
// one accessor. Tests start the accessor themselves, because some of them must change its
// environment first or need none at all.
class PdeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("BRIVO_TUNNIX_PATH", SCRIPTED_ACCESSOR_PATH);
        env_.set("BRIVO_TEST_ACCESSOR_LOG", dir_.path() + "/log");
        env_.set("LANGUAGE", "en");
        // Values inherited from the surrounding environment would override the answers to commands
        // 7 and 8, so both are cleared.
        env_.unset("BRIVO_TEST_ACCESSOR_STATUS_7");
        env_.unset("BRIVO_TEST_ACCESSOR_STATUS_8");
        settings_ = VOK_PrintSettingsCreate();
        ASSERT_NE(settings_, nullptr);
    }
    // The accessor goes first, then the tickets, then the settings. Tests terminate their panes
    // before this point, because a pane still points at the settings and at its ticket.
    void TearDown() override {
        stopAccessor();
        for (VOK_PMTicketRef t : tickets_) {
            VOK_Utl_PMTicketRelease(t);
        }
        VOK_PrintSettingsRelease(settings_);
    }
    // An accessor told which printer it serves, as a pane's caller starts it.
    void startAccessor() {
        // Ends an accessor that still runs before accessor_ is overwritten; otherwise its handle
        // would be lost and it could no longer be told to exit. The test of failed commands
        // restarts it for each case.
        stopAccessor();
        VOK_PMTicketRef request = newTicket("com.apple.print.JobTicket");
        VOK_ValueRef client = str("test");
        VOK_ValueRef key = str("PrinterName");
        VOK_Utl_PMTicketSetCString(request, client, key, "Lab printer", 0);
        VOK_ValRelease(client);
        VOK_ValRelease(key);
        // A failed ASSERT leaves just this helper, not the calling test. running_ is still false
        // then, so TearDown does not try to end an accessor that never started.
        ASSERT_EQ(VOK_LibAccessorLaunchWithPrinterInfo(request, &accessor_), 0);
        running_ = true;
    }
    // The flag lets this be called at any time, with or without an accessor, as startAccessor()
    // and TearDown() do.
    void stopAccessor() {
        if (running_) {
            VOK_LibAccessorExit(accessor_);
            running_ = false;
        }
    }
    // Creates a ticket and enters it in tickets_, which releases it in TearDown(). Tests must not
    // release it themselves.
    VOK_PMTicketRef newTicket(const char *type) {
        VOK_ValueRef t = str(type);
        VOK_PMTicketRef ticket = nullptr;
        VOK_Utl_PMTicketCreate(nullptr, t, &ticket);
        VOK_ValRelease(t);
        tickets_.push_back(ticket);
        return ticket;
    }
    // Returns -1 if the settings give no value for the key. If the value cannot be read as a
    // number, the starting -2 remains. No stamp is negative, so neither can be taken for one.
    int64_t sharedStamp() {
        VOK_ValueRef v = nullptr;
        if (VOK_PrintSettingsGetValue(settings_, kStampKey, &v) != 0) {
            return -1;
        }
        int64_t n = -2;
        VOK_ValNumberGetSInt64(v, &n);
        return n;
    }
    // The scripted accessor puts a rising number into each ticket it fills. As the ticket
    // reference stays the same, this number is how a test tells fresh contents from reused ones.
    // -1 means that none was read.
    static int32_t serialOf(VOK_PMTicketRef t) {
        VOK_ValueRef key = str("ostrel.PrinterInfoSerial");
        int32_t n = -1;
        VOK_Utl_PMTicketGetSInt32(t, 0, 0, key, &n);
        VOK_ValRelease(key);
        return n;
    }
    // The commands the accessor got after its start (kLaunchWithPrinterInfo).
    std::vector<Command> infoCommands() const {
        std::vector<Command> all = loggedCommands(dir_.path() + "/log");
        std::vector<Command> out;
        for (Command c : all) {
            if (c != Command::kLaunchWithPrinterInfo) {
                out.push_back(c);
            }
        }
        return out;
    }
    servicestest::TempDir dir_;
    servicestest::ScopedEnv env_;
    VOK_PrintSettingsRef settings_ = nullptr;
    VokAccessor accessor_{};
    bool running_ = false;
    std::vector<VOK_PMTicketRef> tickets_;
};

TEST_F(PdeTest, InitializeResetsTheSharedStamp) {
    // A stamp other than 0 is put in first, so that the 0 found later must come from the
    // initialization.
    VOK_ValueRef seven = VOK_ValNumberCreateSInt64(7);
    VOK_PrintSettingsSetValue(settings_, kStampKey, seven);
    // The value is released right after it was set, so the settings have to keep a reference of
    // their own.
    VOK_ValRelease(seven);
    VokPDEInfo *pane = nullptr;
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &pane), 0);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->printSettings, settings_);
    EXPECT_EQ(pane->stamp, 0u);
    // A new pane has no ticket, which is why its first get asks the accessor even though its stamp
    // equals the shared one.
    EXPECT_EQ(pane->infoTicket, nullptr);
    EXPECT_EQ(sharedStamp(), 0);
    EXPECT_EQ(VOK_INF_PDETerminate(nullptr, nullptr, pane), 0);

    EXPECT_EQ(VOK_INF_PDEInitialize(nullptr, nullptr, nullptr, &pane), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_PDETerminate(nullptr, nullptr, nullptr), VOK_kErrParam);
}

TEST_F(PdeTest, TwoPanesShareTheStamp) {
    startAccessor();
    VokPDEInfo *a = nullptr;
    VokPDEInfo *b = nullptr;
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &a), 0);
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &b), 0);
    VOK_PMTicketRef ticketA = newTicket("com.apple.print.PrinterInfoTicket");
    VOK_PMTicketRef ticketB = newTicket("com.apple.print.PrinterInfoTicket");
    // The calls take the address of the reference and could replace it. Keeping ticketA and
    // ticketB apart lets the loop check that the caller's own ticket was filled in place.
    VOK_PMTicketRef varA = ticketA;
    VOK_PMTicketRef varB = ticketB;

    // Each step: which pane, get or refresh, the commands the accessor gets, the serial the
    // pane's ticket then holds, the shared stamp and the pane's stamp afterwards.
    const struct {
        char pane;
        bool refresh;
        std::vector<Command> commands;
        // Counts the fetches and refreshes of both panes together: it rises by one with each
        // command the accessor gets and stays put when a ticket is reused.
        int32_t serial;
        int64_t shared;
        uint32_t paneStamp;
    } steps[] = {
        {'a', false, {Command::kPDEGetPrinterInfoTicket}, 1, 0, 0}, // first get: fetched
        {'a', false, {}, 1, 0, 0},                                  // nothing changed: reused
        {'b', false, {Command::kPDEGetPrinterInfoTicket}, 2, 0, 0}, // the other pane has no ticket
                                                                    // yet
        {'a', true, {Command::kPDEUpdatePrinterInfoTicket}, 3, 1, 1}, // a refresh raises the shared
                                                                      // stamp
        {'a', false, {}, 3, 1, 1}, // the refreshing pane stays current
        {'b', false, {Command::kPDEGetPrinterInfoTicket}, 4, 1, 1},   // the other one is stale and
                                                                      // fetches again
        {'b', false, {}, 4, 1, 1},                                    // and then reuses
        {'b', true, {Command::kPDEUpdatePrinterInfoTicket}, 5, 2, 2}, // its own refresh
        {'a', false, {Command::kPDEGetPrinterInfoTicket}, 6, 2, 2},   // makes the first one fetch
                                                                      // again
    };
    // The steps build on each other and must run in order. A get asks the accessor if the pane has
    // no ticket or if its stamp differs from the shared one. Step 3 raises the shared stamp and
    // pane a to 1 while b stays at 0, so b fetches in step 5. Step 7 raises the shared stamp and b
    // to 2, so a, still at 1, fetches in step 8.
    for (size_t i = 0; i < std::size(steps); ++i) {
        const auto &s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // The log grows over all steps, so its length before the call marks where the commands of
        // this step begin.
        size_t before = infoCommands().size();
        VokPDEInfo *pane = s.pane == 'a' ? a : b;
        VOK_PMTicketRef *var = s.pane == 'a' ? &varA : &varB;
        // The last argument, 1, asks for a quiet refresh without the information window.
        VOK_Status r = s.refresh ? VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(
                                       accessor_, pane, nullptr, var, 1)
                                 : VOK_INF_PDEGetPrinterInfoTicket(accessor_, pane, var);
        EXPECT_EQ(r, 0);
        std::vector<Command> all = infoCommands();
        EXPECT_EQ(std::vector<Command>(all.begin() + static_cast<long>(before), all.end()),
                  s.commands);
        EXPECT_EQ(*var, s.pane == 'a' ? ticketA : ticketB);
        EXPECT_EQ(serialOf(*var), s.serial);
        // The pane keeps the caller's reference, not a copy of the ticket, so the ticket must live
        // as long as the pane may use it.
        EXPECT_EQ(pane->infoTicket, *var);
        EXPECT_EQ(sharedStamp(), s.shared);
        EXPECT_EQ(pane->stamp, s.paneStamp);
    }
    VOK_INF_PDETerminate(nullptr, nullptr, a);
    VOK_INF_PDETerminate(nullptr, nullptr, b);
}

TEST_F(PdeTest, APaneStartedLaterResetsTheStampForEveryone) {
    startAccessor();
    VokPDEInfo *fresh = nullptr; // stamp stays 0
    VokPDEInfo *ahead = nullptr; // will refresh, stamp 1
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &fresh), 0);
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &ahead), 0);
    VOK_PMTicketRef t1 = newTicket("com.apple.print.PrinterInfoTicket");
    VOK_PMTicketRef t2 = newTicket("com.apple.print.PrinterInfoTicket");
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, fresh, &t1), 0);
    // A refresh needs no earlier get: this pane has no ticket yet and still raises the shared
    // stamp from 0 to 1.
    ASSERT_EQ(VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(accessor_, ahead, nullptr, &t2, 1),
              0);
    ASSERT_EQ(ahead->stamp, 1u);
    // The fresh pane is now behind; a third pane starts and puts the shared stamp back to 0.
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, fresh, &t1), 0);
    ASSERT_EQ(fresh->stamp, 1u);
    // The get above brought the stamp up to 1. Setting it back by hand gives a pane that holds a
    // ticket but has stamp 0.
    fresh->stamp = 0; // as if it had never seen the refresh
    VokPDEInfo *third = nullptr;
    // Initialization writes 0 whatever other panes have stored. The shared stamp and fresh are now
    // at 0 and ahead is at 1.
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &third), 0);
    EXPECT_EQ(sharedStamp(), 0);

    size_t before = infoCommands().size();
    // Both stamps are 0 and the pane has a ticket, which is all that reuse requires.
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, fresh, &t1), 0);
    EXPECT_EQ(infoCommands().size(), before) << "stamp 0 with a ticket: reused";

    // Here 1 meets 0. Any difference counts, not just a lower stamp, so the pane fetches. It then
    // keeps its 1 and stores that as the shared stamp, instead of dropping to 0.
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, ahead, &t2), 0);
    EXPECT_EQ(infoCommands().size(), before + 1) << "stamp above the shared one: fetched";
    EXPECT_EQ(sharedStamp(), 1) << "the pane's own stamp went back into the settings";
    EXPECT_EQ(ahead->stamp, 1u);
    for (VokPDEInfo *p : {fresh, ahead, third}) {
        VOK_INF_PDETerminate(nullptr, nullptr, p);
    }
}

TEST_F(PdeTest, FailedCommandsAreShownUnlessQuietOrBadParameter) {
    VokPDEInfo *pane = nullptr;
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &pane), 0);
    VOK_PMTicketRef t = newTicket("com.apple.print.PrinterInfoTicket");
    const struct {
        // The two commands treat VOK_kErrParam differently: a failed get keeps silent about it,
        // while a refresh that is not quiet shows it. Such a refresh also prints the window's text
        // before the alert; a get has no window. The alerts carry mapped codes, so
        // VOK_kErrDiskFull appears as 10403.
        Command command;
        VOK_Status status;
        bool quiet;
        const char *shown;
    } cases[] = {
        {Command::kPDEGetPrinterInfoTicket, VOK_kErrFileNotFound, false,
         "Title 10404\nMessage for 10404: 100% %s %d <b>x</b>\n"},
        {Command::kPDEGetPrinterInfoTicket, VOK_kErrParam, false, ""},
        {Command::kPDEUpdatePrinterInfoTicket, VOK_kErrFileNotFound, true, ""},
        {Command::kPDEUpdatePrinterInfoTicket, VOK_kErrDiskFull, false,
         "Get Info ...\nTitle 10403\nMessage for 10403: 100% %s %d <b>x</b>\n"},
        {Command::kPDEUpdatePrinterInfoTicket, VOK_kErrParam, false,
         "Get Info ...\nTitle -50\nMessage for -50: 100% %s %d <b>x</b>\n"},
    };
    for (const auto &c : cases) {
        const std::string number = std::to_string(wireNumber(c.command));
        SCOPED_TRACE(number + " " + std::to_string(c.status));
        // Has to be set before the accessor starts, because a process receives its environment at
        // launch and would not notice a later change.
        env_.set("BRIVO_TEST_ACCESSOR_STATUS_" + number, std::to_string(c.status));
        startAccessor();
        // A failed refresh must not raise the stamp, or the pane would look up to date without
        // having received a ticket.
        uint32_t stampBefore = pane->stamp;
        std::string shown = captureStderr([&] {
            VOK_Status r = c.command == Command::kPDEGetPrinterInfoTicket
                               ? VOK_INF_PDEGetPrinterInfoTicket(accessor_, pane, &t)
                               : VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(
                                     accessor_, pane, nullptr, &t, c.quiet ? 1 : 0);
            // The caller gets the original status even where the alert shows a mapped one:
            // VOK_kErrFileNotFound is returned while the user sees 10404.
            EXPECT_EQ(r, c.status);
        });
        EXPECT_EQ(shown, c.shown);
        // With no ticket kept, the next get asks the accessor again. The later cases on this same
        // pane depend on that to reach the accessor at all.
        EXPECT_EQ(pane->infoTicket, nullptr) << "a failed command leaves no ticket";
        EXPECT_EQ(pane->stamp, stampBefore);
        // This reaches only accessors started later. The one still running has the old value,
        // hence the restart before the successful refresh below.
        env_.unset("BRIVO_TEST_ACCESSOR_STATUS_" + number);
    }
    // A successful refresh with the window: it shows while the accessor works, nothing else.
    startAccessor();
    std::string shown = captureStderr([&] {
        EXPECT_EQ(
            VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(accessor_, pane, nullptr, &t, 0), 0);
    });
    EXPECT_EQ(shown, "Get Info ...\n");
    EXPECT_EQ(pane->infoTicket, t);
    // The first refresh that succeeds moves the stamp from 0 to 1, so the failures before it were
    // not counted.
    EXPECT_EQ(pane->stamp, 1u);
    VOK_INF_PDETerminate(nullptr, nullptr, pane);
}

TEST_F(PdeTest, BadArgumentsAndStampsOfTheWrongKind) {
    startAccessor();
    VokPDEInfo *pane = nullptr;
    ASSERT_EQ(VOK_INF_PDEInitialize(settings_, nullptr, nullptr, &pane), 0);
    VOK_PMTicketRef t = newTicket("com.apple.print.PrinterInfoTicket");
    EXPECT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, nullptr, &t), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, pane, nullptr), VOK_kErrParam);
    EXPECT_EQ(VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(accessor_, nullptr, nullptr, &t, 1),
              VOK_kErrParam);
    EXPECT_EQ(
        VOK_INF_PDEUpdatePrinterInfoTicketWithParamTicket(accessor_, pane, nullptr, nullptr, 1),
        VOK_kErrParam);
    // The bad arguments were refused before anything was sent; otherwise a command would be in the
    // log.
    EXPECT_TRUE(infoCommands().empty());
    // A stamp missing or not a number counts as none: the pane's own goes in.
    VOK_PrintSettingsSetValue(settings_, kStampKey, nullptr);
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, pane, &t), 0);
    // Reading 0 and not one of the negative marks of sharedStamp() shows that the get wrote the
    // pane's stamp into the settings.
    EXPECT_EQ(sharedStamp(), 0);
    VOK_ValueRef text = str("not a number");
    // A string under the key must not make the get fail. The pane's 0 replaces it, so the settings
    // hold a number again.
    VOK_PrintSettingsSetValue(settings_, kStampKey, text);
    VOK_ValRelease(text);
    ASSERT_EQ(VOK_INF_PDEGetPrinterInfoTicket(accessor_, pane, &t), 0);
    EXPECT_EQ(sharedStamp(), 0);
    VOK_INF_PDETerminate(nullptr, nullptr, pane);
}

} // namespace
