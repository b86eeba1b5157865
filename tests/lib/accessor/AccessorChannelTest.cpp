// The accessor channel against the scripted fake accessor: message format, reply handling, broken
// and missing accessors, and what a launch leaves behind.
#include "FakeAccessorFixture.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/wait.h>

using namespace brivo::test;

namespace {

using brivo::accessor::Command;
using brivo::accessor::wireNumber;

// The fake loads its script once, right after it starts, so a test must call script() before
// launch(); a later change to the file has no effect on the running fake.
class ChannelTest : public FakeAccessorTest {
protected:
    // A failed launch marks the test as failed but still returns the handle, because GoogleTest's
    // ASSERT macros work only in functions that return void.
    VokAccessor launch() {
        VokAccessor accessor{};
        EXPECT_EQ(VOK_LibAccessorLaunch(nullptr, &accessor), 0);
        return accessor;
    }
};

TEST_F(ChannelTest, NullRequestSendsHeaderWithLengthZeroAndLittleEndianCommand) {
    VokAccessor accessor = launch();
    // The script is empty here, so the fake answers with status 0 and no payload, which is the 0
    // expected. The four bytes of the number differ from one another, so any swap would change the
    // decoded value.
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, 0x0102031B, nullptr, nullptr), 0);
    EXPECT_EQ(VOK_LibAccessorExit(accessor), 0);
    // The fake decodes the header with the library's own reader; the command must come back
    // whole, which only holds when every byte sits where little-endian order puts it.
    EXPECT_EQ(requestHeader(0), std::to_string(0x0102031B) + " 0\n");
    EXPECT_EQ(requestPayload(0), "");
}

TEST_F(ChannelTest, RequestTicketTravelsAsItsXmlText) {
    Ticket request;
    request.setString("iomName", "Rendezvous");
    VokAccessor accessor = launch();
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kIOMListCreate),
                                        request.get(), nullptr),
              0);
    VOK_LibAccessorExit(accessor);
    const std::string sent = requestPayload(0);
    EXPECT_EQ(sent, request.xml());
    EXPECT_EQ(requestHeader(0), headerLine(Command::kIOMListCreate, sent.size()));
    // xml() answers an empty string when the conversion fails, and two empty strings would pass
    // the comparison above. Parsing the logged bytes shows that a real ticket was sent.
    VOK_PMTicketRef parsed = parseTicket(sent);
    ASSERT_NE(parsed, nullptr);
    VOK_Utl_PMTicketRelease(parsed);
}

TEST_F(ChannelTest, UnconvertibleRequestStillGoesOutWithLengthZero) {
    Ticket request;
    // XML 1.0 has no way to write the character U+0001, not even as a reference, so the ticket
    // cannot be converted and xml() comes back empty.
    request.setString("bad", "control \x01 character");
    ASSERT_EQ(request.xml(), "") << "the ticket was expected to have no XML form";
    Ticket reply;
    Ticket answer;
    answer.setSInt32("deviceInfoCnt", 3);
    script({"reply 0 " + file("answer.xml", answer.xml())});
    VokAccessor accessor = launch();
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kGetConnectionCount),
                                        request.get(), reply.get()),
              0);
    VOK_LibAccessorExit(accessor);
    // The failed conversion does not stop the command: the header goes out with length 0, and the
    // count of 3 in the scripted answer still reaches the reply ticket.
    EXPECT_EQ(requestHeader(0), headerLine(Command::kGetConnectionCount, 0));
    EXPECT_EQ(reply.sint32("deviceInfoCnt"), 3);
}

// One scripted reply and its outcome. status goes into the reply header, expected is what
// VOK_LibAccessorRunCommand must return, and merged says whether the payload's entry must turn up
// in the caller's ticket.
struct ReplyCase {
    const char *name;
    std::uint32_t status;
    bool withPayload;
    bool withReplyTicket;
    std::int32_t expected;
    bool merged;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReplyCase &c, std::ostream *os) {
    *os << c.name;
}

