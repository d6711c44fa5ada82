// kwservices-load: loads a kwservices on loopback with simulated players on keep-alive HTTP
// connections (committing their saved game, reading the leaderboard, or both) and prints what the
// server did with them: requests per second, latency percentiles, statuses and its CPU.
// Exit 0: every connection was set up and every measured request answered 2xx; 1: the run ended
// with failures (printed); 2: the run could not start.
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "FileLimit.h"
#include "ServicesLoadOptions.h"
#include "ServicesReport.h"
#include "ServicesRun.h"

namespace {

// Files besides the connections: standard streams, the event loops' own, /proc reads.
constexpr std::uint64_t kSpareFiles = 64;

void describe(CLI::App& app, svload::ServicesLoadOptions& options, std::string& workload) {
    app.add_option("--workload", workload, "saves, reads or mixed")->check(CLI::IsMember({"saves", "reads", "mixed"}));
    app.add_option("--connections", options.connections, "keep-alive connections, one player each (at most 5000)");
    app.add_option("--seconds", options.seconds, "seconds measured");
    app.add_option("--setup-seconds", options.setupSeconds,
                   "at most this long to connect and create the accounts (with --seconds at most 300)");
    app.add_option("--rate", options.rate, "requests per second in all; 0: each connection as fast as answered");
    app.add_option("--players", options.players, "scores on the leaderboard before reads (at most 100000)");
    app.add_option("--host", options.host, "the server's address, on loopback (127.0.0.0/8)");
    app.add_option("--port", options.port, "the server's port")->required();
    app.add_option("--threads", options.threads, "threads running the connections");
    app.add_option("--sources", options.sources, "source addresses 127.0.0.1 .. 127.0.0.K to connect from");
    app.add_option("--server-pid", options.serverPid, "the server's process, for its CPU");
}

int run(int argc, char** argv) {
    CLI::App app{"kwservices-load: loads a local kwservices with simulated players"};
    svload::ServicesLoadOptions options;
    std::string workload = svload::nameOf(options.workload);
    describe(app, options, workload);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    options.workload = *svload::workloadNamed(workload);
    if (const auto problem = svload::problemWith(options)) {
        std::cerr << "kwservices-load: " << *problem << "\n";
        return 2;
    }
    const std::uint64_t files = kwload::raiseOpenFileLimit();
    const std::uint64_t needed = static_cast<std::uint64_t>(options.connections) + kSpareFiles;
    if (needed > files) {
        std::cerr << "kwservices-load: " << options.connections << " connections need " << needed
                  << " open files, this process may have " << files << " (raise the hard limit, ulimit -Hn)\n";
        return 2;
    }
    svload::ServicesRun load(options);
    const svload::ServicesReport report = load.run();
    svload::printReport(options, report, std::cout);
    return report.clean(options) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kwservices-load: " << error.what() << "\n";
        return 2;
    }
}
