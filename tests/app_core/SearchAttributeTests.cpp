// Tests of the address searches, the attribute passes and the single re-read against the fake
// I/O service.
#include "PrinterTestSupport.h"
#include "VOK_Errors.h"

#include "platform/LocalizedStrings.h"
#include "printers/PrinterCertificate.h"

#include <QByteArray>

namespace {

using namespace quenta;
using quenta::testing::addPrinter;
using quenta::testing::firmEntry;
using quenta::testing::PrinterFixture;

// The fake fills a local buffer, and the return copies it into a string before the buffer goes
// away. The keys of the last search come back joined by newlines in the order they were appended.
std::string lastKeys() {
    char buffer[1024];
    FakeIOS_LastSearchKeys(buffer, sizeof buffer);
    return buffer;
}

std::string lastConnection() {
    char buffer[64];
    FakeIOS_LastConnection(buffer, sizeof buffer);
    return buffer;
}

using SearchTest = PrinterFixture;

// The same model is present on both connections, so a search that ignored its connection would
// find two printers instead of one. "iPF-Other" has no firmware entry and must stay out of the
// network result.
TEST_F(SearchTest, NetworkAndLocalSearchesUseTheirConnectionAndPortType) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "net-a");
    addPrinter("USB", "iPF-A", 1, 0, "usb-a");
    addPrinter("Rendezvous", "iPF-Other", 1, 0, "net-other");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0), firmEntry("iPF-B", 1, 0),
                                  firmEntry("iPF-A", 3, 0)};

    const auto network = search(true, firm);
    EXPECT_EQ(lastConnection(), "Rendezvous");
    // Keys follow the firmware list one for one, repeats included: three entries give three keys
    // although two name the same model. The repeated key still lists the printer once.
    EXPECT_EQ(lastKeys(), "iPF-A\niPF-B\niPF-A");
    ASSERT_EQ(network.size(), 1);
    EXPECT_EQ(network[0]->productName(), "iPF-A");
    EXPECT_EQ(network[0]->portType(), 2);
    EXPECT_NE(network[0]->printerAddress(), nullptr);
    // A search fills in the address, product name and port type. Icon, status and date stay at
    // their initial values until an attribute read.
    EXPECT_EQ(network[0]->iconId(), 0u);
    EXPECT_EQ(network[0]->statusType(), 0u);
    EXPECT_FALSE(network[0]->attrObtained());
    EXPECT_TRUE(network[0]->infoDate().isNull());

    auto local = search(false, firm);
    EXPECT_EQ(lastConnection(), "USB");
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0]->portType(), 1);
    // The lists are freed; the addresses stay with the records.
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListDispose"), 2);
    // Two searches ran, each with one key list and one printer list, so both dispose counts are 2.
    EXPECT_EQ(FakeIOS_CallCount("IOS_SearchKeyListDispose"), 2);
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 2);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
    // The last record of an address disposes of it.
    local.clear();
    // Clearing the local list drops the last owner of the USB address, so the live count goes from
    // 2 to 1. The network record still holds the other.
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 1);
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterAddressDispose"), 1);
}

// The address comes straight from the binding and is not wrapped in a record, so no destructor
// will release it. The explicit dispose call has to do so.
TEST_F(SearchTest, AnAddressNoRecordOwnsIsFreedByTheController) {
    addPrinter("USB", "iPF-A", 1, 0, "usb-a");
    ACS_IOSPrinterAddress *address = nullptr;
    ASSERT_EQ(ACS_IOS_PrinterAddressCreate("USB", "iPF-A", nullptr, nullptr, &address), 0);
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 1);
    controller_->disposeIOSPrinterAddress(address);
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 0);
}

TEST_F(SearchTest, CopiesOfARecordShareItsAddressAndFreeItOnce) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "net-a");
    auto found = search(true, {firmEntry("iPF-A", 2, 0)});
    ASSERT_EQ(found.size(), 1);
    // This copies the record itself, not the shared pointer to it, so two separate objects now
    // refer to one address. The move on the next line adds a further holder.
    auto copy = std::make_shared<PrinterInfo>(*found[0]);
    PrinterInfo moved = std::move(*found[0]);
    EXPECT_EQ(copy->printerAddress(), moved.printerAddress());
    found.clear();
    copy.reset();
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 1);
    // With the list and the copy gone, the moved-to record is the last holder. Overwriting it with
    // an empty record must release the address, and the dispose count of 1 shows that the earlier
    // holders did not release it too.
    moved = PrinterInfo();
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterAddressDispose"), 1);
}

