#pragma once
// Routes spdlog into a buffer for the life of the object, at the given level, so that tests can
// count the lines a fault or a change logs.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace test {

class LogCapture {
public:
    explicit LogCapture(spdlog::level::level_enum level = spdlog::level::info)
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("", sink_);
        logger->set_level(level);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : sink_->last_formatted())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    int lines() const { return static_cast<int>(sink_->last_formatted().size()); }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace test
