#pragma once
// Moves the WAL's checkpoints off the requests' path. A checkpoint syncs the database file, which
// takes tens of milliseconds on a busy disk; run by the committing writer (SQLite's default) it
// stalls every request queued behind that writer. The store's connections therefore never
// checkpoint, and this thread copies the WAL back into the file, without blocking writers, a few
// times a second on a connection of its own.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kwservices {

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(const std::string& path);
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

private:
    void run(const std::string& path);

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace kwservices
