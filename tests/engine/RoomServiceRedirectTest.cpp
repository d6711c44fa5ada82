// The client sent on to another node: two scripted nodes on loopback stand for kwrooms nodes
// sharing a directory, one holding no seat and redirecting, the other seating the ticket's holder.
#include <gtest/gtest.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/rooms/RoomService.h"
#include "support/Harness.h"
#include "support/OnClock.h"

using namespace engine;

namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

RoomFrame frameOf(RoomFrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

// A node for one client that answers each frame with the frames its script gives; polled from
// the test's own loop, so it needs no thread.
class ScriptedNode {
public:
    using Script = std::function<std::vector<RoomFrame>(const RoomFrame&)>;

    // Waits for one connection and never accepts a second. Nothing happens until poll() runs the
    // handlers, and these hold a pointer to the node, so it must stay where it was built.
    explicit ScriptedNode(Script script) : script_(std::move(script)) {
        acceptor_.async_accept(socket_, [this](boost::beast::error_code ec) {
            if (ec) return;
            ws_.emplace(std::move(socket_));
            ws_->binary(true);
            ws_->async_accept([this](boost::beast::error_code accepted) {
                if (!accepted) read();
            });
        });
    }
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
    const std::vector<RoomFrame>& received() const { return received_; }
    bool closed() const { return closed_; }
    // Runs what is ready and returns without blocking, so the client's frames and both nodes can
    // share one thread.
    void poll() { io_.poll(); }

private:
    // Keeps one read pending: a message is decoded, recorded and answered, then the next read is
    // started. Any read error, an ordinary close included, ends the chain and marks the node
    // closed.
    void read() {
        ws_->async_read(buffer_, [this](boost::beast::error_code ec, std::size_t) {
            if (ec) {
                closed_ = true;
                return;
            }
            const auto bytes = buffer_.cdata();
            std::string error;
            auto frame = RoomFrameCodec::decode(static_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
            // Emptied after decoding, which reads from this memory. Left full, it would have the
            // next message appended to the old one.
            buffer_.consume(buffer_.size());
            ASSERT_TRUE(frame) << error;
            received_.push_back(*frame);
            for (const RoomFrame& answer : script_(*frame)) outbox_.push_back(*RoomFrameCodec::encode(answer));
            write();
            read();
        });
    }
    // Sends one frame at a time, because a websocket stream allows a single write in progress. The
    // call does nothing while one runs; its completion takes the next from the queue.
    void write() {
        if (writing_ || outbox_.empty()) return;
        writing_ = true;
        // The buffer refers to the queued bytes without copying them, so the frame stays at the
        // front until the write is done. Adding to the back of a deque leaves it in place.
        ws_->async_write(asio::buffer(outbox_.front()), [this](boost::beast::error_code ec, std::size_t) {
            writing_ = false;
            if (ec) return;
            outbox_.pop_front();
            write();
        });
    }

    Script script_;
    asio::io_context io_;
    tcp::acceptor acceptor_{io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    tcp::socket socket_{io_};
    std::optional<websocket::stream<tcp::socket>> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<std::vector<std::uint8_t>> outbox_;
    std::vector<RoomFrame> received_;
    bool writing_ = false;
    bool closed_ = false;
};

// Folds the disconnect cause into the log as its number, so a single comparison covers both the
// order of events and the reason for the end.
struct Events : RoomListener {
    std::vector<std::string> log;
    void OnConnectedToMaster() override { log.emplace_back("connected"); }
    void OnJoinedRoom() override { log.emplace_back("joined"); }
    void OnJoinRandomFailed() override { log.emplace_back("joinRandomFailed"); }
    void OnDisconnected(RoomDisconnectCause cause) override {
        log.push_back("disconnected " + std::to_string(static_cast<int>(cause)));
    }
};

class RoomServiceRedirectTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scope = harness.enter();
        service = &RoomService::current();
        service->addListener(&events);
        // The client is given the first node's address alone; it learns the second one's from the
        // redirect.
        service->settings.endpointOverride = RoomEndpoint{"127.0.0.1", first.port()};
    }
    void TearDown() override { service->removeListener(&events); }

    bool pump(const std::function<bool()>& done) {
        return test::untilOnClock(
            done,
            [&] {
                harness.frame();
                first.poll();
                second.poll();
            },
            std::chrono::seconds(10));
    }

    // The first node welcomes, has no open room of its own and sends the client to the second.
    std::vector<RoomFrame> firstNode(const RoomFrame& frame) {
        if (frame.kind == RoomFrameKind::Hello) {
            RoomFrame welcome = frameOf(RoomFrameKind::Welcome);
            welcome.actor = 4;
            return {welcome};
        }
        // Whatever follows the Hello gets the redirect, its text giving the second node as
        // host:port.
        RoomFrame redirect = frameOf(RoomFrameKind::Redirect);
        redirect.text = "127.0.0.1:" + std::to_string(second.port());
        redirect.ticket = "signed-ticket";
        return {redirect};
    }

    test::Harness harness{test::withoutGameScenes()};
    RoomService* service = nullptr;
    Events events;
    // Each test sets this before connecting. The second node's lambda looks it up at every frame,
    // so it can be assigned after the node is built, but an empty one would throw when called.
    std::function<std::vector<RoomFrame>(const RoomFrame&)> secondScript;
    ScriptedNode second{[this](const RoomFrame& f) { return secondScript(f); }};
    ScriptedNode first{[this](const RoomFrame& f) { return firstNode(f); }};
};

}  // namespace