// Each round produces five search records: two from the first network search, two from the
// repeated one and one local. They have to be released whether they were dropped at once or passed
// on to the controller's result arrays.
TEST_F(SearchTest, ARepeatedSearchAndItsAttributePassLeaveNoHandleBehind) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "net-a");
    addPrinter("Rendezvous", "iPF-A", 2, 0, "net-b");
    addPrinter("USB", "iPF-A", 1, 0, "usb-a");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
    // The passes list nothing while this flag is off. It is set once for the three rounds, so
    // resetDatas must leave it on for the later rounds to find their printers.
    controller_->setIsSearching(true);
    for (int round = 0; round < 3; ++round) {
        auto network = search(true, firm);
        network = search(true, firm); // the first attempt's records are dropped
        auto local = search(false, firm);
        controller_->obtainNetworkPrinterInfo(network, firm, true);
        controller_->obtainLocalPrinterInfo(local, firm, true);
        ASSERT_EQ(controller_->NetworkPrinterInfoArray().size(), 2);
        ASSERT_EQ(controller_->LocalPrinterInfoArray().size(), 1);
        // From here the controller's arrays are the remaining owners, holding two network records
        // and one local record, which makes the three live addresses checked below.
        network.clear();
        local.clear();
        // The pass's records keep the printers reachable.
        EXPECT_EQ(FakeIOS_LiveAddressCount(), 3);
        for (const PrinterInfoPtr &record : controller_->NetworkPrinterInfoArray())
            EXPECT_NE(record->printerAddress(), nullptr);
        // The reset empties both arrays and so drops the last owners. The live count must go from
        // 3 to 0 in this same round, or the next one would start with leftovers.
        controller_->resetDatas();
        EXPECT_EQ(FakeIOS_LiveAddressCount(), 0) << "round " << round;
        EXPECT_EQ(FakeIOS_LiveTicketCount(), 0) << "round " << round;
    }
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListGetAddress"),
              FakeIOS_CallCount("IOS_PrinterAddressDispose"));
}

// A record can outlive the controller that found it. Its destructor must then skip the dispose
// call, because the binding to the library has already ended.
TEST_F(SearchTest, RecordsKeptAfterTheControllerEndsDoNotReachTheLibrary) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "net-a");
    auto found = search(true, {firmEntry("iPF-A", 2, 0)});
    ASSERT_EQ(found.size(), 1);
    controller_.reset();
    found.clear();
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterAddressDispose"), 0);
}

// No firmware entries means no keys, yet the search still creates a key list and a printer list
// and answers success. An empty result is therefore different from a failure, which answers false.
TEST_F(SearchTest, EmptyFirmwareListAndEmptyResultStillSucceed) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "a");
    const auto network = search(true, {});
    EXPECT_TRUE(network.isEmpty());
    EXPECT_EQ(FakeIOS_CallCount("IOS_SearchKeyListCreate"), 1);
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterListCreate"), 1);
    EXPECT_EQ(lastKeys(), "");
}

// One failing library call per case. The skip field is the number of calls that succeed before the
// failure, and keyListDisposes is the number of key lists that must be released afterwards.
struct SearchFailureCase {
    const char *operation;
    int skip;
    int keyListDisposes;
};

// Short names in test listings.
void PrintTo(const SearchFailureCase &c, std::ostream *out) {
    *out << c.operation;
}

class SearchFailureTest : public PrinterFixture,
                          public ::testing::WithParamInterface<SearchFailureCase> {};

TEST_P(SearchFailureTest, FailuresAnswerNoAndLeaveTheOutListAlone) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "a");
    // The -1 in first place stands where other tests pass a printer's index, since these calls do
    // not belong to one printer. With a skip of 1 the key for iPF-A is appended and the one for
    // iPF-B fails.
    FakeIOS_SetFailure(-1, GetParam().operation, VOK_kErrCannotMake, 0, GetParam().skip, -1);
    // The list starts with one known record, so the checks below notice a failed search that
    // clears the caller's list as well as one that adds to it.
    auto sentinel = std::make_shared<PrinterInfo>();
    QList<PrinterInfoPtr> out{sentinel};
    EXPECT_FALSE(controller_->searchNetworkPrinterAddresses(
        {firmEntry("iPF-A", 2, 0), firmEntry("iPF-B", 2, 0)}, out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0], sentinel);
    EXPECT_EQ(FakeIOS_CallCount("IOS_SearchKeyListDispose"), GetParam().keyListDisposes);
}

