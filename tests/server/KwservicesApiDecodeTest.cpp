// kwservices' socket-free HTTP decoding and its per-key rate limits.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "kwservices/HttpDecode.h"
#include "kwservices/RateLimiter.h"

namespace {

using kwservices::ApiRequest;
using kwservices::ApiResponse;

// Gives the body's true length, so a case that needs a wrong one has to alter the finished text.
// Each header passed in must end in its own line break, since Content-Length follows directly.
std::string request(const std::string& headers, const std::string& body = {}) {
    return "PUT /v1/saves/slot?x=1 HTTP/1.1\r\nHost: a\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(KwservicesApiDecode, ARequestBecomesItsFields) {
    const auto decoded = kwservices::decodeRequest(
        request("Authorization: Bearer abc\r\nContent-Type: application/json\r\n", R"({"a":1})"), "127.0.0.1");
    ASSERT_TRUE(std::holds_alternative<ApiRequest>(decoded));
    const auto& r = std::get<ApiRequest>(decoded);
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.target, "/v1/saves/slot?x=1");
    EXPECT_EQ(r.authorization, "Bearer abc");
    EXPECT_EQ(r.contentType, "application/json");
    EXPECT_EQ(r.body, R"({"a":1})");
    EXPECT_EQ(r.peer, "127.0.0.1");
}

// A proxy adds the address it saw at the end of the list, while earlier entries may be whatever
// the client sent. So the last entry counts, and only if the connection itself comes from
// loopback; a value that is no address leaves the peer as it was.
TEST(KwservicesApiDecode, TheProxysForwardedAddressCountsOnlyFromLoopback) {
    struct Case {
        const char* what;
        const char* peer;
        const char* forwarded;
        const char* client;
    };
    const std::vector<Case> cases{
        {"from the proxy", "127.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"the proxy's own entry is the last", "127.0.0.1", "1.1.1.1, 203.0.113.9", "203.0.113.9"},
        {"from IPv6 loopback", "::1", "2001:db8::1", "2001:db8::1"},
        {"not an address", "127.0.0.1", "not-an-address", "127.0.0.1"},
        {"from elsewhere", "198.51.100.7", "203.0.113.9", "198.51.100.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded =
            kwservices::decodeRequest(request(std::string("X-Forwarded-For: ") + c.forwarded + "\r\n"), c.peer);
        ASSERT_TRUE(std::holds_alternative<ApiRequest>(decoded));
        EXPECT_EQ(std::get<ApiRequest>(decoded).peer, c.client);
    }
}

TEST(KwservicesApiDecode, RequestsOutOfFormOrPastTheLimitsAreAnswered) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    // In an empty request the first "0" before a line break is the Content-Length, so the second
    // case announces 99999 bytes and sends none: the length alone must bring the 413. The
    // incomplete body announces 2 bytes and carries 1.
    const std::vector<Case> cases{
        {"body past the limit", request("", std::string(kwservices::kMaxBodyBytes + 1, 'x')), 413},
        {"length past the limit, body not sent", request("").replace(request("").find("0\r\n"), 1, "99999"), 413},
        {"header past the limit", request("X-Pad: " + std::string(kwservices::kMaxHeaderBytes, 'h') + "\r\n"), 431},
        {"not HTTP", "hello there\r\n\r\n", 400},
        {"incomplete header", "GET /v1/me HTTP/1.1\r\nHost:", 400},
        {"incomplete body", request("", "{}").substr(0, request("", "{}").size() - 1), 400},
        {"nothing", "", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto decoded = kwservices::decodeRequest(c.bytes, "127.0.0.1");
        // A refusal comes back as a response with its status, in place of a request.
        ASSERT_TRUE(std::holds_alternative<ApiResponse>(decoded));
        EXPECT_EQ(std::get<ApiResponse>(decoded).status, c.status);
    }
    // At the limit exactly, the body is taken.
    const auto full = kwservices::decodeRequest(request("", std::string(kwservices::kMaxBodyBytes, 'x')), "::1");
    EXPECT_TRUE(std::holds_alternative<ApiRequest>(full));
}

TEST(KwservicesApiRateLimiter, ABurstOfTheAllowanceThenOneAtTheRefillRate) {
    kwservices::RateLimiter limiter(30);  // one every 2 s once the burst is spent
    // An empty result lets the call through; otherwise it holds the seconds to wait.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(limiter.take("alice", 100.0)) << i;
    // 30 a minute is half a permit a second, so an empty allowance needs 2 s for the next one.
    EXPECT_EQ(limiter.take("alice", 100.0), 2);
    // After 1 s half a permit is back and the other half takes 1 s more.
    EXPECT_EQ(limiter.take("alice", 101.0), 1);
    EXPECT_FALSE(limiter.take("alice", 102.0));
    // The permit regained by 102.0 went to the call just before.
    EXPECT_TRUE(limiter.take("alice", 102.0));
    EXPECT_FALSE(limiter.take("bob", 102.0));  // keys apart
    // An allowance of 0 lets the call through and does not refuse it.
    EXPECT_FALSE(kwservices::RateLimiter(0).take("anyone", 0.0));
}

TEST(KwservicesApiRateLimiter, AFullTableRefusesNewKeysUntilIdleOnesAreForgotten) {
    // 60 a minute refills one permit a second, and the table has room for two keys.
    kwservices::RateLimiter limiter(60, 2);
    EXPECT_FALSE(limiter.take("a", 0.0));
    EXPECT_FALSE(limiter.take("b", 0.0));
    EXPECT_TRUE(limiter.take("c", 0.5));   // a and b have not refilled
    // One permit was used at 0.0 and is back by 1.0. A key with its full allowance is like one
    // never seen, so forgetting it gives nobody extra calls.
    EXPECT_FALSE(limiter.take("c", 2.0));  // they have: forgotten, and c takes a place
}

}  // namespace
