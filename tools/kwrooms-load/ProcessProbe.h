#pragma once
// What the kernel says of another process: CPU time spent so far and resident memory.
#include <optional>

namespace kwload {

struct ProcessSample {
    double cpuSeconds = 0;  // user + system
    long residentKiB = 0;   // VmRSS
};

// nullopt when the process is gone or its /proc entries cannot be read.
std::optional<ProcessSample> sampleProcess(int pid);

}  // namespace kwload
