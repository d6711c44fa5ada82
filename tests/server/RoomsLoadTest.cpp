// kwrooms-load: its latency percentiles, the send time its calls carry through the codec, the
// bounds it refuses to pass, and a small run against a real node.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "LatencyHistogram.h"
#include "LoadFrames.h"
#include "LoadOptions.h"
#include "support/CommandRun.h"
#include "support/FreePort.h"
#include "support/KwroomsProcess.h"

namespace {

using kwload::LatencyHistogram;
using kwload::LoadOptions;

// Tests the load generator on two levels. The histogram, frame and option helpers are called in
// this process, while the run tests start the built program through load() and judge it by its
// printed report and exit code. Two of those runs start a node of their own first. The report is
// matched as literal text, so a change to its wording has to be made here as well.
test::CommandRun load(const std::string& arguments) { return test::runCommand("'" KWROOMS_LOAD_PATH "' " + arguments); }

// Within the histogram's precision (1%) of the exact value.
void expectNear(std::uint64_t measured, std::uint64_t exact) {
    // The extra 1 keeps the margin usable for small values: 6 is allowed around 500, and 10.9
    // around 990.
    EXPECT_NEAR(static_cast<double>(measured), static_cast<double>(exact), static_cast<double>(exact) / 100 + 1);
}

TEST(RoomsLoadHistogram, PercentilesOfUniformSamplesAtEveryScale) {
    for (const std::uint64_t scale : {1ull, 100ull, 10'000ull, 10'000'000ull}) {
        LatencyHistogram first, second;
        for (std::uint64_t i = 1; i <= 500; ++i) first.record(i * scale);
        for (std::uint64_t i = 501; i <= 1000; ++i) second.record(i * scale);
        // Each histogram holds half the range, so the figures below come out right only if merge()
        // combines both the counts and the maxima. The first alone would end at 500 * scale.
        first.merge(second);
        EXPECT_EQ(first.count(), 1000u);
        expectNear(first.percentile(0.50), 500 * scale);
        expectNear(first.percentile(0.99), 990 * scale);
        // Compared exactly, unlike the two percentiles above: the top percentile has to be the
        // recorded maximum itself, not the edge of a bucket near it.
        EXPECT_EQ(first.percentile(1.0), 1000 * scale);
        EXPECT_EQ(first.max(), 1000 * scale);
    }
}

TEST(RoomsLoadHistogram, EmptyAndOutlier) {
    LatencyHistogram histogram;
    // With nothing recorded a percentile is 0.
    EXPECT_EQ(histogram.percentile(0.99), 0u);
    for (int i = 0; i < 99; ++i) histogram.record(40);
    histogram.record(5'000'000);
    EXPECT_EQ(histogram.percentile(0.99), 40u);  // one slow call in a hundred is the max, not the p99
    EXPECT_EQ(histogram.max(), 5'000'000u);
    histogram.record(UINT64_MAX);  // no bucket overflows
    EXPECT_EQ(histogram.max(), UINT64_MAX);
}

TEST(RoomsLoadFrames, SendTimeSurvivesTheCodec) {
    // 0x7fffffff and 0x80000000 sit on either side of the 32-bit sign bit. A time carried in
    // 32-bit parts would come back wrong from the second one if its low part were sign-extended.
    for (const std::int64_t micros : {std::int64_t{0}, std::int64_t{0x7fffffff}, std::int64_t{0x80000000},
                                      std::int64_t{1'700'000'000'000'000}, std::int64_t{1} << 60}) {
        const auto bytes = engine::RoomFrameCodec::encode(kwload::attackFrame(micros, 7));
        ASSERT_TRUE(bytes) << micros;
        std::string error;
        const auto decoded = engine::RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(kwload::sentMicrosOf(*decoded), micros);
    }
    // A frame without a send time has to give an empty result, since 0 is a valid time in the loop
    // above.
    EXPECT_FALSE(kwload::sentMicrosOf(kwload::acceptFrame()));
    // The fixed seed repeats the same random sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(1);
    const engine::RoomFrame room = kwload::createRoomFrame(random);
    EXPECT_TRUE(engine::RoomFrameCodec::encode(room));
    EXPECT_EQ(room.text.size(), 8u + 32u);
}

TEST(RoomsLoadOptions, OnlyLoopbackAndBoundedRunsPass) {
    for (const char* host : {"127.0.0.1", "127.0.0.9", "127.255.255.254"}) EXPECT_TRUE(kwload::isLoopbackAddress(host));
    // Only a full dotted IPv4 address passes. Names, short forms, IPv6 and a trailing space are
    // refused even where they would lead to loopback.
    for (const char* host : {"10.0.0.1", "128.0.0.1", "0.0.0.0", "localhost", "127.1", "::1", "127.0.0.1 ", ""})
        EXPECT_FALSE(kwload::isLoopbackAddress(host)) << host;

    // Applies one change to options that are otherwise acceptable and returns the complaint, which
    // tests false when there is none. The unchanged case comes first, so each later refusal is due
    // to its one change.
    const auto with = [](auto change) {
        LoadOptions options;
        options.port = 4000;
        change(options);
        return kwload::problemWith(options);
    };
    EXPECT_FALSE(with([](LoadOptions&) {}));
    EXPECT_TRUE(with([](LoadOptions& o) { o.host = "192.168.1.1"; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.port = 0; }));
    // Adding 2 keeps the parity of the limit, so an even limit is exceeded without also tripping
    // over the odd count tried next.
    EXPECT_TRUE(with([](LoadOptions& o) { o.clients = LoadOptions::kMaxClients + 2; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.clients = 41; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.seconds = LoadOptions::kMaxSeconds + 1; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.rampSeconds = 0; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.rate = 0; }));
    EXPECT_TRUE(with([](LoadOptions& o) { o.sources = LoadOptions::kMaxSources + 1; }));
}

TEST(RoomsLoadRun, FortyClientsPairAndExchangeCalls) {
    test::KwroomsProcess node;
    ASSERT_TRUE(node.ready()) << node.log();
    const test::CommandRun run = load("--clients 40 --seconds 2 --rate 5 --port " + std::to_string(node.port()) +
                                      " --server-pid " + std::to_string(node.process().pid()));
    EXPECT_EQ(run.exitCode, 0) << run.output << node.log();
    EXPECT_NE(run.output.find("connected clients: 40 of 40"), std::string::npos) << run.output;
    // Two clients share a room, so 40 paired clients make 20 accepted rooms.
    EXPECT_NE(run.output.find("paired clients: 40 (rooms accepted 20,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("missing 0\n"), std::string::npos) << run.output;
    // Guards against an idle run: with no calls relayed, "missing 0" would hold as well.
    EXPECT_EQ(run.output.find("relayed and received 0 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("KiB per connection"), std::string::npos) << run.output;
}

TEST(RoomsLoadRun, ClientsTheNodeClosesAreCountedWithItsReason) {
    test::KwroomsProcess node;
    ASSERT_TRUE(node.ready()) << node.log();
    // Past the node's rate limit, clients are closed with error{reason} while they call; how many
    // before their partners stop with them depends on how fast the generator runs.
    const test::CommandRun run = load("--clients 4 --seconds 3 --rate 400 --port " + std::to_string(node.port()));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    std::smatch closed, reasons;
    ASSERT_TRUE(std::regex_search(run.output, closed, std::regex(R"(closed early ([1-4])\))"))) << run.output;
    ASSERT_TRUE(
        std::regex_search(run.output, reasons, std::regex(R"(([1-4]) x error from the server: too many frames)")))
        << run.output;
    // Both numbers vary with timing but have to agree: if three clients were closed early and only
    // two were told why, this fails.
    EXPECT_EQ(closed[1], reasons[1]) << run.output;
}

TEST(RoomsLoadRun, RefusedAndForbiddenTargetsAreReported) {
    // The port was free a moment ago and nothing listens on it, so each of the four connects is
    // refused.
    const test::CommandRun refused = load("--clients 4 --seconds 1 --port " + std::to_string(test::freeTcpPort()));
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("refused 4"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("4 x connect: Connection refused"), std::string::npos) << refused.output;

    const test::CommandRun remote = load("--host 192.0.2.1 --port 4000");
    // Exit code 2 marks a target turned down by the option check, while 1 marks a run that took
    // place and went badly.
    EXPECT_EQ(remote.exitCode, 2) << remote.output;
    EXPECT_NE(remote.output.find("not a loopback address"), std::string::npos) << remote.output;
}

}  // namespace
