// The printer simulator's settings, from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace printersim {

// One extra or replaced printer attribute given as NAME=TYPE:VALUE.
struct ExtraAttribute {
    std::string name;
    std::string type; // integer, enum, boolean, keyword, text, name, uri, mime, octetString
    std::vector<std::string> values;
};

struct SimOptions {
    std::string model = "QX-100";
    std::string make = "Velmora";
    int version = 1;
    int revision = 0;
    std::string state = "idle"; // idle, processing, stopped
    std::vector<std::string> reasons;
    bool acceptingJobs = true;
    bool offline = false;
    std::string name;
    std::string info;
    std::string location = "Print room";
    std::string organization = "Velmora Test Lab";
    std::string contact; // printer-contact-col contact-name, when given
    std::optional<int> updateAvailable;
    std::vector<ExtraAttribute> extraAttributes;

    std::vector<std::string> listenAddresses; // empty: 127.0.0.1 and ::1
    int port = 0;
    std::string jobsDir;
    // Keep DIR/job-ID.times beside each job: when each read of its document returned.
    bool arrivalTimes = false;
    std::optional<std::uint64_t> failAfter;
    std::string failMode = "drop"; // drop: close the connection; status: answer an error
    int restartDelayMs = 1000;
    // How long each Get-Printer-Attributes request waits before it is answered.
    int answerDelayMs = 0;
    std::string restartMode = "refuse"; // refuse: drop connections; busy: report processing
    // What the printer runs once a firmware restart is over: new (the file's version), old (the
    // version it had), gone (it never comes back: every connection is closed for good).
    std::string afterFirmware = "new";
    // The port the printer comes back on after a firmware restart (0: a free one); unset: the
    // same port.
    std::optional<int> restartPort;
    bool firmwareAny = false; // accept firmware for any model
    bool dnssd = false;
    bool control = false; // read commands from standard input
    bool verbose = false;
};

// Parses argv; on failure returns nothing with a message in error. help is set for --help.
std::optional<SimOptions> parseSimOptions(int argc, char **argv, std::string &error, bool &help);

// The text of --help.
const char *simUsage();

// Parses NAME=TYPE:VALUE[,VALUE...].
bool parseExtraAttribute(const std::string &text, ExtraAttribute &out, std::string &error);

} // namespace printersim
