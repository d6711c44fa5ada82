/*
 * Runs a loop on a thread of its own that checkpoints every quarter of a second, until the
 * destructor sets stopping_, wakes it and joins.
 */
#include "kwservices/store/SqliteCheckpointer.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "kwservices/store/SqliteConnection.h"

namespace kwservices {

namespace {

constexpr std::chrono::milliseconds kPeriod{250};

}  // namespace

// The path is captured by value, since the thread can outlive the caller's string.
SqliteCheckpointer::SqliteCheckpointer(const std::string& path) : thread_([this, path] { run(path); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SqliteCheckpointer::run(const std::string& path) {
    try {
        SqliteConnection connection(path);
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kPeriod, [this] { return stopping_; })) {
            // Released during the checkpoint, so that the destructor can set stopping_ without
            // waiting for the disk.
            lock.unlock();
            // PASSIVE copies what no reader still needs and never waits for a writer.
            connection.execute("PRAGMA wal_checkpoint(PASSIVE)");
            lock.lock();
        }
        lock.unlock();
        // The last checkpoint also cuts the WAL file to zero length.
        connection.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& e) {
        spdlog::warn("kwservices: the WAL checkpoint failed: {}", e.what());
    }
}

}  // namespace kwservices
