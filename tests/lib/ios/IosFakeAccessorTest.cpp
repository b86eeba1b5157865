// The I/O service functions against the scripted fake accessor: what each one sends, how it reads
// the reply, and what it leaves behind on each failure path.
#include "../accessor/FakeAccessorFixture.h"
#include "IOS.h"
#include "VOK_Errors.h"

#include <atomic>
#include <cstring>
#include <thread>

using namespace brivo::test;

namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;

// Forty bytes is the shortest context the job-open table accepts: its "ContextTooShort" row sends
// 39 and must fail. Agency jobs carry a different context of 76 bytes, under their own key.
const std::string kContext(40, '\x5A');

// Gives the tests one way to obtain an address record, to build the context payload of an open
// reply, and to take logged requests apart. A test scripts the replies, makes its calls, then
// reads the requests back by index. The indexes start at 0 again after a later script, so the open
// that follows makeAddress is request 0, not 1.
class IosFake : public FakeAccessorTest {
protected:
    // An address record as the fake hands it out for kPrinterAddressCreate.
    IOSPrinterAddress *makeAddress(const std::string &addressBytes = "addr-bytes") {
        // The record comes from a real IOS_PrinterAddressCreate call, so it uses up a script of
        // its own. A caller has to set the next script after this returns, and it owns the record
        // until it calls IOS_PrinterAddressDispose.
        Ticket answer;
        answer.setString("iomName", "VOK_LPR");
        answer.setData("PrinterAddress", addressBytes);
        script({"reply 0 " + file("address.xml", answer.xml())});
        IOSPrinterAddress *address = nullptr;
        // EXPECT rather than ASSERT, because the fatal macros return void and cannot stand in a
        // function with a result. Callers therefore check the pointer for null themselves.
        EXPECT_EQ(IOS_PrinterAddressCreate("VOK_LPR", "printer", nullptr, nullptr, &address), 0);
        return address;
    }
    // Yields just the payload part of a script line, so the caller puts "reply <status> " in
    // front. With withStatus false the "StatusCode" key is left out altogether, which is a
    // different case from a status of 0: a job open fails without the key, an admin open does not
    // need it.
    std::string contextReply(const std::string &context, bool withStatus, int32_t status = 0) {
        Ticket answer;
        answer.setData("iosContext", context);
        if (withStatus) {
            answer.setSInt32("StatusCode", status);
        }
        return file("context.xml", answer.xml());
    }
    // The keys of a logged request ticket other than the three fixed ones.
    static std::vector<std::string> itemKeys(VOK_PMTicketRef ticket) {
        std::vector<std::string> keys;
        for (int64_t i = 0; i < VOK_ValDictGetCount(ticket); ++i) {
            // rfind with start position 0 can match at the very front and nowhere else, so this is
            // a "starts with" test that drops the fixed ticket keys.
            const std::string key = VOK_ValDictGetKeyAt(ticket, i);
            if (key.rfind("com.apple.print.ticket.", 0) != 0 &&
                key != "cfwrappmticket.subtickets") {
                keys.push_back(key);
            }
        }
        // Sorting frees the comparison from the order in which the dictionary lists its keys.
        // Expected lists must be written in byte order, which puts capitals first:
        // "PrinterAddress" comes before "iomName".
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    static std::string dataOf(VOK_PMTicketRef ticket, const char *key) {
        VOK_ValueRef v = VOK_ValDictGet(ticket, key);
        if (v == nullptr || VOK_ValGetKind(v) != VOK_kValueKindData) {
            return "<none>";
        }
        return std::string(reinterpret_cast<const char *>(VOK_ValDataGetBytes(v)),
                           static_cast<std::size_t>(VOK_ValDataGetLength(v)));
    }
};

// No script is set here, because the calls must be turned down before an accessor is started; the
// last line checks that. The out values begin as 0x1 or 5, so that "left alone" and "cleared" can
// be told apart.
TEST_F(IosFake, ArgumentRulesStartNothing) {
    IOSPrinterListRef list = reinterpret_cast<IOSPrinterListRef>(0x1);
    // "VOK_LPR" with neither options nor search keys is refused, while
    // PrinterListRequestAndAddressFromIt passes both and succeeds. The null module name and the
    // null out pointer are the other two refusals.
    EXPECT_EQ(IOS_PrinterListCreate("VOK_LPR", nullptr, nullptr, &list), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_PrinterListCreate(nullptr, nullptr, nullptr, &list), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_PrinterListCreate("Rendezvous", nullptr, nullptr, nullptr), VOK_kErrBadArgument);
    // A refused list create leaves the caller's pointer as it was. The address calls below behave
    // differently and set theirs to null.
    EXPECT_EQ(list, reinterpret_cast<IOSPrinterListRef>(0x1));
    IOSPrinterAddress *address = reinterpret_cast<IOSPrinterAddress *>(0x1);
    // "Rendezvous" needs both the service type and the domain: this call lacks the type, the next
    // one the domain. For "VOK_LPR" both may be null, as makeAddress shows.
    EXPECT_EQ(IOS_PrinterAddressCreate("Rendezvous", "p", nullptr, "local.", &address),
              VOK_kErrBadArgument);
    EXPECT_EQ(address, nullptr);
    address = reinterpret_cast<IOSPrinterAddress *>(0x1);
    EXPECT_EQ(IOS_PrinterAddressCreate("Rendezvous", "p", "_ipp._tcp", nullptr, &address),
              VOK_kErrBadArgument);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(IOS_PrinterAddressCreate("USB", nullptr, nullptr, nullptr, &address),
              VOK_kErrBadArgument);
    EXPECT_EQ(IOS_IOMListCreate(nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_PrinterListGetAddress(nullptr, 0, nullptr, &address), VOK_kErrBadArgument);
    // A real ticket stands in for the list, so the null out pointer is the one thing wrong with
    // the call.
    Ticket someList;
    EXPECT_EQ(IOS_PrinterListGetAddress(someList.get(), 0, nullptr, nullptr), VOK_kErrBadArgument);
    // This function returns a count and no status, so a refused argument looks the same as zero
    // connections.
    EXPECT_EQ(IOS_GetConnectionCount(nullptr), 0);
    IOSConnection *job = nullptr;
    EXPECT_EQ(IOS_AdminOpen(&job, nullptr, nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_JobOpen(&job, nullptr, nullptr, nullptr), VOK_kErrBadArgument);
    // The agency calls report refusals with a code of their own per operation instead of
    // VOK_kErrBadArgument. The fourth argument is 1 here, since 0 would be refused for itself, as
    // AgencyJobs shows.
    EXPECT_EQ(IOS_Agency_JobOpen2(&job, nullptr, "j", 1, "c", 0), VOK_kErrAgencyJobOpen);
    uint32_t length = 0;
    EXPECT_EQ(IOS_Agency_JobSend(nullptr, "x", &length), VOK_kErrAgencyJobSend);
    EXPECT_EQ(IOS_Agency_JobClose(nullptr, 1), VOK_kErrAgencyJobClose);
    EXPECT_EQ(IOS_AdminClose(nullptr), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_JobCancel(nullptr), VOK_kErrBadArgument);
    int32_t status = 5;
    EXPECT_EQ(IOS_JobClose(nullptr, 0, &status), VOK_kErrBadArgument);
    EXPECT_EQ(status, 0);
    // A send without its job, data or length clears the length and the status it is given.
    length = 5;
    status = 5;
    EXPECT_EQ(IOS_JobSend(nullptr, "x", &length, 0, &status), VOK_kErrBadArgument);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(status, 0);
    status = 5;
    // 0x1 is no real record, so the null length has to be noticed before the connection is read.
    EXPECT_EQ(IOS_JobSend(reinterpret_cast<IOSConnection *>(0x1), "x", nullptr, 0, &status),
              VOK_kErrBadArgument);
    EXPECT_EQ(status, 0);
    Ticket request;
    Ticket reply;
    EXPECT_EQ(IOS_AdminGetInfo(nullptr, request.get(), reply.get()), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_AdminSetInfo(nullptr, request.get(), reply.get()), VOK_kErrBadArgument);
    EXPECT_EQ(IOS_AdminControlInfo(nullptr, request.get(), reply.get()), VOK_kErrBadArgument);
    EXPECT_FALSE(started());
}

// With a path that does not exist the launch itself fails, which is reported as VOK_kErrAccessor.
// The out values follow the same split as for bad arguments: the list pointer stays, the address
// pointer becomes null, and the connection count has no way to show the error and gives 0.
TEST_F(IosFake, AccessorThatCannotStartFailsEveryCall) {
    setenv("BRIVO_TUNNIX_PATH", "/nonexistent/Tunnix", 1);
    IOSIOMListRef list = reinterpret_cast<IOSIOMListRef>(0x1);
    EXPECT_EQ(IOS_IOMListCreate(&list), VOK_kErrAccessor);
    EXPECT_EQ(list, reinterpret_cast<IOSIOMListRef>(0x1));
    EXPECT_EQ(IOS_GetConnectionCount("USB"), 0);
    IOSPrinterAddress *address = reinterpret_cast<IOSPrinterAddress *>(0x1);
    EXPECT_EQ(IOS_PrinterAddressCreate("VOK_LPR", "p", nullptr, nullptr, &address),
              VOK_kErrAccessor);
    EXPECT_EQ(address, nullptr);
}

// A byte 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte sequence that is cut off here. Both
// must give VOK_kErrCannotMake. The script would answer with status 0 if a request did go out, so
// the failure has to come from filling the request.
TEST_F(IosFake, TextThatIsNotUtf8IsRefusedAsSuch) {
    script({"reply 0 -"});
    IOSPrinterAddress *address = reinterpret_cast<IOSPrinterAddress *>(0x1);
    EXPECT_EQ(IOS_PrinterAddressCreate("VOK_LPR", "printer \xff", nullptr, nullptr, &address),
              VOK_kErrCannotMake);
    EXPECT_EQ(address, nullptr);
    IOSPrinterListRef list = reinterpret_cast<IOSPrinterListRef>(0x1);
    EXPECT_EQ(IOS_PrinterListCreate("\xc3", nullptr, nullptr, &list), VOK_kErrCannotMake);
    EXPECT_EQ(list, reinterpret_cast<IOSPrinterListRef>(0x1));
    EXPECT_FALSE(hasRequest(0)) << "nothing may be sent for a request that could not be filled";
    EXPECT_EQ(childCount(), 0);
}

TEST_F(IosFake, ModuleListAndConnectionCount) {
    Ticket modules;
    modules.setStringArray("ostrel.IOMNameList", {"Rendezvous", "USB", "VOK_LPR"});
    Ticket count;
    count.setSInt32("deviceInfoCnt", 2);
    script({"reply 0 " + file("modules.xml", modules.xml())});
    IOSIOMListRef list = nullptr;
    ASSERT_EQ(IOS_IOMListCreate(&list), 0);
    EXPECT_EQ(requestHeader(0), headerLine(Command::kIOMListCreate, 0));
    ASSERT_EQ(IOS_IOMListGetCount(list), 3);
    // Room for 254 characters and the terminator, the limit that ModuleNamesAreHandedOutInMacRoman
    // tests.
    char name[255];
    const char *expected[] = {"Rendezvous", "USB", "VOK_LPR"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(IOS_IOMListGetName(list, i, name), 0);
        EXPECT_STREQ(name, expected[i]);
    }
    // The old text makes the clearing visible: index 3 is one past the last of three names, and
    // the refused call must still empty the buffer.
    std::strcpy(name, "full");
    EXPECT_EQ(IOS_IOMListGetName(list, 3, name), VOK_kErrBadArgument);
    EXPECT_STREQ(name, "");
    IOS_IOMListDispose(list);
    EXPECT_EQ(IOS_IOMListGetCount(nullptr), 0);

    script({"reply 0 " + file("count.xml", count.xml())});
    EXPECT_EQ(IOS_GetConnectionCount("USB"), 2);
    // Success without a payload counts as no connections, because there is no "deviceInfoCnt" to
    // read.
    script({"reply 0 -"});
    EXPECT_EQ(IOS_GetConnectionCount("USB"), 0);
}

TEST_F(IosFake, ModuleNamesAreHandedOutInMacRoman) {
    Ticket modules;
    // The three names cover a character that changes its byte, a name that is too long, and a
    // three-byte character. In Mac Roman é (C3 A9) becomes the single byte 0x8E. The hex escapes
    // end at the "s" because that is not a hex digit.
    modules.setStringArray("ostrel.IOMNameList",
                           {"R\xc3\xa9seau", std::string(300, 'm'), "\xe2\x82\xac"});
    script({"reply 0 " + file("modules.xml", modules.xml())});
    IOSIOMListRef list = nullptr;
    ASSERT_EQ(IOS_IOMListCreate(&list), 0);
    char name[255];
    EXPECT_EQ(IOS_IOMListGetName(list, 0, name), 0);
    EXPECT_STREQ(name, "R\x8eseau");
    // Too long for 254 characters, or without a Mac Roman form (the euro sign is 0xDB there).
    EXPECT_EQ(IOS_IOMListGetName(list, 1, name), VOK_kErrCannotMake);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(IOS_IOMListGetName(list, 2, name), 0);
    EXPECT_STREQ(name, "\xdb");
    IOS_IOMListDispose(list);
}

// Follows a list from the search request to an address taken out of it. The list ticket the
// accessor answered with has to be sent back whole when an entry is asked for, so it is kept until
// the last lookup and disposed at the end.
TEST_F(IosFake, PrinterListRequestAndAddressFromIt) {
    Ticket found;
    found.setStringArray("ostrel.PrinterAddressList", {"one", "two"});
    // A key that nothing else in the test uses. Finding it again in the second request shows that
    // the list is returned as received, not rebuilt from the names.
    found.setString("accessorPrivate", "kept");
    Ticket entry;
    // Both names are longer than their targets: the object name is cut to 254 characters and the
    // module name to 31.
    entry.setString("objName", std::string(300, 'n').c_str());
    entry.setString("iomName", "Rendezvous-with-a-name-longer-than-31");
    // The literal is taken up to its first zero byte, so the data is the 6 bytes of "opaque", the
    // length expected further down.
    entry.setData("PrinterAddress", "opaque\0bytes");
    script({"reply 0 " + file("list.xml", found.xml())});

    IOSSearchKeyListRef keys = nullptr;
    ASSERT_EQ(IOS_SearchKeyListCreate(&keys), 0);
    EXPECT_EQ(IOS_SearchKeyListAppend(keys, "QX-100"), 0);
    // Text that is not UTF-8 is dropped without an error: the call returns 0, yet the list still
    // holds one key.
    EXPECT_EQ(IOS_SearchKeyListAppend(keys, "\xff not text"), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(keys), 1);
    // The search time needs more than 32 bits, and what is sent is its low half: 0x100000005
    // becomes 5. The four address bytes travel raw, as data under "zoneName".
    IOSSearchOptions options{0x100000005u, 1, {127, 0, 0, 1}};
    IOSPrinterListRef list = nullptr;
    ASSERT_EQ(IOS_PrinterListCreate("VOK_LPR", &options, keys, &list), 0);
    IOS_SearchKeyListDispose(keys);
    ASSERT_EQ(IOS_PrinterListGetCount(list), 2);

    VOK_PMTicketRef request = parseTicket(requestPayload(0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(itemKeys(request), (std::vector<std::string>{"iomName", "searchList", "searchTime",
                                                           "useSearchAddress", "zoneName"}));
    // Starts at 0, so a "searchTime" that is absent or not a number fails the comparison with 5.
    int64_t searchTime = 0;
    VOK_ValNumberGetSInt64(VOK_ValDictGet(request, "searchTime"), &searchTime);
    EXPECT_EQ(searchTime, 5);
    EXPECT_EQ(dataOf(request, "zoneName"), std::string("\x7f\x00\x00\x01", 4));
    VOK_Utl_PMTicketRelease(request);

    // Every one-shot call starts a fresh accessor, which reads its script from the top.
    script({"reply 0 " + file("entry.xml", entry.xml())});
    char name[256];
    IOSPrinterAddress *address = nullptr;
    ASSERT_EQ(IOS_PrinterListGetAddress(list, 1, name, &address), 0);
    // The buffer could hold 255 characters, but the name stops at 254.
    EXPECT_EQ(std::string(name), std::string(254, 'n'));
    // These are the first 31 characters of the module name; the 32nd byte holds the terminator,
    // which is why the buffer for IOS_PrinterAddressGetIomName below has 32.
    EXPECT_EQ(std::string(address->iomName), "Rendezvous-with-a-name-longer-t");
    VOK_ValueRef data = nullptr;
    ASSERT_EQ(IOS_PrinterAddressGetCFPrinterAddress(address, &data), 0);
    EXPECT_EQ(VOK_ValDataGetLength(data), 6);
    char iom[32];
    EXPECT_EQ(IOS_PrinterAddressGetIomName(address, iom), 0);
    EXPECT_STREQ(iom, address->iomName);

    // The whole list goes back as a sub-ticket of a ticket list, with the index.
    VOK_PMTicketRef getRequest = parseTicket(requestPayload(0));
    ASSERT_NE(getRequest, nullptr);
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(getRequest, "com.apple.print.ticket.type")),
                 "com.apple.print.TicketList");
    int64_t index = -1;
    VOK_ValNumberGetSInt64(VOK_ValDictGet(getRequest, "ListIndex"), &index);
    EXPECT_EQ(index, 1);
    VOK_ValueRef subs = VOK_ValDictGet(getRequest, "cfwrappmticket.subtickets");
    ASSERT_EQ(VOK_ValArrayGetCount(subs), 1);
    EXPECT_STREQ(
        VOK_ValStringGetUTF8(VOK_ValDictGet(VOK_ValArrayGetAt(subs, 0), "accessorPrivate")),
        "kept");
    VOK_Utl_PMTicketRelease(getRequest);
    IOS_PrinterAddressDispose(address);

    // A reply without the address data fails and hands out nothing.
    Ticket partial;
    // Both names are there and just "PrinterAddress" is absent, so the error can be traced to that
    // key. The call passes no name buffer, and as the result is VOK_kErrKeyNotFound and not
    // VOK_kErrBadArgument, that is allowed.
    partial.setString("objName", "p");
    partial.setString("iomName", "USB");
    script({"reply 0 " + file("partial.xml", partial.xml())});
    address = reinterpret_cast<IOSPrinterAddress *>(0x1);
    EXPECT_EQ(IOS_PrinterListGetAddress(list, 0, nullptr, &address), VOK_kErrKeyNotFound);
    EXPECT_EQ(address, nullptr);
    IOS_PrinterListDispose(list);
}

// The script has one line per request, in this order: open, get info, a close that is refused, a
// close that succeeds. A call that is refused locally must not use up a line, or the later results
// would shift.
TEST_F(IosFake, AdminOpenSendsOnlyTheAddressAndKeepsTheContext) {
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    Ticket info;
    info.setSInt32("ostrel.PrinterStateAndReason", 3);
    script({"reply 0 " + contextReply(kContext, false),
            "reply 10501 " + file("info.xml", info.xml()), "reply 12 -", "reply 0 -"});
    IOSConnection *connection = nullptr;
    ASSERT_EQ(IOS_AdminOpen(&connection, address, nullptr), 0);
    ASSERT_NE(connection, nullptr);
    VOK_PMTicketRef open = parseTicket(requestPayload(0));
    ASSERT_NE(open, nullptr);
    // An admin open sends these two items and nothing more, with no job or channel data.
    EXPECT_EQ(itemKeys(open), (std::vector<std::string>{"PrinterAddress", "iomName"}));
    EXPECT_EQ(dataOf(open, "PrinterAddress"), "addr-bytes");
    VOK_Utl_PMTicketRelease(open);

    Ticket request;
    request.setString("ostrel.ComponentModel", "UNKNOWN");
    Ticket reply;
    EXPECT_EQ(IOS_AdminGetInfo(connection, request.get(), nullptr), VOK_kErrBadArgument);
    EXPECT_FALSE(hasRequest(1)) << "nothing may be sent without a reply ticket";
    // Status 10501 comes back as VOK_kErrPrinterError, but the payload is still delivered: the
    // reply ticket holds the 3 from the script. An error here does not mean an empty reply.
    EXPECT_EQ(IOS_AdminGetInfo(connection, request.get(), reply.get()), VOK_kErrPrinterError);
    EXPECT_EQ(reply.sint32("ostrel.PrinterStateAndReason"), 3);
    VOK_PMTicketRef envelope = parseTicket(requestPayload(1));
    ASSERT_NE(envelope, nullptr);
    EXPECT_EQ(requestCommand(1), wireNumber(Command::kAdminGetInfo));
    // The context from the open reply has to return byte for byte in later requests. The caller's
    // own ticket is not merged with it but travels as the single sub-ticket of the envelope.
    EXPECT_EQ(dataOf(envelope, "iosContext"), kContext);
    VOK_ValueRef subs = VOK_ValDictGet(envelope, "cfwrappmticket.subtickets");
    ASSERT_EQ(VOK_ValArrayGetCount(subs), 1);
    EXPECT_NE(VOK_ValDictGet(VOK_ValArrayGetAt(subs, 0), "ostrel.ComponentModel"), nullptr);
    VOK_Utl_PMTicketRelease(envelope);

    // A failed close leaves the connection usable; the second one ends it.
    EXPECT_EQ(IOS_AdminClose(connection), 12);
    EXPECT_EQ(requestCommand(2), wireNumber(Command::kAdminClose));
    EXPECT_EQ(IOS_AdminClose(connection), 0);
    EXPECT_EQ(childCount(), 0);
    IOS_PrinterAddressDispose(address);
}

// One scripted answer to a job open and what must come of it. replyStatus is what the accessor
// reports, result what IOS_JobOpen returns, and statusOut what the caller's status variable holds
// afterwards.
struct OpenCase {
    const char *name;
    std::string context;
    bool withStatus;
    std::uint32_t replyStatus;
    VOK_Status result;
    std::int32_t statusOut;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// OpenCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OpenCase &c, std::ostream *os) {
    *os << c.name;
}

class JobOpenTest : public IosFake, public ::testing::WithParamInterface<OpenCase> {};

// Both out values start with rubbish, 0x1 and -7, so each row proves that they are written on
// failure too. The reply's "StatusCode" is 321 where the row includes one.
TEST_P(JobOpenTest, FailuresLeaveNoJobAndNoChild) {
    const OpenCase &c = GetParam();
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    script({"reply " + std::to_string(c.replyStatus) + " " +
            contextReply(c.context, c.withStatus, 321)});
    IOSConnection *job = reinterpret_cast<IOSConnection *>(0x1);
    int32_t status = -7;
    EXPECT_EQ(IOS_JobOpen(&job, address, nullptr, &status), c.result);
    EXPECT_EQ(status, c.statusOut);
    // The successful row must close its job before the common check, which expects no child
    // process for any row.
    if (c.result == 0) {
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(IOS_JobClose(job, 1, nullptr), 0);
    } else {
        EXPECT_EQ(job, nullptr);
    }
    EXPECT_EQ(childCount(), 0);
    IOS_PrinterAddressDispose(address);
}

// The 321 reaches the caller on success and with a printer error; the other failures set the
// status to 0. A status such as 77 is returned unchanged and its payload is not used. A context of
// 39 bytes is treated like none at all, as VOK_kErrKeyNotFound. The names become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Opens, JobOpenTest,
    ::testing::Values(
        OpenCase{"Opens", kContext, true, 0, 0, 321},
        OpenCase{"NoStatusCode", kContext, false, 0, VOK_kErrKeyNotFound, 0},
        OpenCase{"PrinterError", kContext, true, VOK_kErrPrinterError, VOK_kErrPrinterError, 321},
        OpenCase{"OtherStatus", kContext, true, 77, 77, 0},
        OpenCase{"ContextTooShort", std::string(39, 'c'), true, 0, VOK_kErrKeyNotFound, 0},
        OpenCase{"NoContext", "", true, 0, VOK_kErrKeyNotFound, 0}),
    [](const auto &param) { return std::string(param.param.name); });

// Seven script lines answer the open, three sends, a cancel and two closes. The request indexes
// checked below depend on that order.
TEST_F(IosFake, JobSendsChunksWithTheContextAndReadsStatus) {
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    Ticket accepted;
    accepted.setSInt32("SendDataSize", 3);
    accepted.setSInt32("StatusCode", 5);
    Ticket error;
    error.setSInt32("StatusCode", 0x4000);
    script({"reply 0 " + contextReply(kContext, true, 0),
            "reply 0 " + file("accepted.xml", accepted.xml()),
            "reply 10501 " + file("error.xml", error.xml()), "reply 0 -", "reply 0 -", "reply 9 -",
            "reply 0 -"});
    IOSConnection *job = nullptr;
    int32_t status = -1;
    ASSERT_EQ(IOS_JobOpen2(&job, address, nullptr, &status, 4, 6), 0);
    VOK_PMTicketRef open = parseTicket(requestPayload(0));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(requestCommand(0), wireNumber(Command::kJobOpen2));
    // Compared with an admin open, the two extra numbers passed to IOS_JobOpen2 add
    // "channelNumber" and "portNumber".
    EXPECT_EQ(itemKeys(open), (std::vector<std::string>{"PrinterAddress", "channelNumber",
                                                        "iomName", "portNumber"}));
    VOK_Utl_PMTicketRelease(open);

    const char chunk[] = "abcdef";
    // The length works both ways: it goes in as the bytes offered and comes out as the bytes
    // taken. Of 6 offered, 3 are accepted, so the next send starts at chunk + 3.
    uint32_t length = 6;
    EXPECT_EQ(IOS_JobSend(job, chunk, &length, 0, &status), 0);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(status, 5);
    VOK_PMTicketRef send = parseTicket(requestPayload(1));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(dataOf(send, "iosContext"), kContext);
    EXPECT_EQ(dataOf(send, "SendData"), "abcdef");
    EXPECT_EQ(VOK_ValBooleanGet(VOK_ValDictGet(send, "eojFlag")), 0);
    VOK_Utl_PMTicketRelease(send);

    length = 3;
    // The error payload has a "StatusCode" but no "SendDataSize", so the status is read and the
    // length drops to 0: nothing of this chunk counts as sent.
    EXPECT_EQ(IOS_JobSend(job, chunk + 3, &length, 1, &status), VOK_kErrPrinterError);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(status, 0x4000);

    // Missing "SendDataSize" is the result; an empty chunk still goes out.
    length = 0;
    EXPECT_EQ(IOS_JobSend(job, chunk, &length, 1, &status), VOK_kErrKeyNotFound);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(IOS_JobCancel(job), 0);
    // Cancel being request 4 also shows that the empty send above really went out as request 3.
    EXPECT_EQ(requestCommand(4), wireNumber(Command::kJobCancel));
    // A refused close passes on the accessor's 9 and keeps the job, so the same pointer may be
    // closed once more. After the close that returns 0 it must not be used.
    EXPECT_EQ(IOS_JobClose(job, 0, &status), 9);
    EXPECT_EQ(IOS_JobClose(job, 0, &status), 0);
    EXPECT_EQ(requestCommand(6), wireNumber(Command::kJobClose));
    EXPECT_EQ(childCount(), 0);
    IOS_PrinterAddressDispose(address);
}

TEST_F(IosFake, AgencyJobs) {
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    IOSConnection *job = reinterpret_cast<IOSConnection *>(0x1);
    // The 0 in fourth place is what gets this refused; the dead-accessor test opens with 1 there
    // and otherwise equal arguments. The job pointer is set to null.
    EXPECT_EQ(IOS_Agency_JobOpen2(&job, address, "name", 0, "comment", 0), VOK_kErrAgencyJobOpen);
    EXPECT_EQ(job, nullptr);
    Ticket opened;
    opened.setData("iosAgencyContext", std::string(76, 'A'));
    Ticket took;
    took.setSInt32("SendDataSize", 4);
    script({"reply 0 " + file("agency.xml", opened.xml()),
            "reply 0 " + file("took.xml", took.xml()), "reply 3 -", "reply 3 -"});
    ASSERT_EQ(IOS_Agency_JobOpen2(&job, address, "name", 2, "comment", 1), 0);
    uint32_t length = 0;
    // Unlike IOS_JobSend, an agency send refuses a length of 0 and sends nothing, so the next send
    // is still request 1.
    EXPECT_EQ(IOS_Agency_JobSend(job, "data", &length), VOK_kErrAgencyJobSend);
    EXPECT_FALSE(hasRequest(1));
    length = 4;
    EXPECT_EQ(IOS_Agency_JobSend(job, "data", &length), 0);
    EXPECT_EQ(length, 4u);
    VOK_PMTicketRef send = parseTicket(requestPayload(1));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(dataOf(send, "iosAgencyContext"), std::string(76, 'A'));
    VOK_Utl_PMTicketRelease(send);
    // A refused close without abort leaves the job open; an aborting close ends it even though
    // the accessor refuses that one too.
    EXPECT_EQ(IOS_Agency_JobClose(job, 0), VOK_kErrAgencyJobClose);
    EXPECT_EQ(childCount(), 1);
    EXPECT_EQ(IOS_Agency_JobClose(job, 1), VOK_kErrAgencyJobClose);
    EXPECT_EQ(requestCommand(3), wireNumber(Command::kAgencyJobClose));
    EXPECT_EQ(childCount(), 0);
    IOS_PrinterAddressDispose(address);
}

// Runs the same sequence for the three kinds of connection: open, lose the accessor, close twice.
// The first close reports the loss, the second frees the record, so a caller that retries after an
// error neither leaks the record nor needs to know why the close failed.
TEST_F(IosFake, CloseOnADeadAccessorReapsItAndKeepsTheRecordForTheNextClose) {
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    enum class Family { admin, job, agency };
    struct Row {
        const char *name;
        Family family;
        VOK_Status failedClose;
    };
    // Admin and job closes report VOK_kErrAccessor, while the agency close uses its one close
    // error for this as well.
    const Row rows[] = {{"admin", Family::admin, VOK_kErrAccessor},
                        {"job", Family::job, VOK_kErrAccessor},
                        {"agency", Family::agency, VOK_kErrAgencyJobClose}};
    for (const Row &row : rows) {
        Ticket agency;
        agency.setData("iosAgencyContext", std::string(76, 'A'));
        // The second script line ends the accessor when the close arrives. The context reply
        // includes a "StatusCode" because the job open requires it; the admin open works with it
        // too.
        script({"reply 0 " + (row.family == Family::agency ? file("agency.xml", agency.xml())
                                                           : contextReply(kContext, true, 0)),
                "exit"});
        IOSConnection *connection = nullptr;
        int32_t status = 0;
        VOK_Status opened = 0;
        switch (row.family) {
        case Family::admin:
            opened = IOS_AdminOpen(&connection, address, nullptr);
            break;
        case Family::job:
            opened = IOS_JobOpen(&connection, address, nullptr, &status);
            break;
        case Family::agency:
            opened = IOS_Agency_JobOpen2(&connection, address, "name", 1, "comment", 0);
            break;
        }
        ASSERT_EQ(opened, 0) << row.name;
        // Captures by reference, so both calls act on the connection opened in this round. The
        // lambda's return type is deduced, so its returns must agree in type, including the one
        // after the switch.
        auto close = [&] {
            switch (row.family) {
            case Family::admin:
                return IOS_AdminClose(connection);
            case Family::job:
                return IOS_JobClose(connection, 0, &status);
            case Family::agency:
                return IOS_Agency_JobClose(connection, 0);
            }
            return VOK_Status{0};
        };
        // The accessor ends without answering: the close fails and the dead child is reaped at
        // once, but the record stays valid, as after any failed close.
        EXPECT_EQ(close(), row.failedClose) << row.name;
        EXPECT_EQ(childCount(), 0) << row.name;
        // Between the two closes the record is valid but has no accessor behind it. A request on
        // it must fail with an error and must not start a new child.
        if (row.family == Family::admin) {
            Ticket request;
            Ticket reply;
            EXPECT_EQ(IOS_AdminGetInfo(connection, request.get(), reply.get()), VOK_kErrAccessor);
        }
        // Closing again, as callers do after a failed close, releases the record.
        EXPECT_EQ(close(), 0) << row.name;
        EXPECT_EQ(childCount(), 0) << row.name;
    }
    IOS_PrinterAddressDispose(address);
}

// Script and payload are written once, before the threads start. Four threads with 25 calls give
// 100 correct answers if no call picks up another's reply, and a child count of 0 shows that the
// parallel calls reaped their children.
TEST_F(IosFake, OneShotCallsRunInParallelThreads) {
    Ticket count;
    count.setSInt32("deviceInfoCnt", 7);
    script({"reply 0 " + file("count.xml", count.xml())});
    // Shared by the four threads, hence atomic. The lambdas refer to it by reference, so the
    // threads must be joined before it is read and goes out of scope.
    std::atomic<int> right{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                if (IOS_GetConnectionCount("USB") == 7) {
                    ++right;
                }
            }
        });
    }
    for (auto &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(right.load(), 100);
    EXPECT_EQ(childCount(), 0);
}

