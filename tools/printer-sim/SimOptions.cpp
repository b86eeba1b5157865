// The printer simulator's command line.
#include "SimOptions.h"

#include "FirmwareFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace printersim {

namespace {

// Turns the command line into a SimOptions value or a single error message. parseSimOptions walks
// the arguments once, from left to right, so a repeated single-value option keeps its last value
// while list options collect theirs. Plain texts and fixed word choices are found through two
// tables; the other options have branches that check form or range before storing. Numbers go
// through parseInt, and --attr through parseExtraAttribute, which checks values so that they can
// be converted later without testing again. Defaults that depend on other options are filled in
// last, once the whole line has been read.
bool parseInt(const char *text, long long lo, long long hi, long long &out) {
    // Null arrives here when an option has no value, because callers pass the result of need()
    // straight in. Empty text must be refused before strtoll, which would return 0 with end at the
    // terminator and so look like a complete number.
    if (!text || !*text)
        return false;
    char *end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    // errno was cleared before the call, so a non-zero value means the number did not fit a long
    // long. A character left at end means trailing text: "12x" stops at the x and is refused. Both
    // bounds are inclusive, and out is written only after every test has passed.
    if (errno || *end || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// The type words parseExtraAttribute accepts. A new one must also be added to the error message
// there and to addExtra in SimPrinter.cpp, whose last branch turns a type it does not test for
// into a MIME type.
const char *const kTypes[] = {"integer", "enum", "boolean", "keyword",    "text",
                              "name",    "uri",  "mime",    "octetString"};

} // namespace

// The text is written by hand and not built from the option tables, so a new option, word or
// default has to be entered here as well as in parseSimOptions and SimOptions. The result points
// to a string literal and must not be freed.
const char *simUsage() {
    return "Usage: printer-sim [options]\n"
           "A simulated IPP printer on loopback for tests and the demo. It prints\n"
           "\"listening on PORT\" and then \"jobs in DIR\" on standard output when ready;\n"
           "it is reached at ipp://127.0.0.1:PORT/ipp/print.\n"
           "\n"
           "Printer:\n"
           "  --model MODEL           model (the device ID's MDL field), default QX-100\n"
           "  --make MAKE             manufacturer, default Velmora\n"
           "  --version V.RR          installed firmware version, default 1.00\n"
           "  --state S               idle (default), processing or stopped\n"
           "  --reason KEYWORD        add a printer-state-reasons keyword, for example\n"
           "                          media-empty-error or toner-low-warning (repeatable)\n"
           "  --offline               report the printer stopped and offline\n"
           "                          (state stopped, reason offline-report); jobs are\n"
           "                          still taken unless --refuse-jobs is given\n"
           "  --refuse-jobs           not accepting jobs: Print-Job, Create-Job and\n"
           "                          Validate-Job are refused\n"
           "  --name NAME             printer-name (default Velmora-MODEL)\n"
           "  --info TEXT             printer-info (default \"Velmora MODEL\")\n"
           "  --location TEXT         printer-location\n"
           "  --organization TEXT     printer-organization\n"
           "  --contact NAME          printer-contact-col with this contact-name\n"
           "                          (printer-info, printer-location, printer-organization\n"
           "                          and printer-contact-col can also be changed with\n"
           "                          Set-Printer-Attributes)\n"
           "  --update-available N    report the update-available state N\n"
           "  --attr NAME=TYPE:VALUE[,VALUE...]\n"
           "                          add or replace a printer attribute; TYPE is integer,\n"
           "                          enum, boolean, keyword, text, name, uri, mime or\n"
           "                          octetString (repeatable)\n"
           "\n"
           "Jobs and firmware:\n"
           "  --jobs-dir DIR          keep each job's bytes in DIR/job-ID.bin (a job that\n"
           "                          did not complete is kept as job-ID.aborted); default\n"
           "                          a new folder under $TMPDIR\n"
           "  --arrival-times         keep DIR/job-ID.times beside each job: one line per\n"
           "                          read of its document, OFFSET LENGTH NANOSECONDS\n"
           "                          (CLOCK_MONOTONIC when the read returned)\n"
           "  --fail-after N          fail every job after N bytes of its document\n"
           "  --fail-mode MODE        drop (close the connection without an answer,\n"
           "                          default) or status (read and drop the rest of the\n"
           "                          document, then answer server-error-internal-error)\n"
           "  --restart-delay MS      a completed job that is a valid firmware file naming\n"
           "                          this model (and an accepted version) makes the\n"
           "                          printer restart for MS milliseconds and then report\n"
           "                          the file's version (default 1000)\n"
           "  --restart-mode MODE     during the restart: refuse (close every connection,\n"
           "                          default) or busy (report processing and refuse jobs)\n"
           "  --after-firmware WHAT   what the printer runs after a firmware restart: new\n"
           "                          (the file's version, default), old (the version it\n"
           "                          had) or gone (it never comes back)\n"
           "  --restart-port N        come back from a firmware restart on port N (0: a\n"
           "                          free one) and print \"listening on PORT\" again\n"
           "  --firmware-any-model    take firmware meant for other models too\n"
           "\n"
           "Network:\n"
           "  --listen ADDR           listen on ADDR (repeatable); default 127.0.0.1 and ::1\n"
           "  --port N                port, default 0: pick a free one\n"
           "  --dnssd                 advertise the printer through Avahi (_ipp._tcp); off\n"
           "                          by default, the simulator never advertises itself\n"
           "  --answer-delay MS       wait MS milliseconds before answering each\n"
           "                          Get-Printer-Attributes request (default 0)\n"
           "\n"
           "Other:\n"
           "  --control               read commands from standard input, one a line:\n"
           "                          state idle|processing|stopped, reason KEYWORD,\n"
           "                          clear-reasons, accepting yes|no, offline yes|no,\n"
           "                          fail-after N|off, version V.RR, update-available N|off,\n"
           "                          answer-delay MS, held (answers \"ok N\": how many\n"
           "                          requests wait in the answer delay now),\n"
           "                          attribute-requests (answers \"ok N\": how many\n"
           "                          Get-Printer-Attributes requests came so far);\n"
           "                          each is answered with \"ok\" or \"error: ...\" on\n"
           "                          standard output; the end of standard input stops\n"
           "                          the simulator\n"
           "  --verbose               log requests on standard error\n"
           "  --help                  show this help\n"
           "\n"
           "SIGTERM or SIGINT stop it cleanly. Exit status: 0 stopped, 1 could not start,\n"
           "64 bad usage.\n";
}

// Splits at the first '=' and at the first ':' after it, then checks each value against the type.
// For "sizes=integer:1,22" the name is "sizes", the type "integer" and the values "1" and "22". On
// failure error is set and out may already hold the name, the type or some values, so callers must
// drop it.
bool parseExtraAttribute(const std::string &text, ExtraAttribute &out, std::string &error) {
    std::size_t eq = text.find('=');
    // The search for the colon starts at the '=', so a colon in the name does not count, and later
    // colons stay in the value: "a:b=text:c:d" gives name "a:b", type "text" and value "c:d". That
    // is also what lets a uri value keep its scheme.
    std::size_t colon = text.find(':', eq == std::string::npos ? 0 : eq);
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
        error = "--attr needs NAME=TYPE:VALUE, got \"" + text + "\"";
        return false;
    }
    out.name = text.substr(0, eq);
    // The colon lies behind the '=', so this length cannot drop below zero. An empty type, as in
    // "a=:b", comes out as "" and is refused by the lookup that follows.
    out.type = text.substr(eq + 1, colon - eq - 1);
    bool known = false;
    for (const char *t : kTypes)
        known = known || out.type == t;
    if (!known) {
        error = "--attr type \"" + out.type +
                "\" is not one of integer, enum, boolean, keyword, "
                "text, name, uri, mime, octetString";
        return false;
    }
    // Values are appended below, so anything left from an earlier use of out has to go first.
    out.values.clear();
    std::string rest = text.substr(colon + 1);
    // Text values keep their commas; other types take comma-separated lists.
    if (out.type == "text" || out.type == "name") {
        out.values.push_back(rest);
    } else {
        std::size_t start = 0;
        // At least one value is pushed, even for empty text, and addExtra relies on that when it
        // reads the first element. In "1,22" the first comma is at 1, giving "1"; the next search
        // starts at 2 and finds none, so the huge count is cut at the end of the text and gives
        // "22". Adjacent commas produce an empty value.
        while (true) {
            std::size_t comma = rest.find(',', start);
            out.values.push_back(rest.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    // The number is parsed only to check it; the text is what gets stored, and addExtra converts
    // it again without testing. An empty element, as in "1,,2", is refused here for integer and
    // enum, since parseInt takes no empty text. The remaining types are not checked for form.
    for (const auto &v : out.values) {
        long long dummy;
        if ((out.type == "integer" || out.type == "enum") &&
            !parseInt(v.c_str(), -2147483648LL, 2147483647LL, dummy)) {
            error = "--attr " + out.name + ": \"" + v + "\" is not an integer";
            return false;
        }
        if (out.type == "boolean" && v != "true" && v != "false") {
            error = "--attr " + out.name + ": a boolean is true or false";
            return false;
        }
    }
    return true;
}

namespace {

// Options whose text is taken as it stands.
struct TextOption {
    const char *name;
    // Completes the message "--make needs ..." when the value is missing, so it is worded with its
    // article.
    const char *what;
    // A pointer to a member rather than to a string: the table is constant and shared, and the
    // parser applies the pointer to the SimOptions object it is filling.
    std::string SimOptions::*field;
};

// An entry here is all the parser needs for a new string option. The values are not checked; an
// empty one is stored too, and for --name and --info that means the built default is used after
// all.
const TextOption kTextOptions[] = {
    {"--make", "a manufacturer", &SimOptions::make},
    {"--name", "a name", &SimOptions::name},
    {"--info", "a text", &SimOptions::info},
    {"--location", "a text", &SimOptions::location},
    {"--contact", "a name", &SimOptions::contact},
    {"--organization", "a text", &SimOptions::organization},
    {"--jobs-dir", "a folder", &SimOptions::jobsDir},
};

// Options that take one of a few words; what names them for the messages.
struct ChoiceOption {
    const char *name;
    // Used in two messages, "--state needs ..." and "--state must be ...", so the wording has to
    // read well after both.
    const char *what;
    std::vector<std::string> words;
    std::string SimOptions::*field;
};

// The words are compared exactly, including case. SimPrinter compares the stored strings with the
// same literals, so a word changed here must be changed there too, and the default in SimOptions
// must remain one of them.
const ChoiceOption kChoiceOptions[] = {
    {"--state",
     "idle, processing or stopped",
     {"idle", "processing", "stopped"},
     &SimOptions::state},
    {"--fail-mode", "drop or status", {"drop", "status"}, &SimOptions::failMode},
    {"--restart-mode", "refuse or busy", {"refuse", "busy"}, &SimOptions::restartMode},
    {"--after-firmware", "new, old or gone", {"new", "old", "gone"}, &SimOptions::afterFirmware},
};

} // namespace

// Returns at the first bad argument with error set. error must be empty on entry, because the
// check at the end of the loop treats leftover text as a failure of the option just read. help is
// reset here and should be looked at before the settings are used.
std::optional<SimOptions> parseSimOptions(int argc, char **argv, std::string &error, bool &help) {
    SimOptions o;
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char *next = i + 1 < argc ? argv[i + 1] : nullptr;
        // Hands out the option's value and advances i through its reference, so the loop does not
        // read the value as an option. It takes whatever comes next, even text with dashes:
        // "--name --verbose" sets the name to "--verbose". At the end of the line it sets error
        // and returns null.
        auto need = [&](const char *what) -> const char * {
            if (!next) {
                error = arg + " needs " + what;
                return nullptr;
            }
            ++i;
            return next;
        };
        long long n = 0;
        const auto text = std::find_if(std::begin(kTextOptions), std::end(kTextOptions),
                                       [&](const TextOption &t) { return arg == t.name; });
        const auto choice = std::find_if(std::begin(kChoiceOptions), std::end(kChoiceOptions),
                                         [&](const ChoiceOption &c) { return arg == c.name; });
        // Ends the parse at once: arguments behind --help are not looked at, and the derived name
        // and info are not filled in. A bad argument in front of it has already returned an error.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return o;
        } else if (text != std::end(kTextOptions)) {
            const char *v = need(text->what);
            if (!v)
                return std::nullopt;
            o.*(text->field) = v;
        } else if (choice != std::end(kChoiceOptions)) {
            const char *v = need(choice->what);
            if (!v)
                return std::nullopt;
            if (std::find(choice->words.begin(), choice->words.end(), std::string(v)) ==
                choice->words.end()) {
                error = std::string(choice->name) + " must be " + choice->what;
                return std::nullopt;
            }
            o.*(choice->field) = v;
        } else if (arg == "--model") {
            const char *v = need("a model name");
            if (!v)
                return std::nullopt;
            // These characters separate fields elsewhere: ';' and ':' in the printer-device-id
            // text, '/' between the models of a firmware device name and "::" before its version.
            // A model containing one could not be told apart from its surroundings.
            if (!*v || std::strpbrk(v, ";:/")) {
                error = "--model must be non-empty without ';', ':' or '/'";
                return std::nullopt;
            }
            o.model = v;
        } else if (arg == "--version") {
            const char *v = need("a version V.RR");
            if (!v)
                return std::nullopt;
            // Writes version and revision directly into the settings, which works because
            // parseVersionText leaves both as they were when it fails.
            if (!quenta::fwformat::parseVersionText(v, o.version, o.revision)) {
                error = "--version needs VERSION.REVISION, each 0 to 99 (e.g. 1.10)";
                return std::nullopt;
            }
        } else if (arg == "--reason") {
            const char *v = need("a keyword");
            if (!v)
                return std::nullopt;
            for (const char *c = v; *c; ++c) {
                if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-')) {
                    error = "--reason must be a lowercase keyword (letters, digits, '-')";
                    return std::nullopt;
                }
            }
            // The loop above has nothing to object to in empty text, so that case needs its own
            // test.
            if (!*v) {
                error = "--reason must not be empty";
                return std::nullopt;
            }
            o.reasons.push_back(v);
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--refuse-jobs") {
            o.acceptingJobs = false;
        } else if (arg == "--update-available") {
            // A missing value reaches parseInt as null and fails there, so the message set here
            // replaces the one from need(). The limits are those of a 32-bit int, which makes the
            // later cast lossless. The other number options follow the same pattern.
            if (!parseInt(need("a number"), -2147483648LL, 2147483647LL, n)) {
                error = "--update-available needs an integer";
                return std::nullopt;
            }
            o.updateAvailable = int(n);
        } else if (arg == "--attr") {
            const char *v = need("NAME=TYPE:VALUE");
            if (!v)
                return std::nullopt;
            ExtraAttribute a;
            if (!parseExtraAttribute(v, a, error))
                return std::nullopt;
            o.extraAttributes.push_back(a);
        } else if (arg == "--arrival-times") {
            o.arrivalTimes = true;
        } else if (arg == "--fail-after") {
            // The upper limit, 2 to the power 62, still fits a signed long long, and the lower
            // limit of 0 keeps the conversion to an unsigned count exact. Zero is a valid setting,
            // distinct from leaving failAfter unset.
            if (!parseInt(need("a byte count"), 0, (1LL << 62), n)) {
                error = "--fail-after needs a byte count";
                return std::nullopt;
            }
            o.failAfter = std::uint64_t(n);
        } else if (arg == "--answer-delay") {
            if (!parseInt(need("milliseconds"), 0, 600000, n)) {
                error = "--answer-delay needs 0 to 600000 milliseconds";
                return std::nullopt;
            }
            o.answerDelayMs = int(n);
        } else if (arg == "--restart-delay") {
            if (!parseInt(need("milliseconds"), 0, 600000, n)) {
                error = "--restart-delay needs 0 to 600000 milliseconds";
                return std::nullopt;
            }
            o.restartDelayMs = int(n);
        } else if (arg == "--restart-port") {
            if (!parseInt(need("a port"), 0, 65535, n)) {
                error = "--restart-port needs 0 to 65535";
                return std::nullopt;
            }
            // Storing 0 is not the same as leaving the option out: a set value, even 0, makes the
            // printer move to another port after a firmware restart, while an unset one keeps the
            // port.
            o.restartPort = int(n);
        } else if (arg == "--firmware-any-model") {
            o.firmwareAny = true;
        } else if (arg == "--listen") {
            const char *v = need("an address");
            if (!v)
                return std::nullopt;
            o.listenAddresses.push_back(v);
        } else if (arg == "--port") {
            if (!parseInt(need("a port"), 0, 65535, n)) {
                error = "--port needs 0 to 65535";
                return std::nullopt;
            }
            o.port = int(n);
        } else if (arg == "--dnssd") {
            o.dnssd = true;
        } else if (arg == "--control") {
            o.control = true;
        } else if (arg == "--verbose" || arg == "-v") {
            o.verbose = true;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
        if (!error.empty())
            return std::nullopt;
    }
    // Built only now because --make and --model may come after --name or not at all. With the
    // defaults it becomes "Velmora-QX-100". Spaces turn into '-' in the built name only; a name
    // given with --name keeps its spaces.
    if (o.name.empty()) {
        o.name = o.make + "-" + o.model;
        for (char &c : o.name)
            if (c == ' ')
                c = '-';
    }
    // Unlike the built name, the description keeps its spaces: "Velmora QX-100" by default.
    if (o.info.empty())
        o.info = o.make + " " + o.model;
    return o;
}

} // namespace printersim
