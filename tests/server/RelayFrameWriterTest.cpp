// The node's direct writer of relayed calls and states: its bytes must read back through the
// codec as the very frame, at every size boundary of MessagePack's integers, texts and lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kwrooms/RelayFrameWriter.h"
#include "platform/rooms/RoomFrame.h"

using engine::RoomCallTarget;
using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;
using engine::RoomValue;

namespace {

// A Call gets a name because the codec refuses one without it, while a State passes with empty
// text. Object 3 and actor 7 are merely nonzero fillers, and a test changes the one field it is
// about afterwards.
RoomFrame relayed(RoomFrameKind kind, std::vector<RoomValue> values, std::int32_t actor = 7) {
    RoomFrame frame;
    frame.kind = kind;
    frame.text = kind == RoomFrameKind::Call ? "RpcSendAttackCell" : "";
    frame.actor = actor;
    frame.object = 3;
    frame.values = std::move(values);
    return frame;
}

// The vector's range constructor turns each integer into a RoomValue, so the boundary lists can be
// written as plain numbers.
std::vector<RoomValue> integers(std::vector<std::int32_t> list) { return {list.begin(), list.end()}; }

}  // namespace

TEST(RelayFrameWriterTest, BytesReadBackAsTheSameFrameAndMatchTheCodec) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Values come in pairs on either side of a change of MessagePack form: 127 fits in one byte
    // and 128 needs a second, -32 fits in one and -33 does not. Texts change form after 31 and 255
    // bytes, lists after 15 entries, hence 15 values and then kMaxValues, which is 16. The State
    // frames carry the extreme actors.
    std::vector<RoomFrame> frames{
        relayed(RoomFrameKind::Call, {}),
        relayed(RoomFrameKind::Call, integers({0, 127, 128, 255, 256, 65535, 65536, kMax})),
        relayed(RoomFrameKind::Call, integers({-1, -32, -33, -128, -129, -32768, -32769, kMin})),
        relayed(RoomFrameKind::Call, {0.0f, -1.5f, 3.4e38f, 1e-45f, true, false}),
        relayed(RoomFrameKind::Call, {std::string(), std::string(31, 'a'), std::string(32, 'b'), std::string(255, 'c'),
                                      std::string(256, 'd'), std::string(RoomFrameCodec::kMaxTextBytes, 'e')}),
        relayed(RoomFrameKind::Call, std::vector<RoomValue>(15, 1)),
        relayed(RoomFrameKind::Call, std::vector<RoomValue>(RoomFrameCodec::kMaxValues, std::string("K5Q5"))),
        relayed(RoomFrameKind::State, {1.25f, 9, std::string("x")}, kMax),
        relayed(RoomFrameKind::State, {}, kMin),
    };
    // These follow the nine frames above, so a trace of "frame 9" to "frame 12" names the target
    // in this order. Each also has the longest name allowed.
    for (RoomCallTarget target :
         {RoomCallTarget::All, RoomCallTarget::Others, RoomCallTarget::OthersBuffered, RoomCallTarget::Master}) {
        frames.push_back(relayed(RoomFrameKind::Call, {std::string("K5Q5"), -1}));
        frames.back().target = target;
        frames.back().text = std::string(RoomFrameCodec::kMaxNameBytes, 'n');
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto bytes = kwrooms::RelayFrameWriter::write(frames[i]);
        // Stops the test here, since the lines below dereference the result.
        ASSERT_TRUE(bytes);
        std::string error;
        const auto read = RoomFrameCodec::decode(bytes->data(), bytes->size(), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, frames[i]);
        // Reading back alone would accept a wider form of the same number, such as 5 written in
        // four bytes; equal bytes rule that out.
        EXPECT_EQ(*bytes, RoomFrameCodec::encode(frames[i]).value());
    }
}

TEST(RelayFrameWriterTest, RefusesWhatTheCodecWouldAndCodesOtherKindsAsItDoes) {
    RoomFrame noName = relayed(RoomFrameKind::Call, {});
    noName.text.clear();
    RoomFrame longName = relayed(RoomFrameKind::Call, {});
    // One byte past the length that the test above accepts.
    longName.text.assign(RoomFrameCodec::kMaxNameBytes + 1, 'n');
    const RoomFrame tooMany = relayed(RoomFrameKind::State, std::vector<RoomValue>(RoomFrameCodec::kMaxValues + 1, 1));
    const RoomFrame longValue = relayed(RoomFrameKind::Call, {std::string(RoomFrameCodec::kMaxTextBytes + 1, 'v')});
    // Within every field's limit yet past the frame's: sixteen values of 1 KiB.
    const RoomFrame oversized =
        relayed(RoomFrameKind::Call,
                std::vector<RoomValue>(RoomFrameCodec::kMaxValues, std::string(RoomFrameCodec::kMaxTextBytes, 'w')));
    // Asking both about each frame ties the writer's limits to the codec's.
    for (const RoomFrame& frame : {noName, longName, tooMany, longValue, oversized}) {
        EXPECT_FALSE(RoomFrameCodec::encode(frame));
        EXPECT_FALSE(kwrooms::RelayFrameWriter::write(frame));
    }

    // Neither a Call nor a State, so the writer must still give the codec's bytes for it.
    RoomFrame scene;
    scene.kind = RoomFrameKind::LoadScene;
    scene.text = "Battle";
    const auto bytes = kwrooms::RelayFrameWriter::write(scene);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, RoomFrameCodec::encode(scene).value());
    // The refusal of an empty name has to hold for this kind too.
    scene.text.clear();
    EXPECT_FALSE(kwrooms::RelayFrameWriter::write(scene));
}
