// The rules the channel reads from its environment: the sandbox test, the language argument, the
// accessor's path; and the byte-level reads and writes on real descriptors.
#include "accessor/client/AccessorEnvironment.h"
#include "VOK_Lib.h"
#include "accessor/codec/AccessorCommands.h"
#include "accessor/codec/AccessorFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace brivo::accessor;

namespace {

// A null xdg stands for an unset variable. The marker is passed in as a plain flag, so the rule
// can be tested without creating anything on disk.
struct SandboxCase {
    const char *xdg;
    const char *home;
    bool marker;
    bool sandboxed;
};

TEST(SandboxRule, FollowsTheConfigurationFolderAndTheMarker) {
    // The relative XDG value is ignored, so that row is judged by "/home/u/.var/app/x/.config" and
    // counts as sandboxed. "/home/u/.variable/app" merely begins like ".var" and does not, so the
    // folder name has to match as a whole.
    const SandboxCase cases[] = {
        {"/home/u/.config", "/home/u", false, false},
        {nullptr, "/home/u", false, false},
        {"", "/home/u", false, false},
        {"/home/u/.var/app/org.example.Quenta/config", "/home/u", false, true},
        {nullptr, "/home/u/.var/app/org.example.Quenta", false, true},
        {"/home/u/.config", "/home/u", true, true},
        {"relative/path", "/home/u/.var/app/x", false, true},
        {"/home/u/.variable/app", "/home/u", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(isSandboxedFor(configFolder(c.xdg, c.home), c.marker), c.sandboxed)
            << (c.xdg ? c.xdg : "(null)") << " " << c.home << " " << c.marker;
    }
}

TEST(SandboxRule, AnUndeterminableFolderCountsAsSandboxed) {
    EXPECT_TRUE(isSandboxedFor(std::nullopt, false));
    const std::string tooLong = std::string("/").append(1100, 'a');
    EXPECT_FALSE(configFolder(tooLong.c_str(), "/home/u").has_value());
    EXPECT_TRUE(isSandboxedFor(configFolder(tooLong.c_str(), "/home/u"), false));
}

TEST(SandboxRule, ConfigFolderPrefersAbsoluteXdgThenHome) {
    EXPECT_EQ(configFolder("/x/conf", "/home/u").value(), "/x/conf");
    EXPECT_EQ(configFolder(nullptr, "/home/u").value(), "/home/u/.config");
    EXPECT_EQ(configFolder("not/absolute", "/home/u").value(), "/home/u/.config");
}

// The first four fields are in order of precedence, and null means unset. LANGUAGE may hold a list
// separated by colons, the others a single locale.
struct LanguageCase {
    const char *language;
    const char *lcAll;
    const char *lcMessages;
    const char *lang;
    const char *name;
};

TEST(LanguageName, MapsTheLocaleEnvironmentToTheAccessorsNames) {
    // In "pt:de:ja" the unsupported "pt" is skipped and "de" wins, even though LANG says Japanese.
    // Encoding and modifier are dropped, as in "de_DE@euro", and a locale without an entry, such
    // as "pt_BR", ends at "en_US.".
    const LanguageCase cases[] = {
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja."},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr."},
        {nullptr, nullptr, nullptr, "it_IT", "it."},
        {nullptr, nullptr, nullptr, "de_DE@euro", "de."},
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", "es."},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", "C."},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "en_US."},
        {nullptr, nullptr, nullptr, "ko_KR.UTF-8", "ko."},
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "en_US."},
        {nullptr, nullptr, nullptr, "C", "en_US."},
        {nullptr, nullptr, nullptr, nullptr, "en_US."},
        {"pt:de:ja", nullptr, nullptr, "ja_JP.UTF-8", "de."},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", "fr."},
        {nullptr, nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", "de."},
        {"", nullptr, nullptr, "ko_KR", "ko."},
    };
    for (const auto &c : cases) {
        EXPECT_STREQ(langNameForLocalization(
                         preferredLocalization(c.language, c.lcAll, c.lcMessages, c.lang)),
                     c.name)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageName, TableIsExactAndCaseSensitive) {
    EXPECT_STREQ(langNameForLocalization("zh_CN"), "C.");
    EXPECT_STREQ(langNameForLocalization("Japanese"), "ja.");
    // The lower-case spelling misses the table and gets the default, while "Japanese" one line up
    // is found.
    EXPECT_STREQ(langNameForLocalization("japanese"), "en_US.");
    EXPECT_STREQ(langNameForLocalization("English"), "en_US.");
}

