// Finding hosts on loopback: beacons broadcast to 127.255.255.255 reach a listener, and datagrams
// that are not our beacons are ignored.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/LanDiscovery.h"
#include "platform/net/LanSenderAddress.h"

using namespace engine;

namespace {

// One input with the label that a failure prints, because the tests send or decode a whole list of
// them in a loop.
struct Datagram {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// The sound beacon that the bad ones are made from. Its name has three bytes, so the length at
// byte 7 is 3, and the edits below rely on that position and on the version at byte 4.
std::vector<std::uint8_t> validBeacon() { return LanBeacon{4321, "ann"}.encode(); }

// Builds the inputs shared by the decoding test and the socket test, so a case added here is
// checked both directly and through a listener.
std::vector<Datagram> foreignDatagrams() {
    auto wrongMagic = validBeacon();
    wrongMagic[0] = 'X';
    auto wrongVersion = validBeacon();
    wrongVersion[4] = LanBeacon::kVersion + 1;
    auto longerName = validBeacon();
    longerName[7] = 4;  // claims one byte more than there is
    // encode() cuts names at 32 bytes, so the 33rd byte is added by hand and the length raised to
    // match. Length and content then agree, which leaves the 32-byte limit as the reason to refuse
    // it.
    auto oversize = LanBeacon{1, std::string(32, 'n')}.encode();
    oversize.push_back('n');
    oversize[7] = 33;
    auto padded = validBeacon();
    // The length still says 3, so this byte lies past the end of the name.
    padded.push_back(0);
    return {{"empty", {}},
            {"wrong magic", wrongMagic},
            {"wrong version", wrongVersion},
            {"truncated header", {'K', 'W', 'B', '1', LanBeacon::kVersion}},
            {"name cut short", longerName},
            {"name over 32 bytes", oversize},
            {"bytes after the name", padded},
            {"huge", std::vector<std::uint8_t>(2000, 'K')}};
}

TEST(LanBeacon, RoundTripsAndCutsALongHostName) {
    const LanBeacon beacon{47000, "kitchen"};
    const auto bytes = beacon.encode();
    EXPECT_EQ(LanBeacon::decode(bytes.data(), bytes.size()), beacon);
    // 40 bytes go in and 32 come out: a long name is shortened and the beacon still decodes.
    const auto cut = LanBeacon{1, std::string(40, 'h')}.encode();
    EXPECT_EQ(LanBeacon::decode(cut.data(), cut.size())->hostName, std::string(32, 'h'));
}

TEST(LanBeacon, IgnoresWhatIsNotOurs) {
    for (const Datagram& foreign : foreignDatagrams())
        EXPECT_FALSE(LanBeacon::decode(foreign.bytes.data(), foreign.bytes.size())) << foreign.name;
}

class LanDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system pick a free port, so the tests need no fixed one. The senders
        // must therefore ask port() for the real number.
        listener = LanDiscovery::listen(0);
        ASSERT_TRUE(listener);
        ASSERT_NE(listener->port(), 0);
    }

    // Polls the listener until `count` sightings came; the deadline only stops a broken test hanging.
    void collect(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sightings.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Sightings are appended, so a test can poll again after collect() and still hold the
            // earlier ones.
            for (LanHostSighting& sighting : listener->poll()) sightings.push_back(sighting);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<LanDiscovery> listener;
    std::vector<LanHostSighting> sightings;
};

TEST_F(LanDiscoveryTest, ABroadcastBeaconReachesAListenerWithItsSender) {
    const LanBeacon beacon{5555, "den"};
    auto announcer = LanDiscovery::announce(beacon, "127.255.255.255", listener->port());
    ASSERT_TRUE(announcer);
    // The announcer reports no sightings. It is polled only here, as collect() polls the listener
    // alone, so the beacon has to leave during announce() or this call.
    EXPECT_TRUE(announcer->poll().empty());
    collect(1);
    ASSERT_EQ(sightings.size(), 1u);
    EXPECT_EQ(sightings[0].address, "127.0.0.1");
    EXPECT_EQ(sightings[0].beacon, beacon);
}

TEST_F(LanDiscoveryTest, ForeignDatagramsAreIgnored) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(listener->port());
    auto datagrams = foreignDatagrams();
    // The sound beacon goes last from the same socket. Once it has been sighted, the listener has
    // had the foreign datagrams before it to deal with.
    datagrams.push_back({"ours, last", validBeacon()});
    for (const Datagram& datagram : datagrams)
        ASSERT_GE(::sendto(fd, datagram.bytes.data(), datagram.bytes.size(), 0,
                           reinterpret_cast<const sockaddr*>(&target), sizeof target),
                  0)
            << datagram.name;
    ::close(fd);
    collect(1);
    // collect() stops at the first sighting; one more poll picks up a surplus one, which the size
    // check below would then show.
    for (LanHostSighting& sighting : listener->poll()) sightings.push_back(sighting);
    ASSERT_EQ(sightings.size(), 1u);
    EXPECT_EQ(sightings[0].beacon, (LanBeacon{4321, "ann"}));
}

// Builds a sender the way a socket reports it: sockaddr_storage has room for either address
// family, and zeroing it leaves port and scope at 0.
sockaddr_storage ipv6Sender(const char* text) {
    sockaddr_storage from{};
    auto& v6 = reinterpret_cast<sockaddr_in6&>(from);
    v6.sin6_family = AF_INET6;
    EXPECT_EQ(::inet_pton(AF_INET6, text, &v6.sin6_addr), 1) << text;
    return from;
}

TEST(LanSenderAddress, GivesIpv4AsDottedTextWhereverItComesFrom) {
    sockaddr_storage v4{};
    reinterpret_cast<sockaddr_in&>(v4).sin_family = AF_INET;
    ::inet_pton(AF_INET, "192.168.1.20", &reinterpret_cast<sockaddr_in&>(v4).sin_addr);
    EXPECT_EQ(lanSenderAddress(v4), "192.168.1.20");
    // An IPv4-mapped IPv6 address, the form in which a dual-stack socket reports an IPv4 sender,
    // must lose its prefix and read 10.0.0.7.
    EXPECT_EQ(lanSenderAddress(ipv6Sender("::ffff:10.0.0.7")), "10.0.0.7");
    EXPECT_EQ(lanSenderAddress(ipv6Sender("fe80::1")), "fe80::1");
    // A zeroed address has neither the IPv4 nor the IPv6 family, and gives empty text.
    EXPECT_EQ(lanSenderAddress(sockaddr_storage{}), "");
}

TEST(LanDiscovery, RefusesABroadcastAddressThatIsNotIpv4) {
    EXPECT_FALSE(LanDiscovery::announce({1, "x"}, "not an address", 1));
    // ::1 is a valid address but of the wrong family, so being parseable is not enough.
    EXPECT_FALSE(LanDiscovery::announce({1, "x"}, "::1", 1));
}

}  // namespace
