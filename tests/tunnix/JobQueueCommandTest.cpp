// The built Tunnix program against the printer simulator, for jobs whose chunks are answered
// once taken over: a printer failing after the last chunk was answered is reported by the close,
// chunk data that does not decode fails the job at the next command, and an abort while the
// chunks are still going out ends the job at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "JobCommands.h"
#include "PrinterFixture.h"
#include "TempHome.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

namespace tunnix {
namespace {

using brivo::accessor::Command;

using quenta::test::PrinterFixture;
using quenta::test::PrinterSimOptions;
using test::closeJob;
using test::expectFailedJobEnds;
using test::TunnixProcess;

constexpr std::size_t kChunk = 32768;

class JobQueueCommandTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> environment(const PrinterFixture &printer) const {
        return {{"HOME", home.path()},
                {"XDG_CONFIG_HOME", home.config()},
                {"BRIVO_BROWSE_SECONDS", "0"},
                {"BRIVO_PRINTER_URIS", printer.uri()},
                {"BRIVO_IPP_TIMEOUT_SECONDS", "5"},
                {"CUPS_SERVER", "127.0.0.1:1"},
                {"CUPS_SERVERROOT", home.path()},
                {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + home.path() + "/no-bus"}};
    }

    static std::vector<std::uint8_t> openJob(TunnixProcess &t, const std::string &uri) {
        Ticket request = Ticket::create();
        request.setString("iomName", "Rendezvous");
        request.setData("PrinterAddress", std::vector<std::uint8_t>(uri.begin(), uri.end()));
        const auto reply = t.call(Command::kJobOpen, &request);
        EXPECT_EQ(reply.status, 0);
        return reply.ok && reply.ticket
                   ? reply.ticket.getData("iosContext").value_or(std::vector<std::uint8_t>{})
                   : std::vector<std::uint8_t>{};
    }

    static std::int32_t send(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                             std::size_t size, std::int64_t &accepted) {
        Ticket request = Ticket::create();
        request.setSInt32("SendDataSize", static_cast<std::int32_t>(size));
        request.setBoolean("eojFlag", false);
        request.setData("iosContext", context);
        request.setData("SendData", std::vector<std::uint8_t>(size, 'q'));
        const auto reply = t.call(Command::kJobSend, &request);
        accepted = reply.ticket ? reply.ticket.getNumber("SendDataSize").value_or(-1) : -1;
        return reply.ok ? reply.status : -12345;
    }

    // A chunk's request as the library writes it, with its data text changed by edit (given
    // the message and the offset of the text); the raw reply. With endOfJob the chunk is the
    // job's last and ends it.
    static test::RawReply sendEdited(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                                     const std::vector<std::uint8_t> &chunk, std::int32_t size,
                                     const test::ChunkEdit &edit, bool endOfJob = false) {
        Ticket request = Ticket::create();
        request.setSInt32("SendDataSize", size);
        request.setBoolean("eojFlag", endOfJob);
        request.setData("iosContext", context);
        request.setData("SendData", chunk);
        const test::RawReply reply = t.callEdited(Command::kJobSend, request, edit);
        EXPECT_TRUE(reply.ok) << "no SendData text, or no reply";
        return reply;
    }