// If creating the key list fails there is nothing to release, hence 0 disposes. In the other two
// cases the list already exists and must be released once, even though it is only partly filled or
// the printer list after it could not be made.
INSTANTIATE_TEST_SUITE_P(Cases, SearchFailureTest,
                         ::testing::Values(SearchFailureCase{"SearchKeyListCreate", 0, 0},
                                           SearchFailureCase{"SearchKeyListAppend", 1, 1},
                                           SearchFailureCase{"PrinterListCreate", 0, 1}),
                         [](const auto &param) { return std::string(param.param.operation); });

// Four printers are listed and three records remain. The one whose address cannot be fetched is
// dropped, while the one whose name is not valid UTF-8 stays with a null product name, since its
// address is still usable.
TEST_F(SearchTest, UnreadableEntriesAreSkippedAndBadNamesGetNoProductName) {
    const int bad = FakeIOS_AddPrinter("Rendezvous", "\xFF\xFEmodel");
    addPrinter("Rendezvous", "iPF-A", 1, 0, "a");
    const int failing = addPrinter("Rendezvous", "iPF-B", 1, 0, "b");
    FakeIOS_SetFailure(failing, "GetAddress", VOK_kErrBadArgument, 0, 0, -1);
    addPrinter("Rendezvous", "C", 1, 0, "c");
    // The fake normally lists just the printers that match a key. Matching everything lets the
    // undecodable name, iPF-B and "C" through although the firmware list names iPF-A alone.
    FakeIOS_SetMatchAll(1);
    const auto network = search(true, {firmEntry("iPF-A", 2, 0)});
    ASSERT_EQ(network.size(), 3);
    EXPECT_TRUE(network[0]->productName().isNull());
    EXPECT_NE(network[0]->printerAddress(), nullptr);
    EXPECT_EQ(network[1]->productName(), "iPF-A");
    // A shorter name after a longer one is read whole and alone.
    EXPECT_EQ(network[2]->productName(), "C");
    (void)bad;
}

// The controller has to go first, because SetUp already started the binding with the fake library.
// The bad path then applies to a fresh start, and the next test's SetUp sets the path back.
TEST_F(SearchTest, WithoutTheBindingTheSearchAnswersNo) {
    controller_.reset();
    QList<PrinterInfoPtr> out;
    // Ending the binding leaves every call unreachable.
    EXPECT_EQ(ACS_IOS_SearchKeyListCreate(nullptr), kACS_ErrNotCallable);
    int32_t started = 0;
    setenv("QUENTA_COMMONLIB_PATH", "/nonexistent/libBrivoCommonLib64.so.1", 1);
    EXPECT_EQ(IOSWrapController::create(&started), nullptr);
    EXPECT_EQ(started, kACS_ErrNoFramework);
}

// The library loads but its initialization fails, which must be reported with a different code
// from a library that cannot be found. The failure is planted after the old controller is gone and
// before the new one is created.
TEST_F(SearchTest, CreationFailsWhenInitializeFails) {
    controller_.reset();
    FakeIOS_SetFailure(-1, "Initialize", 1, 0, 0, -1);
    int32_t started = 0;
    EXPECT_EQ(IOSWrapController::create(&started), nullptr);
    EXPECT_EQ(started, kACS_ErrInitializeFailed);
    // No controller came out of the failed creation, so there is none whose end would close the
    // binding. The test closes it itself.
    ACS_End_IOSInterface();
}

// Adds an observer that counts finished attribute reads and can cancel the search from inside a
// notification, which places the cancel at a known read. The base TearDown removes the observer,
// as it is registered under this object.
class AttributePassTest : public PrinterFixture {
protected:
    // The base SetUp must run first because it creates the controller used at the end of this
    // method. The searching flag is turned on there so that a pass runs to its end unless a test
    // cancels it.
    void SetUp() override {
        PrinterFixture::SetUp();
        NotificationCenter::defaultCenter().addObserver(
            SearchDidInfoNotification,
            [this](const Notification &n) {
                ++didInfo_;
                EXPECT_TRUE(n.userInfo.isEmpty());
                // The cancel happens at exactly one notification, the one whose number equals
                // cancelAfter_. The default of 0 turns it off.
                if (cancelAfter_ > 0 && didInfo_ == cancelAfter_)
                    controller_->setIsSearching(false);
            },
            this);
        controller_->setIsSearching(true);
    }
    int didInfo_ = 0;
    int cancelAfter_ = 0;
};

