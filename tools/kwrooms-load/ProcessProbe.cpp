#include "ProcessProbe.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kwload {

namespace {

// utime and stime, fields 14 and 15 of /proc/<pid>/stat; the name before them may hold spaces,
// so the count starts after its closing parenthesis (field 3 is the first there).
std::optional<double> cpuSecondsOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) return std::nullopt;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<long> residentKiBOf(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream value(line.substr(6));
        long kib = 0;
        if (value >> kib) return kib;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ProcessSample> sampleProcess(int pid) {
    const std::optional<double> cpu = cpuSecondsOf(pid);
    const std::optional<long> resident = residentKiBOf(pid);
    if (!cpu || !resident) return std::nullopt;
    return ProcessSample{*cpu, *resident};
}

}  // namespace kwload