class ReplyTest : public ChannelTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ReplyTest, StatusAndPayloadGiveTheResultAndTheMergedTicket) {
    const ReplyCase &c = GetParam();
    Ticket answer;
    answer.setSInt32("StatusCode", 4711);
    // file() stores the XML in the test folder and returns the bare name, which the fake resolves
    // against the same folder. "-" makes it send length 0.
    const std::string payload = c.withPayload ? file("answer.xml", answer.xml()) : "-";
    // A second command proves that the first reply was consumed up to its end.
    Ticket second;
    second.setString("second", "yes");
    script({"reply " + std::to_string(c.status) + " " + payload,
            "reply 0 " + file("second.xml", second.xml())});

    Ticket reply;
    reply.setString("kept", "untouched");
    VokAccessor accessor = launch();
    // With a null reply ticket the payload must still be read from the pipe. Bytes left there
    // would be taken for the header of the next reply, and the second command below would fail.
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kJobSend), nullptr,
                                        c.withReplyTicket ? reply.get() : nullptr),
              c.expected);
    EXPECT_EQ(reply.has("StatusCode"), c.merged);
    if (c.merged) {
        EXPECT_EQ(reply.sint32("StatusCode"), 4711);
    }
    // This entry was set before the call, so it shows that a payload is merged into the caller's
    // ticket and does not replace its contents.
    EXPECT_EQ(reply.string("kept"), "untouched");

    Ticket secondReply;
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kJobCancel), nullptr,
                                        secondReply.get()),
              0);
    EXPECT_EQ(secondReply.string("second"), "yes");
    VOK_LibAccessorExit(accessor);
}

// Status and payload are handled independently: a printer error with a payload is returned as the
// result and its ticket is merged as well. The last argument turns the name field into the test
// name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(ReplyCase{"LengthZero", 0, false, true, 0, false},
                      ReplyCase{"LengthZeroWithStatus", 7, false, true, 7, false},
                      ReplyCase{"PayloadMerged", 0, true, true, 0, true},
                      ReplyCase{"PrinterErrorWithPayloadMerged", VOK_kErrPrinterError, true, true,
                                VOK_kErrPrinterError, true},
                      ReplyCase{"PayloadWithoutReplyTicketIsSkipped", 0, true, false, 0, false},
                      ReplyCase{"StatusWithoutReplyTicket", VOK_kErrPrinterError, true, false,
                                VOK_kErrPrinterError, false}),
    [](const auto &param) { return std::string(param.param.name); });

// With status 0 the result is the parser's own error, neither 0 nor the channel's error. With
// status 9 the same kind of junk gives 9, so a non-zero status wins over the parse failure. The
// second call also shows that an unreadable payload leaves the channel usable.
TEST_F(ChannelTest, UnreadablePayloadGivesTheParserCodeOrTheStatus) {
    script({"reply 0 " + file("junk.xml", "this is not a property list"),
            "reply 9 " + file("junk2.xml", "neither is this")});
    Ticket reply;
    VokAccessor accessor = launch();
    const VOK_Status parsed = VOK_LibAccessorRunCommand(
        accessor, wireNumber(Command::kVokIOSAdminGetInfo), nullptr, reply.get());
    EXPECT_NE(parsed, 0);
    EXPECT_NE(parsed, VOK_kErrAccessor);
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSAdminGetInfo), nullptr,
                                        reply.get()),
              9);
    VOK_LibAccessorExit(accessor);
}

// bytes is a std::string because frames contain zero bytes, at which a C string would end.
// exitAfter picks "rawexit", which closes the pipe in mid-reply, over "raw", which leaves the fake
// waiting for another request.
struct BrokenCase {
    const char *name;
    std::string bytes;
    bool exitAfter;
};

void PrintTo(const BrokenCase &c, std::ostream *os) {
    *os << c.name;
}