// Follows five printers through a whole pass: all are read, two are left out, and the other three
// are sorted and numbered. A local pass afterwards shows that numbering continues across the two
// arrays.
TEST_F(AttributePassTest, ReadsMatchesFiltersSortsAndNumbers) {
    addPrinter("Rendezvous", "iPF-A", 1, 5, "zulu");         // older: update possible
    addPrinter("Rendezvous", "iPF-A", 2, 0, "alpha");        // up to date
    addPrinter("Rendezvous", "iPF-A", 10, 0, "unsupported"); // version 10: left out
    addPrinter("Rendezvous", "iPF-C", 1, 0, "nomatch");      // no firmware entry
    const int offline = addPrinter("Rendezvous", "iPF-A", 1, 0, "alpha", false);
    // Without this, iPF-C would already be missing from the search, and the pass would have no
    // unmatched printer to leave out.
    FakeIOS_SetMatchAll(1);
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0), firmEntry("iPF-B", 2, 0)};
    const auto addresses = search(true, firm);
    ASSERT_EQ(addresses.size(), 5);

    controller_->obtainNetworkPrinterInfo(addresses, firm, true);
    // Reads are counted before matching, so the two printers that do not reach the result are
    // notified as well.
    EXPECT_EQ(didInfo_, 5);
    const auto result = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(result.size(), 3);
    // machineName, then iconId: alpha/130 (offline), alpha/131 (up to date), zulu/130.
    EXPECT_EQ(result[0]->machineName(), "alpha");
    // The value combines 0x1, an update being possible from 1.0 to 2.0, with 0x8 for the printer
    // being offline. The online printer with the same update pending has plain 0x1.
    EXPECT_EQ(result[0]->statusType(), 0x9u);
    EXPECT_EQ(result[0]->iconId(), 130u);
    EXPECT_FALSE(result[0]->isOnline());
    EXPECT_EQ(result[1]->machineName(), "alpha");
    EXPECT_EQ(result[1]->statusType(), 0x2u);
    EXPECT_EQ(result[1]->iconId(), 131u);
    EXPECT_TRUE(result[1]->isOnline());
    EXPECT_EQ(result[2]->machineName(), "zulu");
    EXPECT_EQ(result[2]->statusType(), 0x1u);
    EXPECT_EQ(result[2]->statusTypeStr(), LocalizedStrings::localizedString("WID126"));
    // Numbers follow the reading order, not the sorted order.
    EXPECT_EQ(result[2]->printerIdx(), 0u);
    EXPECT_EQ(result[1]->printerIdx(), 1u);
    EXPECT_EQ(result[0]->printerIdx(), 2u);
    for (const auto &r : result) {
        EXPECT_TRUE(r->isFromWeb());
        EXPECT_TRUE(r->hasHistory());
        EXPECT_TRUE(r->attrObtained());
        // The identifier is the model name, so the three records here share it and it does not
        // tell two printers of one model apart.
        EXPECT_EQ(r->printerUniqId(), "iPF-A");
        EXPECT_EQ(r->portType(), 2);
        EXPECT_EQ(r->adminName(), "Admin");
        EXPECT_EQ(r->locationName(), "Room 1");
        EXPECT_EQ(r->firmVerNo(), 2);
        EXPECT_EQ(r->updateModeType(), 0);
        EXPECT_EQ(r->statusCode(), 0x1000);
    }
    (void)offline;

    // Local printers are numbered after the network ones.
    addPrinter("USB", "iPF-B", 1, 0, "usb");
    const auto local = search(false, firm);
    ASSERT_EQ(local.size(), 1);
    controller_->obtainLocalPrinterInfo(local, firm, false);
    const auto localResult = controller_->LocalPrinterInfoArray();
    ASSERT_EQ(localResult.size(), 1);
    // The network pass used the numbers 0 to 2, so the first local printer gets 3. This depends on
    // the network pass having run before the local one.
    EXPECT_EQ(localResult[0]->printerIdx(), 3u);
    EXPECT_EQ(localResult[0]->portType(), 1);
    EXPECT_FALSE(localResult[0]->isFromWeb());
    EXPECT_FALSE(localResult[0]->hasHistory());
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_AdminOpen"), FakeIOS_CallCount("IOS_AdminClose"));

    controller_->resetDatas();
    EXPECT_TRUE(controller_->NetworkPrinterInfoArray().isEmpty());
    EXPECT_TRUE(controller_->LocalPrinterInfoArray().isEmpty());
}

