#pragma once
// A kwrooms node started by a test on a free loopback port, its log in a temporary folder, killed
// by its PID and its folder removed when the test ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

class KwroomsProcess {
public:
    // `args` come after "--port P"; the node is ready (listening) or failed when this returns.
    explicit KwroomsProcess(std::vector<std::string> args = {}, std::vector<std::string> environment = {})
        : folder_("kw-rooms"), port_(freeTcpPort()) {
        args.insert(args.begin(), {"--port", std::to_string(port_)});
        process_ = std::make_unique<ChildProcess>(KWROOMS_PATH, args, (folder_.path() / "kwrooms.log").string(),
                                                  environment);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!acceptsConnections(port_) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready_ = acceptsConnections(port_);
    }
    ~KwroomsProcess() { process_.reset(); }
    KwroomsProcess(const KwroomsProcess&) = delete;
    KwroomsProcess& operator=(const KwroomsProcess&) = delete;

    bool ready() const { return ready_; }
    std::uint16_t port() const { return port_; }
    std::string log() const { return process_->output(); }
    ChildProcess& process() { return *process_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    std::uint16_t port_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

}  // namespace test