// Filled by recordState through the refCon pointer, so the test can count the callbacks and look
// at the last state.
struct SeenState {
    int calls = 0;
    IOSAdminPrinterState last{};
};

// Copies the state, because the test reads it after the callback has returned. The refCon given at
// registration must point to a SeenState, since the cast cannot check it.
void recordState(IOSConnection *, const IOSAdminPrinterState *state, void *refCon) {
    auto *seen = static_cast<SeenState *>(refCon);
    ++seen->calls;
    seen->last = *state;
}

TEST_F(IosFake, IdleProcCallsBackOnlyWhenTheStateChanged) {
    IOSPrinterAddress *address = makeAddress();
    ASSERT_NE(address, nullptr);
    // Builds a whole script line with a state payload. Each call passes its own file name, so the
    // three states exist side by side when the accessor reads them.
    auto state = [&](const char *name, int32_t word, int32_t detail, const char *online) {
        Ticket t;
        t.setSInt32("ostrel.PrinterStateAndReason", word);
        t.setSInt32("ostrel.PrinterDetailCode", detail);
        t.setString("ostrel.PrinterOnline", online);
        return "reply 0 " + file(name, t.xml());
    };
    // The first state is not fetched by an idle call but by IOS_AdminSetEventCallBack, as the
    // starting point for comparison. The second equals it and causes no callback; the third
    // differs and causes one.
    script({"reply 0 " + contextReply(kContext, false), state("a.xml", 0x30000, 0, "true"),
            state("b.xml", 0x30000, 0, "true"), state("c.xml", 0x70000, 0x04000001, "false"),
            "reply 0 -"});
    IOSConnection *connection = nullptr;
    ASSERT_EQ(IOS_AdminOpen(&connection, address, nullptr), 0);
    SeenState seen;
    EXPECT_EQ(IOS_AdminIdleProc(connection), 0);
    EXPECT_FALSE(hasRequest(1)) << "no callback, nothing to ask";
    EXPECT_EQ(IOS_AdminSetEventCallBack(connection, nullptr, &seen), VOK_kErrBadArgument);
    // Registering asks the accessor for the current state at once, which is request 1. The refused
    // call with a null callback just above asks nothing.
    ASSERT_EQ(IOS_AdminSetEventCallBack(connection, recordState, &seen), 0);
    EXPECT_EQ(IOS_AdminIdleProc(connection), 0);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(IOS_AdminIdleProc(connection), 0);
    ASSERT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last.stateAndReason, 0x70000);
    EXPECT_EQ(seen.last.detailCode, 0x04000001);
    EXPECT_EQ(seen.last.online, 0);
    EXPECT_EQ(IOS_AdminResetEventCallBack(connection), 0);
    EXPECT_EQ(IOS_AdminIdleProc(connection), 0);
    // Open and three states are requests 0 to 3. With the callback reset the idle call sends
    // nothing, so index 4 is still free for the close.
    EXPECT_FALSE(hasRequest(4));
    EXPECT_EQ(IOS_AdminClose(connection), 0);
    IOS_PrinterAddressDispose(address);
}

} // namespace