// Each matching firmware entry adds the printer to the result again, as the same shared record and
// not as a copy. The later entry overwrites what the earlier one wrote, so both places show
// firmware 3.5 and number 1 instead of 0.
TEST_F(AttributePassTest, TwoEntriesOfOneModelListTheRecordTwice) {
    addPrinter("Rendezvous", "iPF-A", 1, 0, "a");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0), firmEntry("iPF-A", 3, 5)};
    controller_->obtainNetworkPrinterInfo(search(true, firm), firm, false);
    const auto result = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0], result[1]);
    EXPECT_EQ(result[0]->firmVerNo(), 3);
    EXPECT_EQ(result[0]->firmRevNo(), 5);
    EXPECT_EQ(result[0]->printerIdx(), 1u);
}

// An empty model and an entry without a name would compare as equal if nothing prevented it. Three
// printers without a usable model stand before the good one, so a wrong match would change the
// result's size and the good printer's number.
TEST_F(AttributePassTest, APrinterWithoutAModelMatchesNoEntry) {
    // Printers without a usable model name against entries without one.
    const int empty = addPrinter("Rendezvous", "iPF-A", 1, 0, "empty");
    FakeIOS_SetString(empty, "ostrel.ComponentModel", "");
    const int bad = addPrinter("Rendezvous", "iPF-A", 1, 0, "bad");
    FakeIOS_SetString(bad, "ostrel.ComponentModel", "\xFF\xFE");
    const int unopenable = addPrinter("Rendezvous", "iPF-A", 1, 0, "closed");
    FakeIOS_SetFailure(unopenable, "AdminOpen", VOK_kErrBadArgument, 0, 0, -1);
    addPrinter("Rendezvous", "iPF-A", 1, 0, "good");
    // Looking up the removed key gives an empty text, the very value that a printer without a
    // model could be mistaken to match.
    QVariantMap nameless = firmEntry("iPF-A", 2, 0);
    nameless.remove("kProductName");
    const QList<QVariantMap> firm{nameless, firmEntry("iPF-A", 2, 0)};
    const auto addresses = search(true, firm);
    ASSERT_EQ(addresses.size(), 4);
    controller_->obtainNetworkPrinterInfo(addresses, firm, false);
    const auto result = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0]->machineName(), "good");
    EXPECT_EQ(result[0]->printerIdx(), 0u);

    auto record = addresses[0];
    // The single re-read follows the same rule. It succeeds because the printer answered, but the
    // empty model matches no entry and the date stays null.
    ASSERT_TRUE(controller_->onePrinterAttribute(record->printerAddress(), {nameless}, record));
    EXPECT_TRUE(record->productName().isEmpty());
    EXPECT_TRUE(record->infoDate().isNull());
}