TEST(LanguageName, ExportedBufferIsZeroFilledTo256Bytes) {
    setenv("LANG", "ko_KR.UTF-8", 1);
    // These three take precedence over LANG, so a value inherited from the shell running the tests
    // would change the result.
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    char *name = getLangName();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "ko.");
    // "ko." fills indexes 0 to 2, so the zeros must run from the terminator at 3 through 255. The
    // buffer belongs to the caller, who releases it with free().
    for (int i = 3; i < 256; ++i) {
        ASSERT_EQ(name[i], '\0') << i;
    }
    std::free(name);
}

TEST(AccessorPath, EnvironmentOverridesTheBuiltInPath) {
    setenv("BRIVO_TUNNIX_PATH", "/opt/test/Tunnix", 1);
    EXPECT_EQ(accessorPath(), "/opt/test/Tunnix");
    // An empty value counts as unset and gives the built-in path.
    setenv("BRIVO_TUNNIX_PATH", "", 1);
    EXPECT_EQ(accessorPath(), BRIVO_TUNNIX_DEFAULT_PATH);
    unsetenv("BRIVO_TUNNIX_PATH");
    EXPECT_EQ(accessorPath(), BRIVO_TUNNIX_DEFAULT_PATH);
}

TEST(Frame, HeaderIsLittleEndianByteByByte) {
    std::uint8_t bytes[kHeaderSize];
    // The fields sit at offsets 0, 4 and 8, low byte first: 0x0000291D becomes 1D 29 00 00 and
    // reads back as 10525. The length has its top bit set, so a sign error in putting the bytes
    // together would show.
    encodeHeader(FrameHeader{0x04030201u, 0x0000291Du, 0xA0B0C0D0u}, bytes);
    const std::uint8_t expected[kHeaderSize] = {0x01, 0x02, 0x03, 0x04, 0x1D, 0x29,
                                                0x00, 0x00, 0xD0, 0xC0, 0xB0, 0xA0};
    EXPECT_EQ(std::memcmp(bytes, expected, kHeaderSize), 0);
    // Decodes the hand-written bytes and not the encoder's output, so matching mistakes in the two
    // functions cannot cancel out.
    const FrameHeader back = decodeHeader(expected);
    EXPECT_EQ(back.command, 0x04030201u);
    EXPECT_EQ(back.status, 10525u);
    EXPECT_EQ(back.length, 0xA0B0C0D0u);
}

TEST(Frame, AcceptableLengthsStopAtTheCap) {
    EXPECT_TRUE(isAcceptablePayloadLength(0));
    EXPECT_TRUE(isAcceptablePayloadLength(kMaxPayloadLength));
    // The cap itself is still accepted, and one byte more is refused.
    EXPECT_FALSE(isAcceptablePayloadLength(kMaxPayloadLength + 1));
    EXPECT_FALSE(isAcceptablePayloadLength(0x80000000u));
}

TEST(Frame, ReadAccessorMessageRefusesNullOutsAndHugeLengths) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::uint32_t command = 0;
    std::uint32_t length = 0;
    void *payload = nullptr;
    // The pipe is empty and its write end is open, so a read would block here. The null check
    // therefore has to come before any reading.
    EXPECT_EQ(readAccessorMessage(fds[0], nullptr, &payload, &length), -1);
    EXPECT_EQ(readAccessorMessage(fds[0], &command, nullptr, &length), -1);
    EXPECT_EQ(readAccessorMessage(fds[0], &command, &payload, nullptr), -1);

    std::uint8_t header[kHeaderSize];
    encodeHeader(FrameHeader{wireNumber(Command::kPDEGetPrinterInfoTicket), 0, 5}, header);
    // Header and payload together are 17 bytes, which fit in the pipe's buffer, so one thread can
    // write them first and read them afterwards.
    ASSERT_EQ(socket_write(fds[1], header, kHeaderSize), 0);
    ASSERT_EQ(socket_write(fds[1], "hello", 5), 0);
    ASSERT_EQ(readAccessorMessage(fds[0], &command, &payload, &length), 0);
    EXPECT_EQ(command, wireNumber(Command::kPDEGetPrinterInfoTicket));
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::memcmp(payload, "hello", 5), 0);
    // On success the payload is handed to the caller, who must free it.
    std::free(payload);

    encodeHeader(FrameHeader{wireNumber(Command::kPDEUpdatePrinterInfoTicket), 0, 0x90000000u},
                 header);
    ASSERT_EQ(socket_write(fds[1], header, kHeaderSize), 0);
    // An address that is never dereferenced, used to see whether the failing call writes to the
    // output. No payload follows the header, so the length has to be refused before waiting for
    // data.
    payload = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(readAccessorMessage(fds[0], &command, &payload, &length), -1);
    EXPECT_EQ(payload, reinterpret_cast<void *>(0x1)) << "nothing may be handed out on failure";
    close(fds[0]);
    close(fds[1]);
}

