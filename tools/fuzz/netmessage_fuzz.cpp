// A battle message from the other device, from its bytes to the fields the battle reads: any
// bytes are refused or give a message whose every field can be read as its kind says, and a
// message judged usable is judged the same under either of its two names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "network/NetMessageCheck.h"
#include "platform/net/LanFrameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto message = engine::LanFrameCodec::decode(data, size, error);
    if (!message) return 0;
    if (net_message::problem(message->command, message->arguments)) return 0;
    const std::string& name = message->command;
    const std::string other = (name.starts_with("Cmd") ? "Rpc" : "Cmd") + name.substr(3);
    if (net_message::problem(other, message->arguments)) std::abort();
    for (std::size_t i = 0; i < message->arguments.size(); ++i) {
        if (std::holds_alternative<std::string>(message->arguments[i]))
            (void)net_message::text(message->arguments, i).size();
        else
            (void)net_message::number(message->arguments, i);
    }
    return 0;
}
