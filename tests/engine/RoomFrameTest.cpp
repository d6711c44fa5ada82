// Frames between the game and the room service: each kind reads back as written, and what is
// not a whole frame of its kind is refused with a reason.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

#include "platform/rooms/RoomFrame.h"

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;
using json = nlohmann::json;

namespace {

// Holds one value of each type a call is tested with: string, negative integer, float and bool.
// 0.5 has an exact binary form, so comparing frames with == after a round trip is not upset by
// rounding.
RoomFrame call() {
    RoomFrame f;
    f.kind = RoomFrameKind::Call;
    f.target = RoomCallTarget::OthersBuffered;
    f.actor = 2;
    f.object = 7;
    f.text = "RpcSendAttackCell";
    f.values = {std::string("K3Q5"), -1, 0.5f, true};
    return f;
}

// The lobby entry names a key that is also in properties. Tests that swap it for an absent key
// rely on this pairing being the only thing they break.
RoomFrame createRoom() {
    RoomFrame f;
    f.kind = RoomFrameKind::CreateRoom;
    f.text = "TestMap@0123456789abcdef0123456789abcdef";
    f.max = 2;
    f.properties = {{"KWCR0", "Test"}};
    f.lobby = {"KWCR0"};
    return f;
}

// Goes around the encoder, so tests can build frames that encode itself would refuse. Each refusal
// is also checked for a non-empty reason; EXPECT is used because ASSERT cannot return from a
// function that yields a value.
std::optional<RoomFrame> decodeJson(const json& j) {
    const std::vector<std::uint8_t> bytes = json::to_msgpack(j);
    std::string error;
    auto frame = RoomFrameCodec::decode(bytes.data(), bytes.size(), error);
    if (!frame) {
        EXPECT_FALSE(error.empty());
    }
    return frame;
}

}  // namespace

TEST(RoomFrameTest, FramesReadBackAsWritten) {
    // No kind is set here, so this case depends on the kind a default-constructed RoomFrame starts
    // with.
    RoomFrame hello;
    hello.text = "1.0a";
    hello.region = "eu";
    RoomFrame redirect;
    redirect.kind = RoomFrameKind::Redirect;
    redirect.text = "127.0.0.2:7000";
    redirect.ticket = "signed";
    RoomFrame joined;
    joined.kind = RoomFrameKind::Joined;
    joined.text = "TestMap@x";
    joined.actors = {1, 2};
    joined.master = 1;
    joined.properties = {{"KWCR0", "Test"}};
    RoomFrame hidden;
    hidden.kind = RoomFrameKind::SetVisible;
    hidden.visible = false;
    RoomFrame left;
    left.kind = RoomFrameKind::Left;
    for (const RoomFrame& frame : {hello, redirect, call(), createRoom(), joined, hidden, left}) {
        const auto bytes = RoomFrameCodec::encode(frame);
        // Stops the test before the next line dereferences an empty result.
        ASSERT_TRUE(bytes);
        std::string error;
        const auto back = RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, frame);
    }
}

TEST(RoomFrameTest, WhatIsNoFrameOfItsKindIsRefused) {
    const json good = json::from_msgpack(*RoomFrameCodec::encode(call()));
    // The control: the unchanged frame is accepted, so a refusal below comes from the one change
    // made to it.
    ASSERT_TRUE(decodeJson(good));
    // Works on a copy of good, so changes never pile up from case to case.
    auto with = [&good](const char* key, const json& value) {
        json j = good;
        j[key] = value;
        return j;
    };
    json missing = good;
    missing.erase("args");
    // Besides wrong shapes and types, the sizes 65 (name), 1025 (string value) and 17 (argument
    // count) must be refused, as must 1LL << 40, which does not fit 32 bits.
    const std::vector<json> bad = {
        json::array({1, 2}),
        json::object(),
        with("k", "teleport"),
        with("k", 3),
        with("extra", 1),
        missing,
        with("to", "everyone"),
        with("obj", "7"),
        with("obj", 1LL << 40),
        with("name", ""),
        with("name", std::string(65, 'x')),
        with("args", json::array({json::object()})),
        with("args", json::array({std::string(1025, 'a')})),
        with("args", json(std::vector<int>(17, 0))),
    };
    for (const json& j : bad) EXPECT_FALSE(decodeJson(j)) << j.dump();
    json lobbyUnknown = json::from_msgpack(*RoomFrameCodec::encode(createRoom()));
    // The frame stays well formed, but properties holds only KWCR0, so the lobby names a key
    // without a property.
    lobbyUnknown["lobby"] = json::array({"NOPE"});
    EXPECT_FALSE(decodeJson(lobbyUnknown));
    std::string error;
    // 0xc1 is the one lead byte MessagePack never assigns, so parsing fails at the first byte.
    const std::vector<std::uint8_t> garbage{0xc1, 0x00, 0xff};
    EXPECT_FALSE(RoomFrameCodec::decode(garbage.data(), garbage.size(), error));
    // One byte over the limit.
    const std::vector<std::uint8_t> huge(RoomFrameCodec::kMaxFrameBytes + 1, 0x90);
    EXPECT_FALSE(RoomFrameCodec::decode(huge.data(), huge.size(), error));
}

