#pragma once
// Our servers (a kwrooms node, kwservices) started by a test on a free loopback port, each log in a
// temporary folder, killed by PID and the folder removed when the test ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/TempFolder.h"

namespace test {

// True when something accepts TCP connections on 127.0.0.1:port.
inline bool acceptsConnections(std::uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(s);
    return connected;
}

// One of our servers started on a free loopback port with "--port P" before `args`, where
// "{folder}" stands for its temporary folder; it is ready (listening) or failed when the
// constructor returns.
class ServerProcess {
public:
    ServerProcess(const char* program, const std::string& folderName, std::vector<std::string> args,
                  std::vector<std::string> environment)
        : folder_(folderName), port_(freeTcpPort()) {
        for (std::string& arg : args)
            if (const auto at = arg.find("{folder}"); at != std::string::npos)
                arg.replace(at, std::string_view("{folder}").size(), folder_.path().string());
        args.insert(args.begin(), {"--port", std::to_string(port_)});
        program_ = program;
        args_ = std::move(args);
        environment_ = std::move(environment);
        start();
    }
    ~ServerProcess() { process_.reset(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool ready() const { return ready_; }
    std::uint16_t port() const { return port_; }
    std::string log() const { return process_->output(); }
    ChildProcess& process() { return *process_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Kills the server if it still runs and starts it again on the same port, with the same
    // arguments and folder (so with the same store); ready() tells whether it listens again.
    void restart() {
        process_.reset();
        ++starts_;
        start();
    }

private:
    void start() {
        // Each start logs to a file of its own, so that a restart keeps the earlier log.
        const std::string logName = std::filesystem::path(program_).filename().string() +
                                    (starts_ == 0 ? "" : "." + std::to_string(starts_)) + ".log";
        process_ = std::make_unique<ChildProcess>(program_, args_, (folder_.path() / logName).string(), environment_);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!acceptsConnections(port_) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready_ = acceptsConnections(port_);
    }

    TempFolder folder_;
    std::uint16_t port_;
    std::string program_;
    std::vector<std::string> args_;
    std::vector<std::string> environment_;
    int starts_ = 0;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

class KwroomsProcess : public ServerProcess {
public:
    explicit KwroomsProcess(std::vector<std::string> args = {}, std::vector<std::string> environment = {})
        : ServerProcess(KWROOMS_PATH, "kw-rooms", std::move(args), std::move(environment)) {}
};

}  // namespace test
