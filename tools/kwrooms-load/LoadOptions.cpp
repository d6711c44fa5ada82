/*
 * Checks the options of a load run one rule at a time and returns the text for the first one
 * broken, or nullopt when all hold. The host rule comes first and keeps the load on the local
 * machine.
 */
#include "LoadOptions.h"

#include <boost/asio/ip/address_v4.hpp>

namespace kwload {

bool isLoopbackAddress(const std::string& host) {
    boost::system::error_code error;
    // Only a numeric IPv4 address parses, so a name such as localhost or the IPv6 address ::1 is
    // refused just as a remote host is.
    const boost::asio::ip::address_v4 address = boost::asio::ip::make_address_v4(host, error);
    return !error && address.is_loopback();
}

std::optional<std::string> problemWith(const LoadOptions& options) {
    if (!isLoopbackAddress(options.host))
        return "--host " + options.host + " is not a loopback address (127.0.0.0/8): only a local node is loaded";
    if (options.port == 0) return std::string("--port is needed");
    if (options.clients < 2 || options.clients > LoadOptions::kMaxClients)
        return "--clients must be 2 to " + std::to_string(LoadOptions::kMaxClients);
    if (options.clients % 2 != 0) return std::string("--clients must be even: the clients play in pairs");
    if (options.seconds < 1 || options.seconds > LoadOptions::kMaxSeconds)
        return "--seconds must be 1 to " + std::to_string(LoadOptions::kMaxSeconds);
    if (options.rampSeconds < 1 || options.rampSeconds > LoadOptions::kMaxSeconds)
        return "--ramp-seconds must be 1 to " + std::to_string(LoadOptions::kMaxSeconds);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(options.rate > 0 && options.rate <= 1000)) return std::string("--rate must be above 0 and at most 1000");
    if (options.threads < 1 || options.threads > 64) return std::string("--threads must be 1 to 64");
    if (options.sources < 1 || options.sources > LoadOptions::kMaxSources)
        return "--sources must be 1 to " + std::to_string(LoadOptions::kMaxSources);
    if (options.serverPid < 0) return std::string("--server-pid must be a process id");
    return std::nullopt;
}

}  // namespace kwload