class BrokenReplyTest : public ChannelTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenReplyTest, FailsWithMinusOneQuicklyAndLeavesNoChild) {
    const BrokenCase &c = GetParam();
    script({std::string(c.exitAfter ? "rawexit " : "raw ") + file("reply.bin", c.bytes)});
    // Counted before the launch, so children that the test process may already have do not disturb
    // the comparison at the end.
    const int childrenBefore = childCount();
    Ticket reply;
    VokAccessor accessor = launch();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kAdminGetInfo), nullptr,
                                        reply.get()),
              VOK_kErrAccessor);
    // In the "raw" cases the fake stays alive and sends nothing more, so a reader that waited for
    // the announced bytes would block. The refusal has to come from the length itself.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // The handle still has to be closed after a failed command. childCount() includes ended
    // children that were not reaped, so the equal counts below mean that the process is gone
    // entirely.
    EXPECT_EQ(VOK_LibAccessorExit(accessor), 0);
    EXPECT_EQ(childCount(), childrenBefore);
}

// The first case delivers 7 of the 12 header bytes, the second announces 1000 payload bytes and
// delivers 10. The other three send a whole header with a bad length: two values that turn
// negative in a signed 32-bit integer, and 268435457, one byte more than 256 MiB.
INSTANTIATE_TEST_SUITE_P(
    Broken, BrokenReplyTest,
    ::testing::Values(
        BrokenCase{"DiesInsideTheHeader", frame(22, 0, 100).substr(0, 7), true},
        BrokenCase{"DiesInsideThePayload", frame(22, 0, 1000, std::string(10, 'x')), true},
        BrokenCase{"LengthAtTwoToThe31", frame(22, 0, 0x80000000u), false},
        BrokenCase{"LengthAllOnes", frame(22, 0, 0xFFFFFFFFu), false},
        BrokenCase{"LengthJustAboveTheCap", frame(22, 0, 256u * 1024u * 1024u + 1u), false}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(ChannelTest, WriteToAnEndedAccessorFailsWithoutSigpipe) {
    script({"start-exit"});
    struct sigaction before {};
    sigaction(SIGPIPE, nullptr, &before);
    ASSERT_EQ(before.sa_handler, SIG_DFL)
        << "the test needs the default action, which would kill it";
    VokAccessor accessor = launch();
    // Wait until the fake has ended, without reaping it, so that the pipe has no reader.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(accessor.pid), &info, WEXITED | WNOWAIT), 0);
    Ticket big;
    // The request is larger than the 64 KiB a Linux pipe holds by default, so it could not simply
    // disappear into the pipe's buffer.
    big.setString("filler", std::string(200000, 'a').c_str());
    EXPECT_EQ(
        VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kJobSend), big.get(), nullptr),
        VOK_kErrAccessor);
    // A library that merely blocked SIGPIPE during the write could leave the signal pending, and
    // it would strike once unblocked. The test therefore checks for a pending signal and, further
    // down, that the default action is still in place.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    EXPECT_EQ(VOK_LibAccessorExit(accessor), 0);
}

TEST_F(ChannelTest, ExitIsZeroForAnAccessorThatAlreadyEndedAndReapsIt) {
    script({"exit"});
    const int childrenBefore = childCount();
    VokAccessor accessor = launch();
    // The fake reads this request and then ends with exit code 3 without answering, so the channel
    // meets the end of the stream where a header should be. That exit code does not show in the
    // result of VOK_LibAccessorExit, which is 0.
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSInitialize), nullptr,
                                        nullptr),
              VOK_kErrAccessor);
    EXPECT_EQ(VOK_LibAccessorExit(accessor), 0);
    EXPECT_EQ(childCount(), childrenBefore);
}

TEST_F(ChannelTest, ExitLeavesAHandleThatWasNeverLaunchedAlone) {
    // A pid of 0 would signal the whole process group; the test would not survive that.
    EXPECT_EQ(VOK_LibAccessorExit(VokAccessor{0, -1, -1}), 0);
    // To kill(), a pid of -1 means every process the caller may signal, and to waitpid() it means
    // any child, so this value must not reach either call.
    EXPECT_EQ(VOK_LibAccessorExit(VokAccessor{-1, -1, -1}), 0);
}

struct MissingCase {
    const char *name;
    const char *path; // relative paths are made inside the test folder
    bool createNonExecutable;
};

void PrintTo(const MissingCase &c, std::ostream *os) {
    *os << c.name;
}

