#pragma once
// Database connections shared by the worker threads: a thread leases an idle one for one
// operation, and a new one is opened when all are in use, so there are at most as many as
// threads that ever worked at once.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kwservices {

template <typename Connection>
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(pool), connection_(std::move(connection)) {}
        ~Lease() {
            if (connection_) pool_.giveBack(std::move(connection_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }
        // A connection left in an unknown state (broken, mid-transaction) is closed, not reused.
        void discard() { connection_.reset(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    explicit ConnectionPool(Opener open) : open_(std::move(open)) {}

    Lease acquire() {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                std::unique_ptr<Connection> connection = std::move(idle_.back());
                idle_.pop_back();
                return Lease(*this, std::move(connection));
            }
        }
        return Lease(*this, open_());
    }

    void giveBack(std::unique_ptr<Connection> connection) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }

private:
    Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace kwservices