TEST_F(AttributePassTest, CancelDuringTheFirstLoopLeavesTheResultEmpty) {
    // A cancel (here at the second read's end) starts no further read; the reads under way
    // end: one at a time, none; two at a time, the one that may have started when the first
    // read ended; all four at once, they all started together.
    struct Row {
        const char *concurrency; // QUENTA_SEARCH_CONCURRENCY, null: not set
        int fewestReads;
        int mostReads;
    };
    for (const Row &row : {Row{"1", 2, 2}, Row{"2", 2, 3}, Row{nullptr, 4, 4}}) {
        SCOPED_TRACE(row.concurrency ? row.concurrency : "not set");
        // The reset clears the printers and the call counts of the previous row. Without it the
        // next row would find more than four printers, and the count of opens would no longer
        // agree with didInfo_.
        FakeIOS_Reset();
        didInfo_ = 0;
        if (row.concurrency)
            setenv("QUENTA_SEARCH_CONCURRENCY", row.concurrency, 1);
        else
            unsetenv("QUENTA_SEARCH_CONCURRENCY");
        for (int i = 0; i < 4; ++i)
            addPrinter("Rendezvous", "iPF-A", 1, 0, "p");
        const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
        const auto addresses = search(true, firm);
        // The previous row ended with the flag off, so it has to be turned on again or this row's
        // pass would be cancelled from the start.
        controller_->setIsSearching(true);
        cancelAfter_ = 2;
        controller_->obtainNetworkPrinterInfo(addresses, firm, true);
        EXPECT_GE(didInfo_, row.fewestReads);
        EXPECT_LE(didInfo_, row.mostReads);
        EXPECT_TRUE(controller_->NetworkPrinterInfoArray().isEmpty());
        // Each read that opened a printer also announced its end, so a cancel does not abandon a
        // read halfway.
        EXPECT_EQ(FakeIOS_CallCount("IOS_AdminOpen"), didInfo_);
    }
    unsetenv("QUENTA_SEARCH_CONCURRENCY");
}

// The cancel arrives with the third of three reads, when no read is left to stop. The result must
// still be empty, which shows that the flag is also checked after the reading loop.
TEST_F(AttributePassTest, CancelAfterTheLastReadStopsTheMatching) {
    for (int i = 0; i < 3; ++i)
        addPrinter("Rendezvous", "iPF-A", 1, 0, "p");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
    const auto addresses = search(true, firm);
    cancelAfter_ = 3;
    controller_->obtainNetworkPrinterInfo(addresses, firm, true);
    EXPECT_EQ(didInfo_, 3);
    EXPECT_TRUE(controller_->NetworkPrinterInfoArray().isEmpty());
}

// The name has neither a text nor any data bytes and the manager is empty, so both get
// placeholders in the current language. The location has both a text, "Room 1", and data bytes,
// and the bytes win.
TEST_F(AttributePassTest, TextsUsePlaceholdersAndTheJapaneseFlag) {
    const int p = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
    FakeIOS_RemoveAttribute(p, "ostrel.DeviceName");
    FakeIOS_SetData(p, "ostrel.DeviceNameByData", "", 0);
    FakeIOS_SetSInt32(p, "ostrel.DeviceNameCode", 4);
    FakeIOS_SetString(p, "ostrel.ManagerName", "");
    FakeIOS_SetData(p, "ostrel.DeviceLocationsByData", "\x82\xA0", 2);
    FakeIOS_SetSInt32(p, "ostrel.DeviceLocationsCode", 3);
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};

    setenv("LANGUAGE", "ja", 1);
    controller_->obtainNetworkPrinterInfo(search(true, firm), firm, false);
    auto result = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0]->machineName(), LocalizedStrings::stringInLanguage("WID137", "ja"));
    EXPECT_EQ(result[0]->adminName(), LocalizedStrings::stringInLanguage("WID136", "ja"));
    // Under Japanese the two bytes are read as one character, which takes three bytes in UTF-8.
    // Under English, further down, each byte becomes a character of its own, U+0082 and U+00A0.
    EXPECT_EQ(result[0]->locationName(), QString::fromUtf8("\xE3\x81\x82"));

    setenv("LANGUAGE", "en", 1);
    // The second pass replaces the earlier result and does not add to it, so the array still holds
    // one record.
    controller_->obtainNetworkPrinterInfo(search(true, firm), firm, false);
    result = controller_->NetworkPrinterInfoArray();
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0]->machineName(), "Unknown printer");
    EXPECT_EQ(result[0]->locationName(), QString::fromUtf8("\xC2\x82\xC2\xA0"));
}

TEST_F(AttributePassTest, AnUnopenablePrinterIsReadAgainAs409) {
    const int p = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
    const auto addresses = search(true, firm);
    ASSERT_EQ(addresses.size(), 1);
    auto record = addresses[0];
    // A name is set beforehand to show that a failed open changes the status fields but leaves the
    // texts alone.
    record->setMachineName("kept");
    FakeIOS_SetFailure(p, "AdminOpen", VOK_kErrBadArgument, 0, 0, -1);
    EXPECT_FALSE(controller_->onePrinterAttribute(record->printerAddress(), firm, record));
    EXPECT_EQ(record->openRet(), VOK_kErrBadArgument);
    // The value is 0x400 for the failed open together with 0x1 and 0x8, the same low bits as for
    // an offline printer with an update pending.
    EXPECT_EQ(record->statusType(), 0x409u);
    EXPECT_EQ(record->iconId(), 130u);
    EXPECT_EQ(record->statusTypeStr(), LocalizedStrings::localizedString("WID129"));
    EXPECT_EQ(record->machineName(), "kept");
    // The open gave no handle, so there is nothing to close.
    EXPECT_EQ(FakeIOS_CallCount("IOS_AdminClose"), 0);
}

