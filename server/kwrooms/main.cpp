// kwrooms: the online room service. One node, one I/O thread; alone with its rooms in memory, or
// one of several sharing a Redis directory.
#include <sys/resource.h>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/system/system_error.hpp>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "kwrooms/DirectoryFactory.h"
#include "kwrooms/Listener.h"
#include "kwrooms/RoomHub.h"

namespace {

// The command line as run() fills it in; an option left out keeps the default given here.
struct Settings {
    // 0 asks the system for a free port, which serve() then reads back from the listener.
    std::uint16_t port = 0;
    std::string bind = "127.0.0.1";
    std::string node;
    std::string redis;
    std::string ticketKeyFile;
};

// Each idle client holds a descriptor: take every one the system allows.
void raiseDescriptorLimit() {
    rlimit limit{};
    // The soft limit can go up to the hard one without privileges; when they are equal there is
    // nothing to gain.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) spdlog::warn("kwrooms: could not raise the descriptor limit");
}

// The key from its file (without a final line break), else from KWROOMS_TICKET_KEY; nullopt when
// the file does not read. Never logged.
std::optional<std::string> ticketKey(const std::string& file) {
    // A file named on the command line wins, and the environment is then not looked at.
    if (file.empty()) {
        const char* fromEnvironment = std::getenv("KWROOMS_TICKET_KEY");
        return fromEnvironment ? std::string(fromEnvironment) : std::string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return key;
}

// Builds the node from the bottom up and runs it until a signal; 1 means that it could not start.
// The locals are destroyed in reverse order, so the hub goes before the directory and the listener
// it refers to, and the io_context goes last.
int serve(const Settings& settings) {
    const auto key = ticketKey(settings.ticketKeyFile);
    if (!key) {
        spdlog::error("kwrooms: cannot read the ticket key file {}", settings.ticketKeyFile);
        return 1;
    }
    boost::system::error_code bad;
    const auto address = boost::asio::ip::make_address(settings.bind, bad);
    if (bad) {
        spdlog::error("kwrooms: {} is not an address to bind", settings.bind);
        return 1;
    }
    // The hint of 1 matches the single thread that calls run().
    boost::asio::io_context io(1);
    // Optional, so that it can be built inside the try, where a failed bind throws, and still live
    // until the end of serve().
    std::optional<kwrooms::Listener> listener;
    try {
        listener.emplace(io, boost::asio::ip::tcp::endpoint(address, settings.port));
    } catch (const boost::system::system_error& failure) {
        spdlog::error("kwrooms: cannot listen on {}:{}: {}", settings.bind, settings.port, failure.code().message());
        return 1;
    }
    const auto bound = listener->localEndpoint();
    const std::string node = settings.node.empty() ? "127.0.0.1:" + std::to_string(bound.port()) : settings.node;
    auto directory = kwrooms::makeDirectory({node, settings.redis, *key}, io);
    if (!directory) return 1;
    kwrooms::RoomHub hub(*directory, *listener);
    // The hub needs the listener as its sink and the listener needs the hub, so this link is made
    // second, and before start() lets connections in.
    listener->setHub(hub);
    listener->start();
    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    // The captured references stay valid, because the handler can run only inside io.run() below.
    signals.async_wait([&](const boost::system::error_code&, int) {
        spdlog::info("kwrooms: stopping");
        listener->stop();
        io.stop();
    });
    spdlog::info("kwrooms: listening on {}:{}", bound.address().to_string(), bound.port());
    // Blocks here; the pending signal wait keeps it from returning for lack of work.
    io.run();
    return 0;
}

int run(int argc, char** argv) {
    // The `_st` logger takes no lock, so lines must be logged from one thread. Work on other
    // threads has to post its lines to the I/O thread.
    spdlog::set_default_logger(spdlog::stderr_logger_st("kwrooms"));
    spdlog::set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    CLI::App app{"kwrooms: the online room service"};
    Settings settings;
    app.add_option("--port", settings.port, "TCP port to listen on")->required();
    app.add_option("--bind", settings.bind, "address to listen on")->capture_default_str();
    app.add_option("--node", settings.node, "this node as clients reach it, HOST:PORT (default 127.0.0.1:PORT)");
    app.add_option("--redis", settings.redis, "HOST:PORT of the Redis that nodes share (default: alone, in memory)");
    app.add_option("--ticket-key-file", settings.ticketKeyFile,
                   "file holding the key tickets are signed with (else $KWROOMS_TICKET_KEY)");
    // This macro returns from run() itself, with the exit code, on a bad option or on --help.
    CLI11_PARSE(app, argc, argv);
    // Comes before serve() opens the first socket, so the raised limit covers all of them.
    raiseDescriptorLimit();
    return serve(settings);
}

}  // namespace

// Exceptions thrown by handlers come out of io.run() and end up here, so the process ends with a
// message and code 1 instead of std::terminate.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kwrooms: stopped by an error: %s\n", failure.what());
        return 1;
    }
}