TEST(RoomFrameTest, TheSenderRefusesWhatTheReceiverWould) {
    RoomFrame tooMany = call();
    // The same count of 17 that decode refuses above, now stopped before any bytes are produced.
    tooMany.values.assign(17, 1);
    EXPECT_FALSE(RoomFrameCodec::encode(tooMany));
    RoomFrame lobbyUnknown = createRoom();
    lobbyUnknown.lobby = {"NOPE"};
    EXPECT_FALSE(RoomFrameCodec::encode(lobbyUnknown));
    // Has the text of the hello frame in the round-trip test but no region, which alone makes
    // encode refuse it.
    RoomFrame noRegion;
    noRegion.text = "1.0a";
    EXPECT_FALSE(RoomFrameCodec::encode(noRegion));
    RoomFrame emptyTicket;
    emptyTicket.kind = RoomFrameKind::Redirect;
    emptyTicket.text = "127.0.0.1:1";
    EXPECT_FALSE(RoomFrameCodec::encode(emptyTicket));
    RoomFrame noName = call();
    noName.text.clear();
    EXPECT_FALSE(RoomFrameCodec::encode(noName));
}

TEST(RoomFrameTest, NumbersOutsideTheirRangeAreRefused) {
    const json good = json::from_msgpack(*RoomFrameCodec::encode(call()));
    // 1LL << 31 is 2147483648, one above the 32-bit maximum, and the negative case is one below
    // the minimum. The 64-bit maximum would turn into a plausible -1 if it were merely cut to 32
    // bits. 1e300 is finite as a double but too large for a float. In a failure message NaN shows
    // as null, since JSON text has no form for it.
    for (const json& value : {json(std::numeric_limits<std::uint64_t>::max()), json(1LL << 31), json(-(1LL << 31) - 1),
                              json(std::numeric_limits<double>::quiet_NaN()), json(1e300)}) {
        json j = good;
        j["args"] = json::array({value});
        EXPECT_FALSE(decodeJson(j)) << j.dump();
    }
}

// Calls and states are read without a tree; what that path does not take must still meet the
// tree reader, with its reason, and what it takes must be the frame the tree would give.
TEST(RoomFrameTest, CallsAndStatesReadWithoutATreeKeepEveryRule) {
    RoomFrame state;
    state.kind = RoomFrameKind::State;
    // Both ends of the 32-bit range must be accepted, the counterpart to the refusals just outside
    // it.
    state.actor = std::numeric_limits<std::int32_t>::min();
    state.object = std::numeric_limits<std::int32_t>::max();
    state.values = {1.5f, 3, std::string("x"), false};
    for (const RoomFrame& frame : {call(), state}) {
        const auto bytes = *RoomFrameCodec::encode(frame);
        std::string error;
        EXPECT_EQ(RoomFrameCodec::decode(bytes.data(), bytes.size(), error), frame) << error;
    }

    // A repeated key counts once and its last value holds, as in the tree.
    std::vector<std::uint8_t> repeated = *RoomFrameCodec::encode(call());
    // 0x86 is a MessagePack map of six entries (0x80 + 6). The patch below depends on that short
    // form, where the count sits in the first byte.
    ASSERT_EQ(repeated[0], 0x86);
    repeated[0] = 0x87;
    // Appends a seventh entry: 0xa4 opens a four-byte string, "from", and 0x09 is the integer 9.
    // The key already appeared with 2, so reading 9 back shows that the later value wins.
    repeated.insert(repeated.end(), {0xa4, 'f', 'r', 'o', 'm', 0x09});
    std::string error;
    const auto last = RoomFrameCodec::decode(repeated.data(), repeated.size(), error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->actor, 9);

    const json good = json::from_msgpack(*RoomFrameCodec::encode(state));
    auto with = [&good](const char* key, const json& value) {
        json j = good;
        j[key] = value;
        return j;
    };
    // Moves the state's values under the key a call uses, leaving the number of fields unchanged,
    // so the refusal has to come from the key itself.
    json asCall = good;
    asCall["args"] = asCall["values"];
    asCall.erase("values");
    // The reasons are compared word for word, so rewording a message in the codec means changing
    // it here too. A bool or a fraction does not pass as an integer, and binary data does not pass
    // as a list or as a value.
    const std::vector<std::pair<json, std::string>> bad = {
        {asCall, "no values"},
        {with("from", true), "from is not a 32-bit integer"},
        {with("obj", 0.5), "obj is not a 32-bit integer"},
        {with("values", json::array({json::array({1})})), "a value is of no known type"},
        {with("values", json::array({nullptr})), "a value is of no known type"},
        {with("values", json::binary({1, 2})), "values is no list of values"},
        {with("values", json::array({json::binary({1})})), "a value is of no known type"},
        {with("values", 3), "values is no list of values"},
        {with("obj", json::object()), "obj is not a 32-bit integer"},
        {with("k", "call"), "fields that are not the kind's"},
    };
    // error is not cleared between cases, so decode has to replace the earlier text, not append to
    // it.
    for (const auto& [j, reason] : bad) {
        const std::vector<std::uint8_t> bytes = json::to_msgpack(j);
        EXPECT_FALSE(RoomFrameCodec::decode(bytes.data(), bytes.size(), error)) << j.dump();
        EXPECT_EQ(error, reason) << j.dump();
    }
    std::vector<std::uint8_t> trailing = json::to_msgpack(good);
    // 0xc0 is a complete MessagePack nil. The map before it is whole and valid, so this checks
    // that a frame must fill its buffer exactly.
    trailing.push_back(0xc0);
    EXPECT_FALSE(RoomFrameCodec::decode(trailing.data(), trailing.size(), error));
    EXPECT_EQ(error, "not a MessagePack map");
}