// The attribute pass leaves out a printer of version 10, but the re-read accepts 35. A printer
// that is already listed is refreshed whatever version it reports.
TEST_F(AttributePassTest, SingleReReadRefreshesTheRecordWithoutARangeTest) {
    const int p = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 40, 0), firmEntry("iPF-A", 50, 0)};
    const auto addresses = search(true, firm);
    auto record = addresses[0];
    // The change comes after the search, so the values checked below can only come from the
    // re-read. Version 35 and revision 1 are packed as 0x35011234, two decimal digits to a byte.
    FakeIOS_SetSInt32(p, "ostrel.FirmVersion", quenta::testing::versionWord(35, 1));
    FakeIOS_SetSInt32(p, "ostrel.XelpGetUpdateAvailableState", 1);
    EXPECT_TRUE(controller_->onePrinterAttribute(record->printerAddress(), firm, record));
    EXPECT_EQ(record->printerVerNo(), 35);
    EXPECT_EQ(record->printerRevNo(), 1);
    // This differs from the pass, where the last matching entry wins. Here 40 is used and 50 is
    // ignored, and 35 is below 40, so the status is 0x1.
    EXPECT_EQ(record->firmVerNo(), 40); // the first entry only
    EXPECT_EQ(record->statusType(), 0x1u);
    EXPECT_EQ(record->updateModeType(), 1);
    EXPECT_FALSE(controller_->onePrinterAttribute(nullptr, firm, nullptr));
    // A null address fails inside the open.
    EXPECT_FALSE(controller_->onePrinterAttribute(nullptr, firm, record));
    EXPECT_EQ(record->openRet(), VOK_kErrBadArgument);
    EXPECT_EQ(record->statusType() & 0x400u, 0x400u);
}

// One attribute is taken away per case. The result, version and updateMode fields hold what is
// expected after the re-read.
struct PartialReplyCase {
    const char *label;
    const char *removed;
    bool result;
    int32_t version;
    int32_t updateMode;
};

// Short names in test listings.
void PrintTo(const PartialReplyCase &c, std::ostream *out) {
    *out << c.label;
}

class PartialReplyTest : public AttributePassTest,
                         public ::testing::WithParamInterface<PartialReplyCase> {};

TEST_P(PartialReplyTest, MissingAnswersLeaveFieldsAsTheyWere) {
    const int p = addPrinter("Rendezvous", "iPF-A", 3, 4, "x");
    FakeIOS_RemoveAttribute(p, GetParam().removed);
    const QList<QVariantMap> firm{firmEntry("iPF-A", 5, 0)};
    auto record = search(true, firm)[0];
    // Both presets differ from what the printer reports, version 3 and update mode 0, so a field
    // that was not written can be told from one that was.
    record->setPrinterVerNo(7);
    record->setUpdateModeType(99);
    EXPECT_EQ(controller_->onePrinterAttribute(record->printerAddress(), firm, record),
              GetParam().result);
    // This holds for the NoVersion case too, where the call answers false: the printer did reply,
    // even if one answer was missing.
    EXPECT_TRUE(record->attrObtained());
    EXPECT_EQ(record->printerVerNo(), GetParam().version);
    EXPECT_EQ(record->updateModeType(), GetParam().updateMode);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
}

// A missing version makes the call fail before the update mode is stored, so both presets, 7 and
// 99, survive. A missing update mode is not a failure, but it is stored as -1 instead of leaving
// 99. A missing online state affects neither field.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartialReplyTest,
    ::testing::Values(PartialReplyCase{"NoVersion", "ostrel.FirmVersion", false, 7, 99},
                      PartialReplyCase{"NoUpdateMode", "ostrel.XelpGetUpdateAvailableState", true,
                                       3, -1},
                      PartialReplyCase{"NoOnline", "ostrel.PrinterOnline", true, 3, 0}),
    [](const auto &param) { return std::string(param.param.label); });

