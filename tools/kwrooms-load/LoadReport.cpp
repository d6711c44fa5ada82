/*
 * Turns the figures of a finished run into a printed text and, separately, into a verdict.
 * printReport writes to the stream it is given, line by line, through small formatters that each
 * fix a unit and a number of decimals. The lines for undecodable frames and failures appear only
 * when there are some. Neither path changes the report.
 */
#include "LoadReport.h"

#include <cstdio>

namespace kwload {

namespace {

// A duration of 0 gives 0 instead of a division by zero. callSeconds stays 0 when no client was
// paired, as the calls are then not run.
double perSecond(std::uint64_t count, double seconds) { return seconds > 0 ? static_cast<double>(count) / seconds : 0; }

std::string millis(std::uint64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", static_cast<double>(micros) / 1000.0);
    return text;
}

std::string mebibytes(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kib) / 1024.0);
    return text;
}

// The server's growth since before the first connection, shared over the connections.
std::string perConnection(long kib, long beforeKiB, int connections) {
    char text[48];
    // The difference is signed, so a server that shrank shows a negative figure. With 20480 KiB
    // before, 30720 KiB now and 1000 connections, 10240 / 1000 prints as 10.24.
    const double each = connections > 0 ? static_cast<double>(kib - beforeKiB) / connections : 0;
    std::snprintf(text, sizeof text, "%.2f KiB per connection", each);
    return text;
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", value);
    return text;
}

// The share is of one core, so a process busy on several goes past 100: 1.5 prints as 150.0%.
std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", share * 100);
    return text;
}

std::string rate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f/s", value);
    return text;
}

void printServer(const std::optional<ServerFigures>& server, int connections, std::ostream& out) {
    if (!server) {
        out << "server: not measured (give --server-pid)\n";
        return;
    }
    out << "server cpu: idle " << percent(server->idleCpuShare) << " of a core, under load "
        << percent(server->loadCpuShare) << " of a core\n";
    // Both growths are taken from the same sample before connecting, so the figure under load
    // includes the idle one and the two must not be added up.
    out << "server memory: " << mebibytes(server->before.residentKiB) << " before connecting; idle "
        << mebibytes(server->idle.residentKiB) << ", "
        << perConnection(server->idle.residentKiB, server->before.residentKiB, connections) << "; under load "
        << mebibytes(server->loaded.residentKiB) << ", "
        << perConnection(server->loaded.residentKiB, server->before.residentKiB, connections) << "\n";
}

}  // namespace

// Without sent > 0, a run that made no call would pass on 0 == 0. The failures map is not
// consulted: an entry there, such as a server process that cannot be read, does not change the
// verdict by itself.
bool LoadReport::clean(const LoadOptions& options) const {
    return connected == options.clients && paired == options.clients && closedEarly == 0 && undecodable == 0 &&
           sent > 0 && received == sent;
}

void printReport(const LoadOptions& options, const LoadReport& report, std::ostream& out) {
    out << "kwrooms-load: " << options.clients << " clients to " << options.host << ":" << options.port << " from "
        << options.sources << " source addresses on " << options.threads << " threads, " << options.rate
        << " calls/s each for " << options.seconds << " s\n";
    out << "connected clients: " << report.connected << " of " << options.clients << " (refused " << report.refused
        << ", other failures " << report.connectFailed << ", closed early " << report.closedEarly << ")\n";
    out << "paired clients: " << report.paired << " (rooms accepted " << report.acceptedRooms << ", joinRandom failed "
        << report.joinRandomFailed << ", partner left " << report.partnerLeft << ") in " << seconds(report.rampSeconds)
        << "\n";
    // The counts are unsigned, so the comparison comes before the subtraction: 100 sent and 103
    // received print 0 missing, not a huge wrapped number.
    out << "messages: sent " << report.sent << " (" << rate(perSecond(report.sent, report.callSeconds))
        << "), relayed and received " << report.received << " (" << rate(perSecond(report.received, report.callSeconds))
        << "), missing " << (report.sent > report.received ? report.sent - report.received : 0) << "\n";
    out << "relay latency: p50 " << millis(report.latencies.percentile(0.50)) << ", p99 "
        << millis(report.latencies.percentile(0.99)) << ", max " << millis(report.latencies.max()) << " ("
        << report.latencies.count() << " samples)\n";
    out << "load generator cpu: " << percent(report.ownCpuShare) << " of a core under load, on " << options.threads
        << " threads\n";
    printServer(report.server, report.connected, out);
    if (report.undecodable > 0) out << "undecodable frames from the server: " << report.undecodable << "\n";
    if (report.failures.empty()) return;
    out << "failures:\n";
    for (const auto& [what, count] : report.failures) out << "  " << count << " x " << what << "\n";
}

}  // namespace kwload
