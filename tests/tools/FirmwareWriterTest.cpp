// Tests of the firmware-writer command line.
#include "FirmwareFormat.h"
#include "IppTestClient.h"
#include "ProcessUtil.h"

#include <gtest/gtest.h>

using namespace quenta::test;
namespace fw = quenta::fwformat;

namespace {

// Runs the firmware-writer program as a child process for a table of command lines and checks both
// its exit code and the file it leaves. A row pairs arguments with the expected exit code and,
// where a file is wanted, the models, version, revision or size it must have. The test swaps a
// placeholder for a path in a fresh temporary folder, runs the program and reads the result back
// with parseFirmwareFile and readFileBytes. A separate test covers an output folder that does not
// exist.
struct WriterCase {
    const char *label;
    std::vector<std::string> args; // "-o FILE" is added for exit code 0 cases and for "@"
    int exitCode;
    // Empty in a row with exit code 0 means that no readable firmware name is expected; version
    // and revision are then ignored.
    std::vector<std::string> models;
    int version;
    int revision;
    std::uint64_t size; // 0: not checked
};

// GoogleTest finds this overload by argument-dependent lookup and shows the label in place of a
// dump of the struct's bytes.
void PrintTo(const WriterCase &c, std::ostream *os) {
    *os << c.label;
}

class FirmwareWriterCli : public ::testing::TestWithParam<WriterCase> {};

TEST_P(FirmwareWriterCli, WritesOrRefuses) {
    const WriterCase &c = GetParam();
    std::string dir = makeTempDir("fwcli");
    ASSERT_FALSE(dir.empty());
    std::string out = dir + "/firmware.jdl";
    std::vector<std::string> argv = {FIRMWARE_WRITER_PATH};
    // Only an argument equal to "@" is replaced by the output path; the -o or --output flag before
    // it has to be in the row itself.
    for (const auto &a : c.args)
        argv.push_back(a == "@" ? out : a);
    std::string output;
    EXPECT_EQ(runProgram(argv, std::chrono::seconds(20), &output), c.exitCode);
    auto name = fw::parseFirmwareFile(out);
    // The row selects the checks: models mean a file that parses, a size without models means a
    // file that the parser refuses, and a nonzero exit code means no contents. The help row has
    // neither models nor size, so only its exit code is checked.
    if (c.exitCode == 0 && !c.models.empty()) {
        ASSERT_TRUE(name);
        EXPECT_EQ(name->models, c.models);
        EXPECT_EQ(name->version, c.version);
        EXPECT_EQ(name->revision, c.revision);
        if (c.size) {
            EXPECT_EQ(readFileBytes(out).size(), c.size);
        }
    } else if (c.exitCode == 0 && c.size) {
        // Written as asked, but a reader must refuse it.
        EXPECT_EQ(readFileBytes(out).size(), c.size);
        EXPECT_FALSE(name);
    } else if (c.exitCode != 0) {
        EXPECT_FALSE(name);
        // readFileBytes gives an empty vector for a missing file too, so both no file and an empty
        // file pass.
        EXPECT_TRUE(readFileBytes(out).empty());
    }
    removeTree(dir);
}

// The text after the dot is read as a number: "1.10" gives revision 10, "20.01" gives 1 and a bare
// "2" gives 0, while "1.100" is refused. Bad or missing arguments expect 64; a size of 20 is well
// formed but cannot be met and expects 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareWriterCli,
    ::testing::Values(
        WriterCase{"two_models_fixed",
                   {"--models", "MODELA/MODELB", "--version", "1.10", "-o", "@"},
                   0,
                   {"MODELA", "MODELB"},
                   1,
                   10,
                   0},
        WriterCase{"items_with_size",
                   {"--models", "QX-100", "--version", "20.01", "--layout", "items", "--size",
                    "100000", "-o", "@"},
                   0,
                   {"QX-100"},
                   20,
                   1,
                   100000},
        WriterCase{"version_without_revision",
                   {"--models", "QX-100", "--version", "2", "--output", "@"},
                   0,
                   {"QX-100"},
                   2,
                   0,
                   0},
        WriterCase{"help", {"--help"}, 0, {}, 0, 0, 0},
        WriterCase{"unusable_device_name",
                   {"--device-name", "QX-100", "--size", "5000", "-o", "@"},
                   0,
                   {},
                   0,
                   0,
                   5000},
        WriterCase{"missing_output", {"--models", "A", "--version", "1.00"}, 64, {}, 0, 0, 0},
        WriterCase{"missing_version", {"--models", "A", "-o", "@"}, 64, {}, 0, 0, 0},
        WriterCase{
            "bad_version", {"--models", "A", "--version", "1.100", "-o", "@"}, 64, {}, 0, 0, 0},
        WriterCase{"bad_layout",
                   {"--models", "A", "--version", "1.00", "--layout", "round", "-o", "@"},
                   64,
                   {},
                   0,
                   0,
                   0},
        WriterCase{"size_too_small",
                   {"--models", "A", "--version", "1.00", "--size", "20", "-o", "@"},
                   1,
                   {},
                   0,
                   0,
                   0},
        WriterCase{
            "empty_model", {"--models", "A//B", "--version", "1.00", "-o", "@"}, 64, {}, 0, 0, 0},
        WriterCase{"unknown_flag", {"--frob", "-o", "@"}, 64, {}, 0, 0, 0}),
    [](const auto &p) { return std::string(p.param.label); });

TEST(FirmwareWriterCli, UnwritableFolderFailsWithStatusOne) {
    std::vector<std::string> argv = {
        FIRMWARE_WRITER_PATH,        "--models", "A", "--version", "1.00", "-o",
        "/nonexistent-folder/fw.jdl"};
    EXPECT_EQ(runProgram(argv, std::chrono::seconds(10)), 1);
}

} // namespace
