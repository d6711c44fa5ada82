#pragma once
// A redis-server of a test's own on a free loopback port, with no persistence and its working
// folder in a temporary folder; killed by its PID. It can be killed and started again on the
// same port, empty, to play Redis failing and returning.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/KwroomsProcess.h"
#include "support/TempFolder.h"

namespace test {

// The redis-server found on PATH; empty when there is none.
inline std::string redisServerPath() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / "redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

class RedisProcess {
public:
    RedisProcess() : folder_("kw-redis"), port_(freeTcpPort()) { start(); }
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    bool ready() const { return ready_; }
    std::uint16_t port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string log() const { return process_ ? process_->output() : std::string(); }

    // Stops it at once (SIGKILL) and waits until it is gone.
    void kill() {
        process_.reset();
        ready_ = false;
    }
    // A new, empty server on the same port.
    void restart() {
        kill();
        start();
    }

private:
    void start() {
        const std::string program = redisServerPath();
        if (program.empty()) return;
        process_ = std::make_unique<ChildProcess>(
            program,
            std::vector<std::string>{"--port", std::to_string(port_), "--bind", "127.0.0.1", "--save", "",
                                     "--appendonly", "no", "--dir", folder_.path().string()},
            (folder_.path() / "redis.log").string());
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!acceptsConnections(port_) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ready_ = acceptsConnections(port_);
    }

    TempFolder folder_;
    std::uint16_t port_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

}  // namespace test
