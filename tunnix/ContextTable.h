// The opaque context blocks handed to the library (40 bytes, 76 for agency jobs) and the table
// of open connections and jobs they lead back to inside this process.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IoModule.h"

namespace tunnix {

inline constexpr std::size_t kContextSize = 40;
inline constexpr std::size_t kAgencyContextSize = 76;

enum class ContextKind : std::uint32_t { Admin = 1, Job = 2, AgencyJob = 3 };

// One open admin connection or job.
struct OpenEntry {
    ContextKind kind = ContextKind::Admin;
    IoModule *module = nullptr;
    std::string address;
    std::unique_ptr<JobStream> job;
    // An admin connection opened to review the printer's TLS certificate: it answers and pins
    // that certificate and reads nothing else from the printer.
    std::optional<CertificateReview> review;
    // The attributes the printer answered when the connection opened and when it answered them:
    // the first attribute read that follows at once is answered from them, so that opening a
    // connection and reading it ask the printer once, not twice.
    std::optional<PrinterFacts> openFacts;
    std::chrono::steady_clock::time_point openFactsAt;
};

class ContextTable {
public:
    ContextTable();

    // Adds the entry and answers its context block.
    std::vector<std::uint8_t> add(std::unique_ptr<OpenEntry> entry);
    // The entry of a block made by this table for the kind; null for anything else.
    OpenEntry *find(const std::vector<std::uint8_t> &block, ContextKind kind);
    // Removes the entry of the block (no effect for an unknown block).
    void remove(const std::vector<std::uint8_t> &block, ContextKind kind);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::optional<std::uint32_t> handleOf(const std::vector<std::uint8_t> &block,
                                          ContextKind kind) const;

    std::map<std::uint32_t, std::unique_ptr<OpenEntry>> entries_;
    std::uint32_t nextHandle_ = 1;
    std::uint8_t nonce_[8] = {};
};

} // namespace tunnix