class MissingAccessorTest : public ChannelTest,
                            public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingAccessorTest, LaunchFailsAndLeavesNothingBehind) {
    const MissingCase &c = GetParam();
    std::string path = c.path;
    if (c.createNonExecutable) {
        path = dir_ + "/" + path;
        // The content is a valid script, but a file made through a stream gets no execute
        // permission, so the missing permission is what makes the launch fail.
        writeAll(path, "#!/bin/sh\nexit 0\n");
    }
    // SetUp sets this variable again before the next test of the fixture, so the bad path does not
    // carry over.
    setenv("BRIVO_TUNNIX_PATH", path.c_str(), 1);
    const int childrenBefore = childCount();
    // Taken before the launch so that pipe ends opened for a child that could not be started show
    // up as a difference.
    const int fdsBefore = openDescriptorCount();
    VokAccessor accessor{};
    EXPECT_EQ(VOK_LibAccessorLaunch(nullptr, &accessor), VOK_kErrAccessor);
    // The handle started out zeroed, so these values were written by the failed launch. They form
    // the handle that VOK_LibAccessorExit answers with 0 in the test above.
    EXPECT_EQ(accessor.pid, -1);
    EXPECT_EQ(accessor.readFd, -1);
    EXPECT_EQ(accessor.writeFd, -1);
    EXPECT_EQ(childCount(), childrenBefore);
    EXPECT_EQ(openDescriptorCount(), fdsBefore);
}

// A folder such as /tmp normally has its execute bits set and still cannot be run, so a check of
// the permission bits alone would let the third case through.
INSTANTIATE_TEST_SUITE_P(Missing, MissingAccessorTest,
                         ::testing::Values(MissingCase{"NoSuchFile", "/nonexistent/Tunnix", false},
                                           MissingCase{"NotExecutable", "plain-file", true},
                                           MissingCase{"AFolder", "/tmp", false}),
                         [](const auto &param) { return std::string(param.param.name); });

TEST_F(ChannelTest, SandboxedProcessStartsNothing) {
    // The "/.var/app/" part of the path is what marks the process as sandboxed. BRIVO_TUNNIX_PATH
    // still names the working fake from SetUp, so the refusal cannot come from a missing program.
    const std::string sandboxed = dir_ + "/home/.var/app/org.example.App/config";
    std::filesystem::create_directories(sandboxed);
    setenv("XDG_CONFIG_HOME", sandboxed.c_str(), 1);
    VokAccessor accessor{};
    EXPECT_EQ(VOK_LibAccessorLaunch(nullptr, &accessor), VOK_kErrAccessor);
    EXPECT_FALSE(started());
}

