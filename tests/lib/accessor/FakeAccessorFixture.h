// Test fixture around the scripted fake accessor: a fresh folder for its script and logs, the
// environment that makes the library start it, and helpers to compose reply frames and tickets
// and to count this process's children and descriptors.
#pragma once

#include "VOK_Lib.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"
#include "accessor/codec/AccessorCommands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace brivo::test {

inline std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // The stat file of a process that ends while it is read fails with an exception from the
    // stream buffer; such a file reads as empty.
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure &) {
        return {};
    }
}

inline void writeAll(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 12-byte little-endian header followed by payload.
// The header line the fake records for a request: its command number and payload length.
inline std::string headerLine(brivo::accessor::Command command, std::size_t length) {
    return std::to_string(brivo::accessor::wireNumber(command)) + " " + std::to_string(length) +
           "\n";
}

inline std::string frame(std::uint32_t command, std::uint32_t status, std::uint32_t length,
                         const std::string &payload = {}) {
    std::string out(12, '\0');
    const std::uint32_t words[3] = {command, status, length};
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 4; ++i) {
            out[static_cast<std::size_t>(w * 4 + i)] =
                static_cast<char>((words[w] >> (8 * i)) & 0xFF);
        }
    }
    return out + payload;
}

// Children of this process that are still there (running or not yet reaped).
inline std::vector<pid_t> childPids() {
    std::vector<pid_t> pids;
    const std::string self = std::to_string(getpid());
    DIR *dir = opendir("/proc");
    if (dir == nullptr) {
        return pids;
    }
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') {
            continue;
        }
        const std::string stat = readAll(std::string("/proc/") + entry->d_name + "/stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) {
            continue;
        }
        // Fields after the name: state, then the parent's pid.
        const std::string rest = stat.substr(close + 2);
        const auto firstSpace = rest.find(' ');
        const auto secondSpace = rest.find(' ', firstSpace + 1);
        if (rest.substr(firstSpace + 1, secondSpace - firstSpace - 1) == self) {
            pids.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
        }
    }
    closedir(dir);
    return pids;
}

inline int childCount() {
    return static_cast<int>(childPids().size());
}

inline int openDescriptorCount() {
    int count = 0;
    DIR *dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return -1;
    }
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    closedir(dir);
    return count - 1; // the listing's own descriptor
}

// A ticket made through the library, released at the end of the scope.
class Ticket {
public:
    explicit Ticket(const char *type = "com.apple.print.JobTicket") {
        VOK_ValueRef typeValue = VOK_ValStringCreate(type);
        VOK_Utl_PMTicketCreate(nullptr, typeValue, &ticket_);
        VOK_ValRelease(typeValue);
    }
    ~Ticket() {
        if (ticket_ != nullptr) {
            VOK_Utl_PMTicketRelease(ticket_);
        }
    }
    Ticket(const Ticket &) = delete;
    Ticket &operator=(const Ticket &) = delete;

    VOK_PMTicketRef get() const { return ticket_; }