// A terminal in canonical mode turns each end-of-file character (^D) at the start of a line into
// one zero-byte read while the descriptor stays open, which is what the tolerance of socket_read
// is about. Each case is what the terminal is fed before socket_read asks for 4 bytes.
struct ZeroReadCase {
    const char *name;
    std::string input;
    const char *expected; // the 4 bytes read, or null when the read must fail
};

void PrintTo(const ZeroReadCase &c, std::ostream *os) {
    *os << c.name;
}

// 0x04 is ^D, the default end-of-file character of a Linux terminal.
std::string eofs(int count) {
    return std::string(static_cast<std::size_t>(count), '\x04');
}

class ZeroReadTest : public ::testing::TestWithParam<ZeroReadCase> {};

TEST_P(ZeroReadTest, TenZeroByteReadsAreToleratedTheEleventhFails) {
    const ZeroReadCase &c = GetParam();
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    // The slave side can be opened once grantpt() and unlockpt() have run.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios mode{};
    ASSERT_EQ(tcgetattr(slave, &mode), 0);
    // The mode must be set before the input is written, because the terminal interprets ^D as the
    // bytes arrive. Echo is turned off so that the input is not sent back to the master side.
    mode.c_lflag |= ICANON;
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &mode), 0);
    ASSERT_EQ(write(master, c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    char buffer[4] = {};
    const int result = socket_read(slave, buffer, 4);
    if (c.expected != nullptr) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(std::string(buffer, 4), c.expected);
    } else {
        EXPECT_EQ(result, -1);
    }
    close(slave);
    close(master);
}

// In TenAroundData six empty reads, "a\n", four empty reads and "b\n" add up to 10 empty reads and
// the 4 bytes asked for. A fifth empty read in the second group makes 11, and the call fails
// although two bytes had already arrived.
INSTANTIATE_TEST_SUITE_P(
    Counts, ZeroReadTest,
    ::testing::Values(ZeroReadCase{"None", "abc\n", "abc\n"},
                      ZeroReadCase{"One", eofs(1) + "abc\n", "abc\n"},
                      ZeroReadCase{"Nine", eofs(9) + "abc\n", "abc\n"},
                      ZeroReadCase{"Ten", eofs(10) + "abc\n", "abc\n"},
                      ZeroReadCase{"Eleven", eofs(11) + "abc\n", nullptr},
                      ZeroReadCase{"Twelve", eofs(12) + "abc\n", nullptr},
                      // One counter for the whole call: bytes arriving in between do not reset it.
                      ZeroReadCase{"TenAroundData", eofs(6) + "a\n" + eofs(4) + "b\n", "a\nb\n"},
                      ZeroReadCase{"ElevenAroundData", eofs(6) + "a\n" + eofs(5) + "b\n", nullptr}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Frame, SocketReadAndWriteReportErrors) {
    char byte = 0;
    EXPECT_EQ(socket_read(-1, &byte, 1), -1);
    EXPECT_EQ(socket_write(-1, &byte, 1), -1);
    // Asking for 0 bytes succeeds even on an invalid descriptor, since there is nothing left to
    // read.
    EXPECT_EQ(socket_read(-1, &byte, 0), 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[1]);
    // With the write end closed each read returns zero bytes, so the tolerance runs out and the
    // call fails instead of looping forever.
    EXPECT_EQ(socket_read(fds[0], &byte, 1), -1);
    close(fds[0]);
}

} // namespace
