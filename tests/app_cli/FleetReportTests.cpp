// The fleet update's terminal face: a line per printer redrawn in place on a terminal, tagged
// lines when standard error is not one, and the final report.
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include "cli/FleetReport.h"

namespace quenta::test {
namespace {

// Drives FleetConsole with a fixed set of two printers and checks the exact text that reaches
// standard error and standard output. One test gives it a pseudo-terminal, where lines are redrawn
// in place; the other gives it temporary files, where each message is a tagged line and the report
// a table. In both, the confirmation has to be asked first, as it hands the console the set of
// printers that the later steps and results refer to.
FleetUpdate::Prompter::Confirmation twoPrinters() {
    FleetUpdate::Prompter::Confirmation confirmation;
    for (int i = 0; i < 2; ++i) {
        FleetUpdate::Member member;
        member.position = i;
        // The index starts at 3 while the position starts at 0, so a label built from the wrong
        // one shows up: the printers must appear as 3 and 4.
        member.index = uint32_t(i + 3);
        member.machineName = i == 0 ? QStringLiteral("alpha") : QStringLiteral("beta");
        member.printerUniqId = i == 0 ? QStringLiteral("uuid-a") : QStringLiteral("uuid-b");
        member.productName = QStringLiteral("QX-100");
        member.fromVersion = QStringLiteral("1.00");
        member.toVersion = QStringLiteral("1.10");
        confirmation.rows << FleetUpdate::Prompter::Row{member, QString()};
    }
    confirmation.question.message = QStringLiteral("Update these?");
    confirmation.question.defaultButtonTitle = QStringLiteral("Update");
    confirmation.question.otherButtonTitle = QStringLiteral("Cancel");
    return confirmation;
}

// What the other end of a descriptor holds now.
std::string drain(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    // Reading stops at end of file or on an error. The descriptor must be non-blocking, or the
    // last read would wait forever instead of failing when nothing is left.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    return text;
}

TEST(FleetConsoleTest, OnATerminalEachPrinterKeepsItsLineAndIsRedrawnInPlace) {
    int master = -1, slave = -1;
    // The slave end is a real terminal to the code that writes to it, and the master end receives
    // the bytes, escape sequences included.
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFL, O_NONBLOCK);
    // The stream takes over the slave descriptor, so fclose closes it; the master has to be closed
    // separately.
    FILE *err = fdopen(slave, "w");
    FILE *out = std::tmpfile();
    ASSERT_TRUE(err && out);
    {
        // The inner scope destroys the console, prompter and output before the streams they write
        // to are closed.
        CliOutput output(false, out, err);
        ASSERT_TRUE(output.errIsTerminal());
        TerminalPrompter prompter(output, true);
        FleetConsole console(output, prompter);
        const auto confirmation = twoPrinters();
        ASSERT_TRUE(console.askFleetConfirmation(confirmation));
        // Throws away the question's text, so that the next drain holds only what the first step
        // draws.
        drain(master);
        console.fleetStep(confirmation.rows[0].member, FleetUpdate::Step::Transfer, 10);
        const std::string drawn = drain(master);
        // The first step draws the block: one line per printer, in the set's order.
        const auto alpha = drawn.find("[3 uuid-a] alpha: transfer: 10%");
        // Beta has had no step yet, but its line must already be there, since later redraws count
        // lines from the bottom of the block.
        const auto beta = drawn.find("[4 uuid-b] beta: waiting");
        ASSERT_NE(alpha, std::string::npos) << drawn;
        ASSERT_NE(beta, std::string::npos) << drawn;
        EXPECT_LT(alpha, beta);
        // Later steps go back up to the printer's own line, rewrite it and come down again.
        console.fleetStep(confirmation.rows[1].member, FleetUpdate::Step::Transfer, 50);
        console.fleetStep(confirmation.rows[0].member, FleetUpdate::Step::Transfer, 60);
        const std::string redrawn = drain(master);
        // The cursor rests below the block of two lines. Beta is the last, so it is one line up;
        // alpha is two. The sequence moves up, returns to column one, erases the line, writes the
        // new text and moves down by the same count.
        EXPECT_NE(redrawn.find("\x1b[1A\r\x1b[2K[4 uuid-b] beta: transfer: 50%\x1b[1B"),
                  std::string::npos)
            << redrawn;
        EXPECT_NE(redrawn.find("\x1b[2A\r\x1b[2K[3 uuid-a] alpha: transfer: 60%\x1b[2B"),
                  std::string::npos)
            << redrawn;
    }
    std::fclose(err);
    std::fclose(out);
    ::close(master);
}

// Temporary files are no terminals, so the console must fall back to whole lines without cursor
// movement.
TEST(FleetConsoleTest, PipedLinesAreTaggedAndTheReportIsATable) {
    FILE *err = std::tmpfile();
    FILE *out = std::tmpfile();
    ASSERT_TRUE(err && out);
    CliOutput output(false, out, err);
    ASSERT_FALSE(output.errIsTerminal());
    TerminalPrompter prompter(output, true);
    FleetConsole console(output, prompter);
    const auto confirmation = twoPrinters();
    ASSERT_TRUE(console.askFleetConfirmation(confirmation));
    // One line per step of ten percent.
    for (int percent : {0, 3, 12, 15, 100})
        console.fleetStep(confirmation.rows[1].member, FleetUpdate::Step::Transfer, percent);
    FleetUpdate::MemberResult done;
    done.member = confirmation.rows[0].member;
    done.outcome = FleetUpdate::Outcome::Done;
    done.verification = UpdateVerifier::Result{UpdateVerifier::Outcome::Verified,
                                               QStringLiteral("1.10"), QStringLiteral("runs 1.10")};
    FleetUpdate::MemberResult failed;
    failed.member = confirmation.rows[1].member;
    failed.outcome = FleetUpdate::Outcome::Failed;
    failed.message = QStringLiteral("the job broke off");
    console.report({done, failed}, 1, false);
    // Flushes the stream's buffer and rewinds before reading. QFile only borrows the handle here,
    // so the fclose calls at the end remain valid.
    const auto contents = [](FILE *file) {
        std::fflush(file);
        std::rewind(file);
        QFile read;
        read.open(file, QIODevice::ReadOnly);
        return QString::fromUtf8(read.readAll());
    };
    const QString messages = contents(err);
    // Of 0, 3, 12, 15 and 100, only 0, 12 and 100 enter a new step of ten: 3 falls in the same ten
    // as 0, and 15 in the same as 12.
    EXPECT_EQ(messages.count("[4 uuid-b] beta: transfer:"), 3) << messages.toStdString();
    EXPECT_TRUE(messages.contains("[4 uuid-b] beta: transfer: 12%"));
    EXPECT_TRUE(messages.contains("4 beta: the job broke off"));
    const QStringList table = contents(out).split('\n', Qt::SkipEmptyParts);
    // Empty parts are skipped, so the final newline adds no row: a heading and one row for each of
    // the two printers.
    ASSERT_EQ(table.size(), 3);
    // Runs of spaces are collapsed, so the widths of the columns are not part of the check.
    EXPECT_EQ(table[0].simplified(), "PRINTER FROM TO RESULT VERIFIED");
    EXPECT_EQ(table[1].simplified(), "3 alpha 1.00 1.10 done yes");
    // The failed member carries no verification result, which the table shows as a dash rather
    // than as a no.
    EXPECT_EQ(table[2].simplified(), "4 beta 1.00 1.10 failed -");
    std::fclose(err);
    std::fclose(out);
}

} // namespace
} // namespace quenta::test
