#pragma once
// The figures of one run and how they are printed (docs/rooms-load.md shows an example).
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "LatencyHistogram.h"
#include "LoadOptions.h"
#include "ProcessProbe.h"

namespace kwload {

struct ServerFigures {
    ProcessSample before;     // before the first connection
    ProcessSample idle;       // connected and paired, before the calls
    ProcessSample loaded;     // at the end of the calls
    double idleCpuShare = 0;  // of one core, over a quiet second before the calls
    double loadCpuShare = 0;  // of one core, over the calls
};

struct LoadReport {
    int connected = 0;
    int refused = 0;
    int connectFailed = 0;
    int closedEarly = 0;
    int paired = 0;  // once connecting and pairing were over
    int acceptedRooms = 0;
    int joinRandomFailed = 0;
    int partnerLeft = 0;
    int undecodable = 0;
    double rampSeconds = 0;
    double callSeconds = 0;
    double ownCpuShare = 0;  // of one core, this program over the calls: near its threads, it is the limit
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
    LatencyHistogram latencies;
    std::map<std::string, int> failures;
    std::optional<ServerFigures> server;

    // Every client connected, paired and stayed, and every call came through.
    bool clean(const LoadOptions& options) const;
};

void printReport(const LoadOptions& options, const LoadReport& report, std::ostream& out);

}  // namespace kwload