TEST_F(RoomServiceRedirectTest, TheClientFollowsARedirectWithItsTicketAndTheGameOnlySeesTheRoom) {
    secondScript = [](const RoomFrame& hello) {
        RoomFrame welcome = frameOf(RoomFrameKind::Welcome);
        // Differs from the 4 given by the first node, so the check on localActor shows whose
        // number the client kept.
        welcome.actor = 9;
        RoomFrame joined = frameOf(RoomFrameKind::Joined);
        joined.text = "TestMap@ab";
        joined.actors = {2, 9};
        joined.master = 2;
        joined.properties = {{"KWCR0", "Test"}};
        // The Hello alone brings Welcome and Joined, without a join request at this node; other
        // frames are left unanswered.
        return hello.kind == RoomFrameKind::Hello ? std::vector<RoomFrame>{welcome, joined} : std::vector<RoomFrame>{};
    };
    ASSERT_TRUE(service->ConnectToRegion("eu", "1.0a"));
    ASSERT_TRUE(pump([&] { return service->IsConnectedAndReady(); }));
    ASSERT_TRUE(service->JoinRandomRoom());
    ASSERT_TRUE(pump([&] { return service->InRoom(); }));

    EXPECT_EQ(events.log, (std::vector<std::string>{"connected", "joined"}));
    // One frame in all: the client does not repeat its join request to the second node. The size
    // is asserted since front() on an empty vector is undefined.
    ASSERT_EQ(second.received().size(), 1u);
    const RoomFrame& hello = second.received().front();
    EXPECT_EQ(hello.kind, RoomFrameKind::Hello);
    EXPECT_EQ(hello.ticket, "signed-ticket");
    EXPECT_EQ(hello.text, "1.0a");
    EXPECT_EQ(hello.region, "eu");
    EXPECT_EQ(service->localActor(), 9) << "the number the second node gave";
    EXPECT_EQ(service->masterActor(), 2);
    EXPECT_EQ(service->PlayerCount(), 2);
    EXPECT_TRUE(pump([&] { return first.closed(); })) << "the first link is closed";
}

TEST_F(RoomServiceRedirectTest, ARefusedTicketEndsTheConnectionAsRefused) {
    secondScript = [](const RoomFrame&) {
        RoomFrame error = frameOf(RoomFrameKind::Error);
        error.text = "the ticket has expired";
        return std::vector<RoomFrame>{error};
    };
    ASSERT_TRUE(service->ConnectToRegion("eu", "1.0a"));
    ASSERT_TRUE(pump([&] { return service->IsConnectedAndReady(); }));
    ASSERT_TRUE(service->JoinRandomRoom());
    ASSERT_TRUE(pump([&] { return service->state() == RoomClientState::Disconnected; }));
    // The redirect itself is not told to the game: it sees the first connection and then the
    // refusal by the second node.
    EXPECT_EQ(events.log,
              (std::vector<std::string>{
                  "connected", "disconnected " + std::to_string(static_cast<int>(RoomDisconnectCause::Refused))}));
}