TEST_F(ChannelTest, ChildGetsLanguageOptionalArgumentAndOnlyTheStandardDescriptors) {
    // An empty LANGUAGE counts as unset, so LC_ALL decides and the language argument becomes
    // "ja.".
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // A descriptor the host left inheritable must not reach the accessor either.
    const int leaked = dup(STDERR_FILENO);
    ASSERT_GE(leaked, 0);
    VokAccessor accessor{};
    ASSERT_EQ(VOK_LibAccessorLaunch("extra argument", &accessor), 0);
    // The answered command puts the two processes in order: the fake writes its start log before
    // it reads a request, so the log is complete once this call returns.
    EXPECT_EQ(VOK_LibAccessorRunCommand(accessor, wireNumber(Command::kVokIOSInitialize), nullptr,
                                        nullptr),
              0);
    VOK_LibAccessorExit(accessor);
    close(leaked);
    unsetenv("LC_ALL");
    unsetenv("LANGUAGE");
    const std::string log = startLog();
    EXPECT_NE(log.find("argc=3\n"), std::string::npos) << log;
    EXPECT_NE(log.find("argv0=" FAKE_ACCESSOR_PATH "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("argv1=ja.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("argv2=extra argument\n"), std::string::npos) << log;
    // dup() leaves close-on-exec off, so the copy made above would appear here with a number above
    // 2 if the library let it through. The fake leaves out the descriptor it uses for the listing.
    EXPECT_NE(log.find("fds=0,1,2,\n"), std::string::npos) << log;
}

TEST_F(ChannelTest, LaunchWithPrinterInfoSendsCommandTwelveAndKeepsTheAccessorOnFailure) {
    Ticket info;
    info.setString("printer", "p1");
    script({"reply 5 -", "reply 0 -"});
    VokAccessor accessor{};
    // The 5 is the status of the scripted reply, passed on as the result of the launch. Unlike a
    // launch that could not start the program, this one leaves a handle the caller must still
    // close.
    EXPECT_EQ(VOK_LibAccessorLaunchWithPrinterInfo(info.get(), &accessor), 5);
    EXPECT_EQ(requestHeader(0), headerLine(Command::kLaunchWithPrinterInfo, info.xml().size()));
    // Still running: the next command is answered.
    EXPECT_EQ(VOK_IOS_Initialize(accessor), 0);
    EXPECT_EQ(requestHeader(1), headerLine(Command::kVokIOSInitialize, 0));
    VOK_LibAccessorExit(accessor);
}

TEST_F(ChannelTest, CommandFunctionsSendTheirNumbers) {
    struct Row {
        VOK_Status (*run)(VokAccessor);
        std::string header;
    };
    const Row rows[] = {{VOK_IOS_Initialize, headerLine(Command::kVokIOSInitialize, 0)},
                        {VOK_IOS_AdminOpen, headerLine(Command::kVokIOSAdminOpen, 0)},
                        {VOK_IOS_AdminClose, headerLine(Command::kVokIOSAdminClose, 0)},
                        {VOK_IOS_Terminate, headerLine(Command::kVokIOSTerminate, 0)},
                        {VOK_Utl_PMSetDefaultPrinterForPluvoCUPS,
                         headerLine(Command::kSetDefaultPrinterForPluvoCUPS, 0)}};
    VokAccessor accessor = launch();
    int n = 0;
    for (const Row &row : rows) {
        EXPECT_EQ(row.run(accessor), 0);
        // The fake logs a request before it answers, so the file can be read while the accessor is
        // still running. n must advance once per command to stay in step with the fake's own
        // count.
        EXPECT_EQ(requestHeader(n++), row.header);
    }
    Ticket request;
    request.setString("ask", "me");
    Ticket reply;
    EXPECT_EQ(VOK_IOS_AdminGetInfo(accessor, request.get(), reply.get()), 0);
    EXPECT_EQ(requestHeader(n++), headerLine(Command::kVokIOSAdminGetInfo, request.xml().size()));
    EXPECT_EQ(VOK_IOS_AdminControlInfo(accessor, request.get(), reply.get()), 0);
    EXPECT_EQ(requestHeader(n++),
              headerLine(Command::kVokIOSAdminControlInfo, request.xml().size()));
    EXPECT_EQ(VOK_Utl_LoginPrefAppend(accessor, "/usr/bin/quenta", 1), 0);
    // n stays as it is here because the payload and the command number are both read from this
    // same request.
    VOK_PMTicketRef login = parseTicket(requestPayload(n));
    EXPECT_EQ(requestCommand(n), wireNumber(Command::kLoginPrefAppend));
    VOK_LibAccessorExit(accessor);
    // Checked after the accessor has been closed, so that a payload that does not parse cannot end
    // the test with the child still running.
    ASSERT_NE(login, nullptr);
    VOK_ValueRef key = VOK_ValStringCreate("LoginPrefAppend_Path");
    char path[64] = {};
    EXPECT_EQ(
        VOK_Utl_PMTicketGetCString(login, 0, 0, key, sizeof path, VOK_kStringEncodingUTF8, path),
        0);
    EXPECT_STREQ(path, "/usr/bin/quenta");
    VOK_ValRelease(key);
    key = VOK_ValStringCreate("LoginPrefAppend_Hide");
    // Starts as 0 so that the 1 expected below can only come from the ticket.
    VOK_Boolean hide = 0;
    EXPECT_EQ(VOK_Utl_PMTicketGetBoolean(login, 0, 0, key, &hide), 0);
    EXPECT_EQ(hide, 1);
    VOK_ValRelease(key);
    VOK_Utl_PMTicketRelease(login);
}

} // namespace
