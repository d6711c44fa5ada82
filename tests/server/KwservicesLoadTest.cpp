// kwservices-load: the records it commits, the answers it reads, the bounds it refuses to pass,
// and small runs against a real kwservices.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "ServicesLoadOptions.h"
#include "ServicesRequests.h"
#include "services/CloudRecord.h"
#include "support/CommandRun.h"
#include "support/FreePort.h"
#include "support/KwservicesProcess.h"

namespace {

using svload::ServicesLoadOptions;

// Runs the real program and returns its exit code and output. The quotes keep a path with spaces
// in one piece, while `arguments` is left unquoted so that it splits into words.
test::CommandRun load(const std::string& arguments) {
    return test::runCommand("'" KWSERVICES_LOAD_PATH "' " + arguments);
}

// A server whose accounts cost little to create, as every load run's.
test::KwservicesProcess loadServer() { return test::KwservicesProcess({"--hash-cost", "min"}); }

TEST(KwservicesLoadRecords, EveryCommitIsARecordOfTheFormAndDiffers) {
    std::set<std::string> seen;
    // Four players by four commits give 16 records, taken from both small and large numbers so
    // that wide values are tried for their form as well.
    for (const std::uint32_t player : {0u, 1u, 4999u, 99999u}) {
        for (const std::uint32_t commit : {1u, 2u, 1000u, 4'000'000u}) {
            const std::string record = svload::loadRecord(player, commit);
            EXPECT_EQ(cloud_record::formError(record), std::nullopt) << record;
            const auto fields = cloud_record::split(record);
            std::int32_t played = 0;
            // Fields 1 to 6 must add up to the match count that matchesOf reads. The form was
            // checked just above, which is what lets the result of parseInt be used without a test
            // of its own.
            for (std::size_t i = 1; i <= 6; ++i) played += *cloud_record::parseInt(fields[i]);
            EXPECT_EQ(cloud_record::matchesOf(record), played) << record;
            // insert gives false when the record is already in the set, so a repeat between any
            // two pairs of player and commit fails.
            EXPECT_TRUE(seen.insert(record).second) << record;
        }
    }
    // A prefix of six letters and a number of six digits must still fit in 24 characters, as the
    // server refuses an account name of 25.
    EXPECT_LE(svload::accountName("abcdef", 104999).size(), 24u);
}

TEST(KwservicesLoadRequests, AnswersWithoutTheirFieldsReadAsNothing) {
    EXPECT_EQ(svload::tokenOf(R"({"token": "ab12", "account": {"id": 1, "name": "x"}})"), "ab12");
    const auto stored = svload::commitAnswerOf(R"({"save": {"name": "Q", "version": 7}, "kept": "stored"})");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 7);
    EXPECT_TRUE(stored->keptStored);
    // Anything but the string "stored" reads as not kept, whatever its type. The answer as a whole
    // stays valid, because its version is there.
    for (const char* kept : {R"("incoming")", "1", "null"})
        EXPECT_FALSE(
            svload::commitAnswerOf(std::string(R"({"save": {"version": 8}, "kept": )") + kept + "}")->keptStored)
            << kept;
    for (const char* body : {"", "not json", "[]", R"({"token": 5})", R"({"token": null})"})
        EXPECT_FALSE(svload::tokenOf(body)) << body;
    // Without a whole-number version there is no answer to build on: a save that is not an object,
    // an empty one, and "7" as a string all read as nothing.
    for (const char* body : {"", "{", "[]", R"({"save": 3})", R"({"save": {}})", R"({"save": {"version": "7"}})"})
        EXPECT_FALSE(svload::commitAnswerOf(body)) << body;
}

TEST(KwservicesLoadOptions, OnlyLoopbackAndBoundedRunsPass) {
    // Starts from the default options with a port set, applies one change and returns the problem
    // found, if any. So EXPECT_FALSE below means that the options pass, and a refusal comes from
    // the one thing changed.
    const auto with = [](auto change) {
        ServicesLoadOptions options;
        options.port = 5080;
        change(options);
        return svload::problemWith(options);
    };
    EXPECT_FALSE(with([](ServicesLoadOptions&) {}));
    EXPECT_FALSE(with([](ServicesLoadOptions& o) { o.host = "127.0.0.2"; }));
    // The limit is on the sum of the two times: 200 + 100 = 300 passes here, and 200 + 101 = 301
    // is refused below.
    EXPECT_FALSE(with([](ServicesLoadOptions& o) { o.seconds = 200, o.setupSeconds = 100; }));
    // Hosts must be numeric IPv4 loopback addresses. A name is refused even when it would lead to
    // loopback, and so are the IPv6 loopback and an empty host.
    for (const char* host : {"192.168.1.1", "localhost", "0.0.0.0", "::1", ""})
        EXPECT_TRUE(with([host](ServicesLoadOptions& o) { o.host = host; })) << host;
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.port = 0; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.connections = 0; }));
    // One past the constant, so the test follows if the limit is changed.
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.connections = ServicesLoadOptions::kMaxConnections + 1; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.seconds = 200, o.setupSeconds = 101; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.seconds = 0; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.rate = -1; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.players = ServicesLoadOptions::kMaxPlayers + 1; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.sources = 255; }));
    EXPECT_TRUE(with([](ServicesLoadOptions& o) { o.threads = 0; }));
}

