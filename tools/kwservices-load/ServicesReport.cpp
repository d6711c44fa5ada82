/*
 * Adds up the figures of a run, judges them and prints them. The helpers in the unnamed namespace
 * each turn a number, a histogram or a map into text, and printReport joins those texts into lines
 * on the given stream. Totals are worked out from the status map and the histograms at each call
 * instead of being stored, so they cannot drift from them. The pass conditions in clean use the
 * same totals.
 */
#include "ServicesReport.h"

#include <cstdio>

namespace svload {

namespace {

// The pattern must take exactly one double. Text beyond 47 characters is cut off by snprintf,
// which still ends it with a null.
std::string format(const char* pattern, double value) {
    char text[48];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Dividing by 1000.0 keeps the fraction: 1234 microseconds print as "1.234 ms".
std::string millis(std::uint64_t micros) { return format("%.3f ms", static_cast<double>(micros) / 1000.0); }
std::string percent(double share) { return format("%.1f%%", share * 100); }
std::string perSecond(std::uint64_t count, double seconds) {
    // A run that measured nothing has 0 seconds, and this prints "0/s" instead of dividing by
    // zero.
    return format("%.0f/s", seconds > 0 ? static_cast<double>(count) / seconds : 0);
}

std::string latencies(const kwload::LatencyHistogram& histogram) {
    return "p50 " + millis(histogram.percentile(0.50)) + ", p99 " + millis(histogram.percentile(0.99)) + ", max " +
           millis(histogram.max());
}

std::string statusList(const std::map<int, std::uint64_t>& statuses) {
    if (statuses.empty()) return "none";
    std::string text;
    // The map is ordered, so statuses come out ascending, for example "200 x 950, 503 x 2".
    for (const auto& [status, count] : statuses)
        text += (text.empty() ? "" : ", ") + std::to_string(status) + " x " + std::to_string(count);
    return text;
}

std::string pace(const ServicesLoadOptions& options) {
    if (options.rate <= 0) return "each connection as fast as it is answered";
    return format("%.0f requests/s in all", options.rate);
}

void printKind(const char* name, const kwload::LatencyHistogram& histogram, double seconds, std::ostream& out) {
    // A kind the workload did not send gets no line, so a saves run shows no leaderboard figures.
    if (histogram.count() == 0) return;
    out << name << ": " << histogram.count() << " (" << perSecond(histogram.count(), seconds) << "), "
        << latencies(histogram) << "\n";
}

}  // namespace

std::uint64_t ServicesReport::answered() const {
    std::uint64_t count = 0;
    for (const auto& [status, n] : statuses) count += n;
    return count;
}

std::uint64_t ServicesReport::answeredWith2xx() const {
    std::uint64_t count = 0;
    // Integer division keeps the hundreds: 204 gives 2 and is counted, 304 gives 3 and is not.
    for (const auto& [status, n] : statuses)
        if (status / 100 == 2) count += n;
    return count;
}

kwload::LatencyHistogram ServicesReport::allLatencies() const {
    kwload::LatencyHistogram all;
    // The histograms are merged and the percentiles taken afterwards, because percentiles of
    // separate kinds cannot be averaged into one for the whole run.
    for (const kwload::LatencyHistogram& kind : latencies) all.merge(kind);
    return all;
}

bool ServicesReport::clean(const ServicesLoadOptions& options) const {
    // Comparing ready with the connections asked for catches both those that failed and those
    // still unsettled when the set-up time ran out. The test for more than 0 answers is needed
    // because a run without any would satisfy the 2xx comparison as 0 == 0.
    return ready == options.connections && closedEarly == 0 && answered() > 0 && answeredWith2xx() == answered() &&
           failures.empty();
}

void printReport(const ServicesLoadOptions& options, const ServicesReport& report, std::ostream& out) {
    out << "kwservices-load: " << nameOf(options.workload) << ", " << options.connections << " connections to "
        << options.host << ":" << options.port << " from " << options.sources << " source address"
        << (options.sources == 1 ? "" : "es") << " on " << options.threads << " threads, " << pace(options) << ", for "
        << options.seconds << " s\n";
    out << "set-up: " << report.ready << " of " << options.connections << " connections ready (failed "
        << report.setupFailed << "), " << report.accounts << " accounts and " << report.scores << " scores in "
        << format("%.2f s", report.setupSeconds) << "; statuses " << statusList(report.setupStatuses) << "\n";
    out << "  (accounts hash their password: a load run's server runs with --hash-cost min, kept out of the figures)\n";
    const std::uint64_t answered = report.answered();
    out << "requests: " << answered << " answered in " << format("%.2f s", report.measuredSeconds) << " ("
        << perSecond(answered, report.measuredSeconds) << "), " << report.answeredWith2xx() << " 2xx, "
        << answered - report.answeredWith2xx() << " other; connections closed early " << report.closedEarly
        << ", reconnected " << report.reconnects << "\n";
    out << "statuses: " << statusList(report.statuses) << "\n";
    const kwload::LatencyHistogram all = report.allLatencies();
    out << "latency: " << latencies(all) << " (" << all.count() << " samples"
        << (options.rate > 0 ? ", from each request's scheduled time" : "") << ")\n";
    printKind("saves", report.latencies[static_cast<std::size_t>(RequestKind::Save)], report.measuredSeconds, out);
    printKind("leaderboard reads", report.latencies[static_cast<std::size_t>(RequestKind::LeaderboardRead)],
              report.measuredSeconds, out);
    if (report.keptStored > 0) out << "commits that kept the stored copy: " << report.keptStored << "\n";
    // Tests whether a share was measured, not its value: a server that used no CPU still prints
    // "0.0%".
    if (report.serverCpuShare)
        out << "server cpu: " << percent(*report.serverCpuShare) << " of a core\n";
    else
        out << "server cpu: not measured (give --server-pid)\n";
    // The share is of one core, so with several busy threads it can pass 100%.
    out << "load generator cpu: " << percent(report.ownCpuShare) << " of a core, on " << options.threads
        << " threads\n";
    if (report.failures.empty()) return;
    out << "failures:\n";
    for (const auto& [what, count] : report.failures) out << "  " << count << " x " << what << "\n";
}

}  // namespace svload
