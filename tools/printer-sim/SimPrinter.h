// The simulated printer's state, its jobs and its answers to IPP requests.
#pragma once

#include "FirmwareFormat.h"
#include "SimOptions.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cups/cups.h>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace printersim {

// Where a request's document bytes come from: n > 0 bytes read, 0 at the end, < 0 on error.
using BodyReader = std::function<long(char *buffer, std::size_t size)>;

// What the connection does once a request has been handled.
enum class After {
    Respond,      // write the response and keep the connection
    RespondClose, // write the response, then close (the body was not read to its end)
    Drop,         // close at once without a response
};

class SimPrinter {
public:
    explicit SimPrinter(SimOptions options);

    // Answers one IPP request; the response is owned by the caller. host is the request's
    // Host header ("127.0.0.1:631"), used for the URIs in the answer.
    ipp_t *handle(ipp_t *request, const std::string &host, const BodyReader &body, After &after);

    // True while a firmware restart drops every connection, and from the end of a restart that
    // moves the printer to another port until the server has moved.
    bool refusesConnections();
    // When a restart that moves the printer to another port is over: true once, with the port
    // to listen on now (0: a free one).
    bool takePortMove(int &port);

    // One line of the --control protocol; returns "ok" or "error: ...".
    std::string applyCommand(const std::string &line);

    // The port in use; the first one also names the printer's printer-uuid, which stays when the
    // printer moves.
    void setPort(int port);
    // Where job files go; set before the first connection is served.
    void setJobsDir(const std::string &dir) { jobsDir_ = dir; }
    const std::string &jobsDir() const { return jobsDir_; }

private:
    struct Job {
        int id = 0;
        int state = IPP_JSTATE_PENDING;
        std::string reasons = "none";
        std::string name;
        std::string user;
        std::string format;
        std::uint64_t bytes = 0;
        time_t created = 0;
        time_t processing = 0;
        time_t completed = 0;
        bool cancelRequested = false;
    };

    ipp_t *getPrinterAttributes(ipp_t *request, ipp_t *response, const std::string &host);
    ipp_t *receiveJob(ipp_t *request, ipp_t *response, const std::string &host,
                      const BodyReader &body, After &after, Job *existing);
    void createJob(ipp_t *request, ipp_t *response, const std::string &host);
    void sendDocument(ipp_t *request, ipp_t *response, const std::string &host,
                      const BodyReader &body, After &after);
    void setPrinterAttributes(ipp_t *request, ipp_t *response);
    void cancelJob(ipp_t *request, ipp_t *response);
    void getJobs(ipp_t *request, ipp_t *response, const std::string &host);
    void getJobAttributes(ipp_t *request, ipp_t *response, const std::string &host);

    // All of these expect mutex_ to be held.
    void updateRestartLocked();
    bool busyLocked() const;
    int printerStateLocked() const;
    void addPrinterAttributesLocked(ipp_t *attrs, const std::string &host);
    void addJobAttributesLocked(ipp_t *attrs, const Job &job, const std::string &host);
    Job *findJobLocked(ipp_t *request);

    std::string printerUri(const std::string &host) const;
    std::string jobPath(int id, const char *suffix) const;
    // Starts the restart when a finished job's firmware is for this printer.
    void startRestartLocked(const quenta::fwformat::DeviceName &firmware);

    std::mutex mutex_;
    // Get-Printer-Attributes requests waiting in the answer delay now (read without mutex_).
    std::atomic<int> held_{0};
    // Get-Printer-Attributes requests received since the start (read without mutex_).
    std::atomic<long> attributeRequests_{0};
    SimOptions options_;
    std::string jobsDir_;
    int port_ = 0;
    std::string uuid_;
    bool movePending_ = false;
    std::chrono::steady_clock::time_point upSince_;
    time_t startTime_ = 0;
    int nextJobId_ = 1;
    std::map<int, Job> jobs_;
    bool restarting_ = false;
    std::chrono::steady_clock::time_point restartEnd_;
    int pendingVersion_ = 0;
    int pendingRevision_ = 0;
    int activeJobs_ = 0;
};

} // namespace printersim
