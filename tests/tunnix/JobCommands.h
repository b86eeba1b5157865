// Closing a job through the built Tunnix program, and the checks every failed job must pass,
// shared by the tests that drive jobs through its pipes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PrinterFixture.h"
#include "Status.h"
#include "TunnixProcess.h"
#include "VOK_Errors.h"
#include "accessor/codec/AccessorCommands.h"

using brivo::accessor::Command;

namespace tunnix::test {

// The close command (16); the reply's StatusCode goes to statusCode, -1 when it has none.
inline std::int32_t closeJob(TunnixProcess &t, const std::vector<std::uint8_t> &context, bool abort,
                             std::int64_t &statusCode) {
    Ticket request = Ticket::create();
    request.setBoolean("abortFlag", abort);
    request.setData("iosContext", context);
    const auto reply = t.call(Command::kJobClose, &request);
    statusCode = reply.ticket ? reply.ticket.getNumber("StatusCode").value_or(-1) : -1;
    return reply.ok ? reply.status : -12345;
}

// A job whose ending close failed with statusCode: the code is expectedCode (or, for -1, one of
// libcups's own error codes), an aborting close still ends the job and nothing was printed.
inline void expectFailedJobEnds(TunnixProcess &t, const std::vector<std::uint8_t> &context,
                                std::int64_t statusCode, std::int64_t expectedCode,
                                const quenta::test::PrinterFixture &printer,
                                const std::string &label = {}) {
    if (expectedCode >= 0) {
        EXPECT_EQ(statusCode, expectedCode) << label;
    } else {
        EXPECT_GE(statusCode, 0x0400) << label;
    }
    std::int64_t code = 0;
    EXPECT_EQ(closeJob(t, context, true, code), 0) << label;
    EXPECT_EQ(closeJob(t, context, true, code), VOK_kErrBadArgument) << label;
    EXPECT_TRUE(printer.completedJobs().empty()) << label;
}

} // namespace tunnix::test
