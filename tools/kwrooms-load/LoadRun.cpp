/*
 * Drives one run from the calling thread: it samples the server, spreads pairs of clients over the
 * workers, waits for them to pair, lets them call for the set time and gathers the figures. The
 * workers run on threads of their own and report through the shared counters, which are polled
 * here. The order in run matters, because later server samples are compared with earlier ones, and
 * a worker's latencies and failures are read only after it has stopped.
 */
#include "LoadRun.h"

#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>

#include <iostream>
#include <thread>

namespace kwload {

namespace {

using Seconds = std::chrono::duration<double>;

constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kQuiet = std::chrono::seconds(1);  // to weigh the idle server, and to drain the calls
constexpr auto kStall = std::chrono::seconds(5);  // no client moved on for this long: pairing is over

// CPU seconds per second of wall time: 3 s of CPU over 2 s gives 1.5, one and a half cores.
double cpuShare(const ProcessSample& from, const ProcessSample& to, double seconds) {
    return seconds > 0 ? (to.cpuSeconds - from.cpuSeconds) / seconds : 0;
}

}  // namespace

// Keeps a reference to the options, not a copy, so they must outlive this object.
LoadRun::LoadRun(const LoadOptions& options) : options_(options) {}

// server_ is set only when the first sample succeeded, so without a process id, or with one that
// could not be read, nothing is sampled later either.
std::optional<ProcessSample> LoadRun::sampleServer() const {
    if (!server_) return std::nullopt;
    return sampleProcess(options_.serverPid);
}

void LoadRun::createWorkers() {
    const boost::asio::ip::tcp::endpoint server(boost::asio::ip::make_address_v4(options_.host), options_.port);
    for (int i = 0; i < options_.threads; ++i)
        workers_.push_back(std::make_unique<LoadWorker>(options_, counters_, server));
    const auto sourceOf = [this](int id) {
        return boost::asio::ip::address_v4(boost::asio::ip::address_v4::loopback().to_uint() +
                                           static_cast<unsigned>(id % options_.sources));
    };
    // Both clients of a pair go to the same worker, and pairs go round the workers. With 5 clients
    // on 2 threads, worker 0 gets clients 0, 1 and 4, worker 1 gets 2 and 3, and client 4 is a
    // creator without a joiner.
    for (int first = 0; first < options_.clients; first += 2) {
        LoadWorker& worker = *workers_[static_cast<std::size_t>(first / 2 % options_.threads)];
        worker.addPair(first, first + 1 < options_.clients, sourceOf(first), sourceOf(first + 1));
    }
}

// Any change in the sum restarts the stall clock. The caller holds both variables between polls.
bool LoadRun::pairingOver(int& lastProgress, Clock::time_point& lastChange) const {
    const int progress = counters_.settled() + counters_.paired + counters_.closedEarly;
    if (progress != lastProgress) {
        lastProgress = progress;
        lastChange = Clock::now();
    }
    const bool allSettled = counters_.settled() == options_.clients;
    // While a connected client stays open but unpaired this does not hold, and the stall below or
    // the caller's ramp limit ends the wait.
    if (allSettled && counters_.paired == counters_.connected - counters_.closedEarly) return true;
    return Clock::now() - lastChange > kStall;
}

void LoadRun::connectAndPair(LoadReport& report) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options_.rampSeconds);
    // No real sum is negative, so the first poll always counts as progress.
    int lastProgress = -1;
    auto lastChange = start;
    auto nextNote = start + std::chrono::seconds(1);
    for (const auto& worker : workers_) worker->start();
    while (!pairingOver(lastProgress, lastChange) && Clock::now() < end) {
        std::this_thread::sleep_for(kPoll);
        if (Clock::now() < nextNote) continue;
        nextNote += std::chrono::seconds(1);
        std::cerr << "connecting: " << counters_.connected << " connected, " << counters_.paired << " paired, "
                  << counters_.refused + counters_.connectFailed << " failed\n";
    }
    report.rampSeconds = Seconds(Clock::now() - start).count();
    // Taken here and not in collect, so that what happens during the calls cannot alter it.
    report.paired = counters_.paired;
}

void LoadRun::sendCalls(LoadReport& report) {
    const std::optional<ProcessSample> quietStart = sampleServer();
    std::this_thread::sleep_for(kQuiet);
    const std::optional<ProcessSample> idle = sampleServer();
    if (server_ && quietStart && idle) {
        server_->idle = *idle;
        server_->idleCpuShare = cpuShare(*quietStart, *idle, Seconds(kQuiet).count());
    }
    const std::optional<ProcessSample> ownStart = sampleProcess(getpid());
    const auto start = Clock::now();
    for (const auto& worker : workers_) worker->startCalls();
    for (int second = 1; second <= options_.seconds; ++second) {
        // Each wake-up is reckoned from the start, so the time spent printing does not add up over
        // the run.
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        std::cerr << "calls: " << counters_.sent << " sent, " << counters_.received << " received, " << counters_.paired
                  << " paired\n";
    }
    // The samples and the elapsed time are taken before the calls are stopped, so the shares cover
    // only time under load.
    const std::optional<ProcessSample> loaded = sampleServer();
    const std::optional<ProcessSample> ownEnd = sampleProcess(getpid());
    report.callSeconds = Seconds(Clock::now() - start).count();
    if (ownStart && ownEnd) report.ownCpuShare = cpuShare(*ownStart, *ownEnd, report.callSeconds);
    for (const auto& worker : workers_) worker->stopCalls();
    if (server_ && idle && loaded) {
        server_->loaded = *loaded;
        server_->loadCpuShare = cpuShare(*idle, *loaded, report.callSeconds);
    } else {
        // A server that could not be sampled when idle or under load loses all its figures, rather
        // than being printed with zeros.
        server_.reset();
    }
    // The workers still run during this wait, so calls on their way can be counted before collect
    // stops them.
    std::this_thread::sleep_for(kQuiet);
}

void LoadRun::collect(LoadReport& report) {
    for (const auto& worker : workers_) {
        // Joins the worker's thread, which must come before the next lines: the latencies and
        // failures have no lock.
        worker->stop();
        report.latencies.merge(worker->latencies());
        for (const auto& [what, count] : worker->failures()) report.failures[what] += count;
    }
    report.connected = counters_.connected;
    report.refused = counters_.refused;
    report.connectFailed = counters_.connectFailed;
    report.closedEarly = counters_.closedEarly;
    report.acceptedRooms = counters_.acceptedRooms;
    report.joinRandomFailed = counters_.joinRandomFailed;
    report.partnerLeft = counters_.partnerLeft;
    report.undecodable = counters_.undecodable;
    report.sent = counters_.sent;
    report.received = counters_.received;
    report.server = server_;
}

LoadReport LoadRun::run() {
    LoadReport report;
    if (options_.serverPid > 0) {
        if (const std::optional<ProcessSample> before = sampleProcess(options_.serverPid)) {
            server_.emplace();
            server_->before = *before;
        } else {
            report.failures["the server process " + std::to_string(options_.serverPid) + " cannot be read"] = 1;
        }
    }
    createWorkers();
    connectAndPair(report);
    if (report.paired > 0) sendCalls(report);
    collect(report);
    workers_.clear();
    return report;
}

}  // namespace kwload
