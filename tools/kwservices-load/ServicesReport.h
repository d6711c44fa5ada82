#pragma once
// The figures of one run and how they are printed (docs/kwservices-load.md shows an example).
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "LatencyHistogram.h"
#include "ServicesLoadOptions.h"
#include "ServicesRequests.h"

namespace svload {

struct ServicesReport {
    int ready = 0;
    int setupFailed = 0;
    int closedEarly = 0;
    int reconnects = 0;
    int accounts = 0;
    int scores = 0;
    double setupSeconds = 0;
    double measuredSeconds = 0;
    double ownCpuShare = 0;                // of one core, this program while measured
    std::optional<double> serverCpuShare;  // of one core, the server while measured
    std::uint64_t keptStored = 0;
    std::array<kwload::LatencyHistogram, kRequestKinds> latencies;
    std::map<int, std::uint64_t> statuses;  // of the measured requests
    std::map<int, std::uint64_t> setupStatuses;
    std::map<std::string, int> failures;

    std::uint64_t answered() const;
    std::uint64_t answeredWith2xx() const;
    kwload::LatencyHistogram allLatencies() const;
    // Every connection set up and stayed, every measured request was answered 2xx, nothing failed.
    bool clean(const ServicesLoadOptions& options) const;
};

void printReport(const ServicesLoadOptions& options, const ServicesReport& report, std::ostream& out);

}  // namespace svload