// The figures a run prints: requests answered, their rate over the measured time, and
// percentiles that grow from p50 to the max.
void expectSaneFigures(const std::string& output) {
    // The matches point into `output` and are valid only as long as that string lives, so it must
    // not be a temporary inside this function.
    std::smatch requests, latency;
    // An ASSERT here ends this helper but not the test that called it. The pattern asks for "0
    // other", so a run with a single answer outside 2xx does not match.
    ASSERT_TRUE(std::regex_search(
        output, requests, std::regex(R"(requests: (\d+) answered in ([0-9.]+) s \((\d+)/s\), (\d+) 2xx, 0 other)")))
        << output;
    const double answered = std::stod(requests[1]);
    const double seconds = std::stod(requests[2]);
    EXPECT_GT(answered, 0) << output;
    // Compared as text: the count of 2xx answers must be the count of all answers.
    EXPECT_EQ(requests[1], requests[4]) << output;
    // The seconds are printed rounded to 10 ms, the rate from the exact time: allow that rounding.
    EXPECT_NEAR(std::stod(requests[3]), answered / seconds, answered / seconds * 0.01 + 1.0) << output;
    ASSERT_TRUE(std::regex_search(
        output, latency,
        std::regex(R"(latency: p50 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms \((\d+) samples)")))
        << output;
    EXPECT_LE(std::stod(latency[1]), std::stod(latency[2])) << output;
    EXPECT_LE(std::stod(latency[2]), std::stod(latency[3])) << output;
    // Every answered request gives one latency sample, so none is left out of the percentiles.
    EXPECT_EQ(latency[4], requests[1]) << output;
}

TEST(KwservicesLoadRun, TwentyConnectionsCommitTheirSaves) {
    test::KwservicesProcess server = loadServer();
    ASSERT_TRUE(server.ready()) << server.log();
    const test::CommandRun run =
        load("--workload saves --connections 20 --sources 4 --seconds 2 --port " + std::to_string(server.port()) +
             " --server-pid " + std::to_string(server.process().pid()));
    EXPECT_EQ(run.exitCode, 0) << run.output << server.log();
    // For the saves workload set-up makes one account per connection and posts no scores.
    EXPECT_NE(run.output.find("set-up: 20 of 20 connections ready (failed 0), 20 accounts and 0 scores"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("--hash-cost min"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("statuses: 200 x "), std::string::npos) << run.output;
    // Each connection has an account to itself, so no commit should meet a newer version than the
    // one it read. The line would appear if the server had kept its own copy.
    EXPECT_EQ(run.output.find("kept the stored copy"), std::string::npos) << run.output;
    // Measured because --server-pid was passed; the next check makes sure that the figure is not
    // reported as missing.
    EXPECT_NE(run.output.find("server cpu: "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("not measured"), std::string::npos) << run.output;
    expectSaneFigures(run.output);
}

TEST(KwservicesLoadRun, PacedMixedRunFillsTheBoardAndReadsIt) {
    test::KwservicesProcess server = loadServer();
    ASSERT_TRUE(server.ready()) << server.log();
    const test::CommandRun run = load(
        "--workload mixed --connections 10 --players 30 --sources 6 --rate 200 "
        "--seconds 2 --port " +
        std::to_string(server.port()));
    EXPECT_EQ(run.exitCode, 0) << run.output << server.log();
    // With more players than connections, set-up still makes an account and a score for all 30, so
    // the board holds more entries than there are connections.
    EXPECT_NE(run.output.find("10 of 10 connections ready (failed 0), 30 accounts and 30 scores"), std::string::npos)
        << run.output;
    // The leading line break ties the search to the start of a line, so the word inside another
    // line does not count.
    EXPECT_NE(run.output.find("\nsaves: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\nleaderboard reads: "), std::string::npos) << run.output;
    expectSaneFigures(run.output);
    // Paced at 200/s for 2 s: at most 400 requests and the last ones in flight, never the flood of
    // an unpaced run.
    std::smatch requests;
    ASSERT_TRUE(std::regex_search(run.output, requests, std::regex(R"(requests: (\d+) answered)")));
    // 200 requests a second for 2 seconds make 400, and each of the 10 connections may have one
    // more under way when the time ends.
    EXPECT_LE(std::stoi(requests[1]), 400 + 10) << run.output;
}

TEST(KwservicesLoadRun, RefusedAndForbiddenTargetsAreReported) {
    // A free port has no listener, so all four connections fail during set-up. The run ends with
    // code 1, while options refused before any connection is tried give 2, as below.
    const test::CommandRun refused = load("--connections 4 --seconds 1 --port " + std::to_string(test::freeTcpPort()));
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("0 of 4 connections ready (failed 4)"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("4 x connect: Connection refused"), std::string::npos) << refused.output;

    for (const char* host : {"192.0.2.1", "localhost"}) {
        const test::CommandRun remote = load(std::string("--host ") + host + " --port 5080");
        EXPECT_EQ(remote.exitCode, 2) << remote.output;
        EXPECT_NE(remote.output.find("not a loopback address"), std::string::npos) << remote.output;
    }
}

}  // namespace