// The open succeeds and the request after it fails. So openRet is 0 and the printer must be closed
// once, while the record keeps its state from the search.
TEST_F(AttributePassTest, AFailedRequestKeepsTheRecord) {
    const int p = addPrinter("Rendezvous", "iPF-A", 1, 0, "x");
    const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
    auto record = search(true, firm)[0];
    FakeIOS_SetFailure(p, "AdminGetInfo", VOK_kErrPrinterError, 0, 0, -1);
    EXPECT_FALSE(controller_->onePrinterAttribute(record->printerAddress(), firm, record));
    EXPECT_FALSE(record->attrObtained());
    EXPECT_TRUE(record->machineName().isNull());
    EXPECT_EQ(record->openRet(), 0);
    EXPECT_EQ(FakeIOS_CallCount("IOS_AdminClose"), 1);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
}

// The upper half of the state word selects the status code: 7 gives 0x100 and 3 gives 0x1000. A
// detail code of 0x03001234 turns the latter into 0x4000, while 0x01000000 leaves it. The types
// share 0x1 for the pending update; the first adds 0x4 and 0x8, the second 0x10 without 0x8
// although that printer is offline too.
TEST_F(AttributePassTest, StateAndDetailCodesAreConverted) {
    const struct {
        int32_t state, detail;
        bool online;
        int32_t code;
        uint32_t type;
    } cases[] = {{0x00071234, 0, false, 0x100, 0xD},
                 {0x00030000, 0x03001234, false, 0x4000, 0x11},
                 {0x00030000, 0x01000000, true, 0x1000, 0x1}};
    for (const auto &c : cases) {
        // Each case starts with an empty fake, so the first record found is the printer of that
        // case.
        FakeIOS_Reset();
        const int p = addPrinter("Rendezvous", "iPF-A", 1, 0, "x", c.online);
        FakeIOS_SetSInt32(p, "ostrel.PrinterStateAndReason", c.state);
        FakeIOS_SetSInt32(p, "ostrel.PrinterDetailCode", c.detail);
        const QList<QVariantMap> firm{firmEntry("iPF-A", 2, 0)};
        auto record = search(true, firm)[0];
        ASSERT_TRUE(controller_->onePrinterAttribute(record->printerAddress(), firm, record));
        EXPECT_EQ(record->statusCode(), c.code);
        // The detail code is kept unconverted, next to the status code derived from it.
        EXPECT_EQ(record->alertCode(), c.detail);
        EXPECT_EQ(record->statusType(), c.type);
    }
}

} // namespace

namespace {

using CertificateTest = quenta::testing::PrinterFixture;

// The review takes a printer's address text and makes its own library address, so it must also
// release it. It runs without a controller argument but needs the binding that the fixture's
// controller started.
TEST_F(CertificateTest, AReviewGivesItsAddressAndTicketsBackOnEveryWayOut) {
    const int printer = FakeIOS_AddPrinter("VOK_LPR", "ipps://127.0.0.1:1/ipp/print");
    FakeIOS_SetString(printer, "ostrel.CertificateFingerprint", "AB:CD");
    FakeIOS_SetString(printer, "ostrel.CertificateTrust", "new");
    quenta::CertificateInfo info;
    EXPECT_EQ(quenta::PrinterCertificate::review("ipps://127.0.0.1:1/ipp/print", info), 0);
    EXPECT_EQ(info.fingerprint, "AB:CD");
    EXPECT_EQ(info.trust, "new");
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 0);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);

    // The same printer now refuses to open, after the address has already been created. The error
    // code reaches the caller unchanged, and the early way out must still release the address.
    FakeIOS_SetFailure(printer, "AdminOpen", 10553, 0, 0, -1);
    EXPECT_EQ(quenta::PrinterCertificate::review("ipps://127.0.0.1:1/ipp/print", info), 10553);
    EXPECT_EQ(FakeIOS_LiveAddressCount(), 0);
    EXPECT_EQ(FakeIOS_LiveTicketCount(), 0);
    // Two reviews made one address each, so the count of 2 covers both the successful and the
    // failed one.
    EXPECT_EQ(FakeIOS_CallCount("IOS_PrinterAddressDispose"), 2);
}

} // namespace
