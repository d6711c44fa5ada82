#pragma once
// One run: connect every connection and create the accounts (and the board's players), then the
// measured requests for the given time, a second for the last answers, then the figures.
#include <chrono>
#include <memory>
#include <vector>

#include "ServicesCounters.h"
#include "ServicesLoadOptions.h"
#include "ServicesReport.h"
#include "ServicesWorker.h"

namespace svload {

class ServicesRun {
public:
    explicit ServicesRun(const ServicesLoadOptions& options);
    ServicesRun(const ServicesRun&) = delete;
    ServicesRun& operator=(const ServicesRun&) = delete;

    ServicesReport run();

private:
    using Clock = std::chrono::steady_clock;

    void createWorkers();
    void setUp(ServicesReport& report);
    void measure(ServicesReport& report);
    void collect(ServicesReport& report);

    const ServicesLoadOptions& options_;
    ServicesCounters counters_;
    std::vector<std::unique_ptr<ServicesWorker>> workers_;
};

}  // namespace svload
