// kwservices: the game services (accounts, saved games, leaderboards) over HTTP + JSON. One node:
// alone on a SQLite file, or one of several stateless nodes sharing a PostgreSQL database.
#include <sys/resource.h>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/system_error.hpp>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kwservices/Api.h"
#include "kwservices/HttpServer.h"
#include "kwservices/Names.h"
#include "kwservices/store/Store.h"

namespace {

// What the command line fills in. The initial values are the defaults in force when an option is
// left out, and addOptions shows several of them in the help.
struct Settings {
    std::uint16_t port = 0;
    // Loopback by default, so the server is reachable from other machines only when --bind says
    // so.
    std::string bind = "127.0.0.1";
    std::string store;
    std::string logLevel = "info";
    kwservices::ApiOptions api;
    kwservices::HttpServerOptions http;
};

// Each idle client holds a descriptor: take every one the system allows.
void raiseDescriptorLimit() {
    rlimit limit{};
    // Lifting the soft limit up to the hard one needs no privilege. A failure here or below is not
    // fatal: the server just runs with the descriptors it has.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) spdlog::warn("kwservices: could not raise the descriptor limit");
}

// --store, else $KWSERVICES_STORE (so that a database password stays out of the process list),
// else a SQLite file in the working folder.
std::string storeLocation(const std::string& given) {
    if (!given.empty()) return given;
    const char* fromEnvironment = std::getenv("KWSERVICES_STORE");
    // A variable that is set but empty counts as not set.
    return fromEnvironment && *fromEnvironment ? fromEnvironment : "sqlite:kwservices.sqlite";
}

// Builds the server, runs it and returns the exit code: 1 for a bad address or a failed listen, 2
// for a store that does not open, 0 after a normal stop. The locals are destroyed in reverse
// order, so the signal set goes before the server whose io() it uses, and the server before the
// api and the store beneath it.
int serve(Settings settings) {
    boost::system::error_code bad;
    // Takes a literal IPv4 or IPv6 address and resolves no names, so "localhost" is refused.
    const auto address = boost::asio::ip::make_address(settings.bind, bad);
    if (bad) {
        spdlog::error("kwservices: {} is not an address to bind", settings.bind);
        return 1;
    }
    std::unique_ptr<kwservices::Store> store;
    try {
        store = kwservices::openStore(storeLocation(settings.store));
    } catch (const std::exception& failure) {
        spdlog::error("kwservices: cannot open the store: {}", failure.what());
        return 2;
    }
    kwservices::Api api(*store, settings.api);
    // The optional lets the construction sit inside the try block while the server itself lives on
    // to the end of the function.
    std::optional<kwservices::HttpServer> server;
    try {
        // Only system errors are reported as a failed listen; any other exception passes on to
        // main.
        server.emplace(api, boost::asio::ip::tcp::endpoint(address, settings.port), settings.http);
    } catch (const boost::system::system_error& failure) {
        spdlog::error("kwservices: cannot listen on {}:{}: {}", settings.bind, settings.port, failure.code().message());
        return 1;
    }
    // Registered before run(), so a signal that arrives during startup is held by the signal set
    // and handled once the loop runs.
    boost::asio::signal_set signals(server->io(), SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int) {
        // The wait also completes with an error when it is cancelled, for instance as the signal
        // set is destroyed; the server must not be stopped on that account.
        if (error) return;
        spdlog::info("kwservices: stopping");
        server->stop();
    });
    // Read back from the server, because with --port 0 the system picks the port and settings.port
    // would still say 0.
    const auto bound = server->localEndpoint();
    spdlog::info("kwservices: listening on {}:{}", bound.address().to_string(), bound.port());
    server->run();
    return 0;
}

// The options write straight into `settings` when the line is parsed, so it must outlive the
// parse. The checks run during parsing, so a value out of range ends the program before anything
// is opened.
void addOptions(CLI::App& app, Settings& settings) {
    app.add_option("--port", settings.port, "TCP port to listen on")->required();
    app.add_option("--bind", settings.bind, "address to listen on")->capture_default_str();
    app.add_option("--store", settings.store,
                   "sqlite:PATH or postgres:CONNINFO (else $KWSERVICES_STORE, else sqlite:kwservices.sqlite)");
    app.add_option("--leaderboard", settings.api.leaderboards, "a leaderboard id that exists (repeatable)")
        ->capture_default_str()
        ->check([](const std::string& id) {
            // CLI11 takes an empty string as accepted and anything else as the error text. The
            // test is the one the routes apply, so a configured board can be reached by its id.
            return kwservices::isLeaderboardId(id) ? std::string() : "a leaderboard id is [A-Za-z0-9_.-]{1,64}";
        });
    app.add_option("--threads", settings.http.ioThreads, "I/O threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    // default_str sets only the text shown in the help; without the option, settings.http.workers
    // keeps its own initial value.
    app.add_option("--workers", settings.http.workers, "threads for the store and password hashing")
        ->default_str(std::to_string(kwservices::HttpServer::defaultWorkers()))
        ->check(CLI::Range(1, 256));
    app.add_option("--max-connections", settings.http.maxConnections, "open connections before new ones get 503")
        ->capture_default_str()
        ->check(CLI::Range(1, 1000000));
    app.add_option("--sign-in-limit", settings.api.signInAttemptsPerMinute,
                   "sign-in attempts per minute per name and per address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    app.add_option("--account-limit", settings.api.accountsPerMinutePerPeer,
                   "accounts created per minute per address (0: no limit)")
        ->capture_default_str()
        ->check(CLI::Range(0, 1000000));
    app.add_option("--hash-cost", settings.api.hashCost, "Argon2id cost: min (tests only), interactive, moderate")
        ->capture_default_str()
        ->check(CLI::IsMember({"min", "interactive", "moderate"}));
    app.add_option("--log-level", settings.logLevel, "debug logs one line per request")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
}

int run(int argc, char** argv) {
    // Set before anything can log, so that messages go to stderr from the start.
    spdlog::set_default_logger(spdlog::stderr_logger_mt("kwservices"));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    CLI::App app{"kwservices: accounts, cloud saves and leaderboards over HTTP"};
    Settings settings;
    addOptions(app, settings);
    // The macro returns from run() itself when parsing ends the program, so --help and a bad
    // option get no further than this line.
    CLI11_PARSE(app, argc, argv);
    spdlog::set_level(spdlog::level::from_str(settings.logLevel));
    // Done before serve() opens the store and the sockets, so that they already fall under the
    // raised limit.
    raiseDescriptorLimit();
    return serve(std::move(settings));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        // Plain stderr works even when setting up the logger is what failed.
        std::fprintf(stderr, "kwservices: stopped by an error: %s\n", failure.what());
        return 1;
    }
}
