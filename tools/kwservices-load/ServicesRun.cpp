/*
 * Drives a whole run from the calling thread. Connections are shared out over the workers, whose
 * threads do the network traffic, while this thread sleeps, prints progress to stderr and reads
 * the atomic counters. The order in run matters: clients are added before the workers start,
 * measuring begins after the set-up, and the workers' own tallies are read only after each has
 * been stopped. CPU shares come from process samples taken at both ends of the measured time.
 */
#include "ServicesRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <thread>

#include "ProcessProbe.h"

namespace svload {

namespace {

using Seconds = std::chrono::duration<double>;

constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr auto kDrain = std::chrono::seconds(1);  // for the answers of the last requests

// Six hex digits, so that the names of a run never meet those of an earlier one on the same store.
std::string newRunTag() {
    char tag[8];
    // The mask keeps 24 bits and the padding keeps the length fixed: 0x2af becomes "0002af".
    std::snprintf(tag, sizeof tag, "%06x", static_cast<unsigned>(std::random_device{}() & 0xffffffU));
    return tag;
}

// CPU time over elapsed time: 1.5 CPU seconds used in 2 seconds give 0.75 of a core.
double cpuShare(const kwload::ProcessSample& from, const kwload::ProcessSample& to, double seconds) {
    return seconds > 0 ? (to.cpuSeconds - from.cpuSeconds) / seconds : 0;
}

}  // namespace

// The options are kept by reference, here and in the workers, so the caller's object must outlive
// the run.
ServicesRun::ServicesRun(const ServicesLoadOptions& options) : options_(options) {
    // Each connection stands for one player itself: 1000 players over 50 connections leave 950 to
    // create. With more connections than players the difference is negative, and max makes it 0.
    counters_.extraPlayers = options.readsBoard() ? std::max(0, options.players - options.connections) : 0;
}

void ServicesRun::createWorkers() {
    const boost::asio::ip::tcp::endpoint server(boost::asio::ip::make_address_v4(options_.host), options_.port);
    const std::string tag = newRunTag();
    for (int i = 0; i < options_.threads; ++i)
        workers_.push_back(std::make_unique<ServicesWorker>(options_, counters_, server, tag));
    for (int i = 0; i < options_.connections; ++i) {
        const boost::asio::ip::address_v4 source(boost::asio::ip::address_v4::loopback().to_uint() +
                                                 static_cast<unsigned>(i % options_.sources));
        workers_[static_cast<std::size_t>(i % options_.threads)]->addClient(i, source);
    }
}

void ServicesRun::setUp(ServicesReport& report) {
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(options_.setupSeconds);
    auto nextNote = start + std::chrono::seconds(1);
    for (const auto& worker : workers_) worker->start();
    // Ends early once every connection is ready or has given up. Any still in set-up when the time
    // runs out are in neither count.
    while (counters_.settled() < options_.connections && Clock::now() < end) {
        std::this_thread::sleep_for(kPoll);
        if (Clock::now() < nextNote) continue;
        // Steps from the planned time, not from now, so the delay of each poll does not add up.
        nextNote += std::chrono::seconds(1);
        std::cerr << "set-up: " << counters_.ready << " ready, " << counters_.setupFailed << " failed, "
                  << counters_.accounts << " accounts, " << counters_.scores << " scores\n";
    }
    report.setupSeconds = Seconds(Clock::now() - start).count();
}

void ServicesRun::measure(ServicesReport& report) {
    const std::optional<kwload::ProcessSample> serverStart =
        options_.serverPid > 0 ? kwload::sampleProcess(options_.serverPid) : std::nullopt;
    const std::optional<kwload::ProcessSample> ownStart = kwload::sampleProcess(getpid());
    const auto start = Clock::now();
    for (const auto& worker : workers_) worker->startMeasuring(start);
    for (int second = 1; second <= options_.seconds; ++second) {
        // Each wait is measured from the common start, so time spent printing does not lengthen
        // the run.
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        std::cerr << "measured: " << counters_.answered << " answered\n";
    }
    for (const auto& worker : workers_) worker->stopMeasuring();
    report.measuredSeconds = Seconds(Clock::now() - start).count();
    // Sampled before the drain below, so that CPU time and measuredSeconds cover nearly the same
    // span.
    const std::optional<kwload::ProcessSample> serverEnd =
        serverStart ? kwload::sampleProcess(options_.serverPid) : std::nullopt;
    const std::optional<kwload::ProcessSample> ownEnd = kwload::sampleProcess(getpid());
    if (serverStart && serverEnd) report.serverCpuShare = cpuShare(*serverStart, *serverEnd, report.measuredSeconds);
    if (ownStart && ownEnd) report.ownCpuShare = cpuShare(*ownStart, *ownEnd, report.measuredSeconds);
    // The workers' threads keep running through this sleep, so answers still on their way can be
    // handled before collect stops them.
    std::this_thread::sleep_for(kDrain);
}

void ServicesRun::collect(ServicesReport& report) {
    for (const auto& worker : workers_) {
        // Joins the worker's thread, after which nothing writes the histograms and maps merged
        // below.
        worker->stop();
        for (std::size_t kind = 0; kind < kRequestKinds; ++kind)
            report.latencies[kind].merge(worker->latencies(static_cast<RequestKind>(kind)));
        for (const auto& [status, count] : worker->statuses()) report.statuses[status] += count;
        for (const auto& [status, count] : worker->setupStatuses()) report.setupStatuses[status] += count;
        for (const auto& [what, count] : worker->failures()) report.failures[what] += count;
    }
    report.ready = counters_.ready;
    report.setupFailed = counters_.setupFailed;
    report.closedEarly = counters_.closedEarly;
    report.reconnects = counters_.reconnects;
    report.accounts = counters_.accounts;
    report.scores = counters_.scores;
    report.keptStored = counters_.keptStored;
    // Listing this as a failure also makes clean return false, so a CPU figure that was asked for
    // does not go missing unnoticed.
    if (options_.serverPid > 0 && !report.serverCpuShare)
        report.failures["the server process " + std::to_string(options_.serverPid) + " cannot be read"] = 1;
}

ServicesReport ServicesRun::run() {
    ServicesReport report;
    createWorkers();
    setUp(report);
    // With no connection ready there is nothing to measure: the measured figures stay 0, but the
    // set-up's statuses and failures are still collected.
    if (counters_.ready > 0) measure(report);
    collect(report);
    workers_.clear();
    return report;
}

}  // namespace svload