    test::TempHome home;
};

TEST_F(JobQueueCommandTest, ChunkDataThatDoesNotDecodeFailsTheJobAtTheNextCommand) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const std::vector<std::uint8_t> chunk(kChunk, 'z');
    const auto keep = [](std::vector<std::uint8_t> &, std::size_t) {};
    const auto spoil = [](std::vector<std::uint8_t> &xml, std::size_t at) { xml[at + 50] = '!'; };
    // Where the fault shows: at the next chunk, at the close, or in the answer to the spoilt
    // chunk itself when it is the last one and ends the job.
    enum class Shows { NextChunk, Close, EndingChunk };
    const struct {
        const char *name;
        Shows shows;
    } cases[] = {{"next chunk", Shows::NextChunk},
                 {"close", Shows::Close},
                 {"ending chunk", Shows::EndingChunk}};
    for (const auto &c : cases) {
        const auto context = openJob(t, printer.uri());
        ASSERT_EQ(context.size(), 40u);
        auto reply = sendEdited(t, context, chunk, kChunk, keep);
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.status, 0) << c.name;
        // The spoilt chunk is answered before it is decoded: the writer meets the fault. A chunk
        // that ends the job is answered once the job's data went out, so it reports the fault.
        const bool ending = c.shows == Shows::EndingChunk;
        reply = sendEdited(t, context, chunk, kChunk, spoil, ending);
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.status, ending ? VOK_kErrTicketFailed : 0) << c.name;
        std::int64_t code = 0;
        if (c.shows == Shows::NextChunk) {
            std::int64_t accepted = -1;
            std::int32_t status = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (status == 0 && std::chrono::steady_clock::now() < until) {
                status = send(t, context, 100, accepted);
            }
            EXPECT_EQ(status, VOK_kErrTicketFailed) << c.name;
        }
        // The close reports it however often it is asked, and the job stays open until aborted;
        // the printer never gets the document's end.
        EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrTicketFailed) << c.name;
        EXPECT_EQ(code, -1) << "not a refusal of the printer's";
        EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrTicketFailed) << c.name;
        EXPECT_EQ(closeJob(t, context, true, code), 0) << c.name;
        EXPECT_EQ(closeJob(t, context, true, code), VOK_kErrBadArgument) << c.name;
        EXPECT_FALSE(printer.waitForCompletedJobs(1, std::chrono::milliseconds(300))) << c.name;
    }

    // Faults that show in the text's size are refused at once, as a ticket that does not read.
    const auto context = openJob(t, printer.uri());
    ASSERT_EQ(context.size(), 40u);
    auto reply =
        sendEdited(t, context, chunk, kChunk, [](std::vector<std::uint8_t> &xml, std::size_t at) {
            xml.erase(xml.begin() + static_cast<long>(at));
        });
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, VOK_kErrTicketFailed);
    reply = sendEdited(t, context, chunk, kChunk + 1, keep);
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.status, VOK_kErrBadArgument) << "more than the chunk holds";
    // Neither reached the job: it ends whole with what was sent.
    std::int64_t accepted = -1;
    ASSERT_EQ(send(t, context, 5000, accepted), 0);
    std::int64_t code = -1;
    EXPECT_EQ(closeJob(t, context, false, code), 0);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(jobs[0]), 5000u);
}

TEST_F(JobQueueCommandTest, FailureAfterTheLastAnsweredChunkComesWithTheClose) {
    const struct {
        const char *mode;
        std::int64_t code; // -1: libcups's status for a dropped connection
    } cases[] = {{"drop", -1}, {"status", 0x0500}};
    for (const auto &c : cases) {
        PrinterSimOptions options;
        options.extraArgs = {"--fail-after", "40000", "--fail-mode", c.mode};
        PrinterFixture printer(options);
        ASSERT_TRUE(printer.ok()) << printer.error();
        TunnixProcess t("en_US.", environment(printer));
        const auto context = openJob(t, printer.uri());
        ASSERT_EQ(context.size(), 40u) << c.mode;
        // Three chunks, past the printer's limit, and no end-of-job chunk: each is either taken
        // over whole or, when the failure already showed, refused whole.
        for (int i = 0; i < 3; ++i) {
            std::int64_t accepted = -1;
            const std::int32_t status = send(t, context, kChunk, accepted);
            if (status == 0) {
                EXPECT_EQ(accepted, static_cast<std::int64_t>(kChunk)) << c.mode;
            } else {
                EXPECT_EQ(status, VOK_kErrCommunication) << c.mode;
            }
        }
        std::int64_t code = 0;
        EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrPrinterError) << c.mode;
        // The failed job stays open until aborted.
        expectFailedJobEnds(t, context, code, c.code, printer, c.mode);
    }
}

TEST_F(JobQueueCommandTest, AbortWhileChunksAreStillGoingOutEndsTheJob) {
    PrinterFixture printer;
    ASSERT_TRUE(printer.ok()) << printer.error();
    TunnixProcess t("en_US.", environment(printer));
    const auto context = openJob(t, printer.uri());
    ASSERT_EQ(context.size(), 40u);
    // Several megabytes answered in a row keep the writer busy behind the replies.
    for (int i = 0; i < 160; ++i) {
        std::int64_t accepted = -1;
        ASSERT_EQ(send(t, context, kChunk, accepted), 0) << i;
        ASSERT_EQ(accepted, static_cast<std::int64_t>(kChunk));
    }
    const auto started = std::chrono::steady_clock::now();
    std::int64_t code = -1;
    EXPECT_EQ(closeJob(t, context, true, code), 0);
    EXPECT_EQ(code, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_FALSE(printer.waitForCompletedJobs(1, std::chrono::milliseconds(500)));
    EXPECT_EQ(closeJob(t, context, false, code), VOK_kErrBadArgument);

    // The accessor goes on answering, and a new job still reaches the printer whole.
    const auto next = openJob(t, printer.uri());
    ASSERT_EQ(next.size(), 40u);
    std::int64_t accepted = -1;
    ASSERT_EQ(send(t, next, 5000, accepted), 0);
    EXPECT_EQ(closeJob(t, next, false, code), 0);
    ASSERT_TRUE(printer.waitForCompletedJobs(1));
    const auto jobs = printer.completedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(jobs[0]), 5000u);
}

} // namespace
} // namespace tunnix