    void setString(const char *key, const char *value) {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef client = VOK_ValStringCreate("ostrel.ioservice");
        VOK_ValueRef v = VOK_ValStringCreate(value);
        VOK_Utl_PMTicketSetCFString(ticket_, client, k, v, 0);
        VOK_ValRelease(v);
        VOK_ValRelease(client);
        VOK_ValRelease(k);
    }
    void setSInt32(const char *key, std::int32_t value) {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef client = VOK_ValStringCreate("ostrel.ioservice");
        VOK_Utl_PMTicketSetSInt32(ticket_, client, k, value, 0);
        VOK_ValRelease(client);
        VOK_ValRelease(k);
    }
    void setData(const char *key, const std::string &bytes) {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef client = VOK_ValStringCreate("ostrel.ioservice");
        VOK_ValueRef v = VOK_ValDataCreate(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        VOK_Utl_PMTicketSetCFData(ticket_, client, k, v, 0);
        VOK_ValRelease(v);
        VOK_ValRelease(client);
        VOK_ValRelease(k);
    }
    void setStringArray(const char *key, const std::vector<std::string> &items) {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef client = VOK_ValStringCreate("ostrel.ioservice");
        VOK_ValueRef array = VOK_ValArrayCreate();
        for (const auto &item : items) {
            VOK_ValueRef s = VOK_ValStringCreate(item.c_str());
            VOK_ValArrayAppend(array, s);
            VOK_ValRelease(s);
        }
        VOK_Utl_PMTicketSetCFArray(ticket_, client, k, array, 0);
        VOK_ValRelease(array);
        VOK_ValRelease(client);
        VOK_ValRelease(k);
    }
    bool has(const char *key) const {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef v = nullptr;
        const bool found = VOK_Utl_PMTicketGetCFString(ticket_, 0, 0, k, &v) == 0;
        if (v != nullptr) {
            VOK_ValRelease(v);
        }
        VOK_ValRelease(k);
        return found;
    }
    std::int32_t sint32(const char *key) const {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        std::int32_t value = 0x7EEEEEEE;
        VOK_Utl_PMTicketGetSInt32(ticket_, 0, 0, k, &value);
        VOK_ValRelease(k);
        return value;
    }
    std::string string(const char *key) const {
        VOK_ValueRef k = VOK_ValStringCreate(key);
        VOK_ValueRef v = nullptr;
        std::string out;
        if (VOK_Utl_PMTicketGetCFString(ticket_, 0, 0, k, &v) == 0 && v != nullptr) {
            const char *text = VOK_ValStringGetUTF8(v);
            out = text != nullptr ? text : "";
            VOK_ValRelease(v);
        }
        VOK_ValRelease(k);
        return out;
    }
    // The ticket's XML text as the channel sends it.
    std::string xml() const {
        VOK_ValueRef data = nullptr;
        std::string out;
        if (VOK_Utl_PMTicketToXML(ticket_, &data) == 0 && data != nullptr) {
            out.assign(reinterpret_cast<const char *>(VOK_ValDataGetBytes(data)),
                       static_cast<std::size_t>(VOK_ValDataGetLength(data)));
            VOK_ValRelease(data);
        }
        return out;
    }

private:
    VOK_PMTicketRef ticket_ = nullptr;
};

// Parses logged request bytes back into a ticket; null when they are not one.
inline VOK_PMTicketRef parseTicket(const std::string &xml) {
    VOK_ValueRef data = VOK_ValDataCreate(xml.data(), static_cast<std::int64_t>(xml.size()));
    VOK_PMTicketRef ticket = nullptr;
    VOK_ValueRef error = nullptr;
    if (VOK_Utl_PMXMLToTicket(nullptr, data, &ticket, &error) != 0) {
        ticket = nullptr;
    }
    if (error != nullptr) {
        VOK_ValRelease(error);
    }
    VOK_ValRelease(data);
    return ticket;
}

class FakeAccessorTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brivo-fake-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/config");
        setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
        setenv("BRIVO_TUNNIX_PATH", FAKE_ACCESSOR_PATH, 1);
        setenv("FAKE_ACCESSOR_DIR", dir_.c_str(), 1);
        script({});
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        unsetenv("FAKE_ACCESSOR_DIR");
    }

    void script(const std::vector<std::string> &lines) {
        std::string text;
        for (const auto &line : lines) {
            text += line + "\n";
        }
        writeAll(dir_ + "/script", text);
    }
    // Writes bytes to a file in the folder and answers its name for a script line.
    std::string file(const std::string &name, const std::string &bytes) {
        writeAll(dir_ + "/" + name, bytes);
        return name;
    }
    bool started() const { return std::filesystem::exists(dir_ + "/started"); }
    std::string startLog() const { return readAll(dir_ + "/started"); }
    std::string requestHeader(int n) const {
        return readAll(dir_ + "/req-" + std::to_string(n) + ".hdr");
    }
    // The command number request n carried.
    std::uint32_t requestCommand(int n) const {
        return static_cast<std::uint32_t>(std::stoul(requestHeader(n)));
    }
    std::string requestPayload(int n) const {
        return readAll(dir_ + "/req-" + std::to_string(n) + ".bin");
    }
    bool hasRequest(int n) const {
        return std::filesystem::exists(dir_ + "/req-" + std::to_string(n) + ".hdr");
    }

    std::string dir_;
};

} // namespace brivo::test
