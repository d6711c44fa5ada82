#pragma once
// One run: connect and pair every client, a quiet second to weigh the idle server, the battle
// calls for the given time, a second for the last calls to arrive, then the figures.
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "LoadCounters.h"
#include "LoadOptions.h"
#include "LoadReport.h"
#include "LoadWorker.h"
#include "ProcessProbe.h"

namespace kwload {

class LoadRun {
public:
    explicit LoadRun(const LoadOptions& options);
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

    LoadReport run();

private:
    using Clock = std::chrono::steady_clock;

    void createWorkers();
    void connectAndPair(LoadReport& report);
    bool pairingOver(int& lastProgress, Clock::time_point& lastChange) const;
    void sendCalls(LoadReport& report);
    void collect(LoadReport& report);
    std::optional<ProcessSample> sampleServer() const;

    const LoadOptions& options_;
    LoadCounters counters_;
    std::vector<std::unique_ptr<LoadWorker>> workers_;
    std::optional<ServerFigures> server_;
};

}  // namespace kwload
