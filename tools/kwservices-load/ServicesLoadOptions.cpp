/*
 * Converts workloads to and from their names and checks a run's options. The lookup by name goes
 * through nameOf, so each spelling is written once. problemWith tests the options one after
 * another and returns the text for the first that is out of range, so several bad options are
 * reported one at a time.
 */
#include "ServicesLoadOptions.h"

#include "LoadOptions.h"

namespace svload {

const char* nameOf(Workload workload) {
    switch (workload) {
    case Workload::Saves: return "saves";
    case Workload::Reads: return "reads";
    case Workload::Mixed: return "mixed";
    }
    // Reached only by a value outside the three enumerators, such as one made by a cast.
    return "?";
}

std::optional<Workload> workloadNamed(const std::string& name) {
    // This list is written out by hand: a new workload left out of it gets a name that is not
    // recognised here.
    for (const Workload w : {Workload::Saves, Workload::Reads, Workload::Mixed})
        if (name == nameOf(w)) return w;
    return std::nullopt;
}

std::optional<std::string> problemWith(const ServicesLoadOptions& options) {
    using O = ServicesLoadOptions;
    if (!kwload::isLoopbackAddress(options.host))
        return "--host " + options.host + " is not a loopback address (127.0.0.0/8): only a local kwservices is loaded";
    if (options.port == 0) return std::string("--port is needed");
    if (options.connections < 1 || options.connections > O::kMaxConnections)
        return "--connections must be 1 to " + std::to_string(O::kMaxConnections);
    if (options.seconds < 1 || options.setupSeconds < 1 || options.seconds + options.setupSeconds > O::kMaxSeconds)
        return "--seconds and --setup-seconds must be at least 1 and together at most " +
               std::to_string(O::kMaxSeconds);
    // Stated as a negated range so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(options.rate >= 0 && options.rate <= O::kMaxRate))
        return std::string("--rate must be 0 (as fast as answered) to 1000000");
    if (options.players < 0 || options.players > O::kMaxPlayers)
        return "--players must be 0 to " + std::to_string(O::kMaxPlayers);
    if (options.threads < 1 || options.threads > 64) return std::string("--threads must be 1 to 64");
    if (options.sources < 1 || options.sources > O::kMaxSources)
        return "--sources must be 1 to " + std::to_string(O::kMaxSources);
    if (options.serverPid < 0) return std::string("--server-pid must be a process id");
    return std::nullopt;
}

}  // namespace svload
