// kwrooms-load: loads a kwrooms node on loopback with simulated players that connect, pair into
// rooms, accept and exchange battle calls, and prints what the node did with them (connected and
// paired clients, calls per second, relay latency, and the node's CPU and memory per connection).
// Exit 0: every client paired and every call came through; 1: the run ended with failures
// (printed); 2: the run could not start.
#include <cstdint>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "FileLimit.h"
#include "LoadOptions.h"
#include "LoadReport.h"
#include "LoadRun.h"

namespace {

// Files besides the connections: standard streams, the event loop's own, /proc reads.
constexpr std::uint64_t kSpareFiles = 64;

void describe(CLI::App& app, kwload::LoadOptions& options) {
    app.add_option("--clients", options.clients, "simulated players, in pairs (at most 60000)");
    app.add_option("--seconds", options.seconds, "seconds of battle calls (at most 300)");
    app.add_option("--ramp-seconds", options.rampSeconds, "at most this long to connect and pair (at most 300)");
    app.add_option("--rate", options.rate, "battle calls per second per client");
    app.add_option("--host", options.host, "the node's address, on loopback (127.0.0.0/8)");
    app.add_option("--port", options.port, "the node's port")->required();
    app.add_option("--threads", options.threads, "threads running the clients");
    app.add_option("--sources", options.sources, "source addresses 127.0.0.1 .. 127.0.0.K to connect from");
    app.add_option("--server-pid", options.serverPid, "the node's process, for its CPU and memory");
}

int run(int argc, char** argv) {
    CLI::App app{"kwrooms-load: loads a local kwrooms node with simulated players"};
    kwload::LoadOptions options;
    describe(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    if (const auto problem = kwload::problemWith(options)) {
        std::cerr << "kwrooms-load: " << *problem << "\n";
        return 2;
    }
    const std::uint64_t files = kwload::raiseOpenFileLimit();
    const std::uint64_t needed = static_cast<std::uint64_t>(options.clients) + kSpareFiles;
    if (needed > files) {
        std::cerr << "kwrooms-load: " << options.clients << " clients need " << needed
                  << " open files, this process may have " << files << " (raise the hard limit, ulimit -Hn)\n";
        return 2;
    }
    kwload::LoadRun load(options);
    const kwload::LoadReport report = load.run();
    kwload::printReport(options, report, std::cout);
    return report.clean(options) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "kwrooms-load: " << error.what() << "\n";
        return 2;
    }
}
