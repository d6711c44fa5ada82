#pragma once
// A PostgreSQL 15 server of a test's own (Debian's package), on a free loopback port with its data
// and socket in a temporary folder, tuned for speed over durability. PostgreSQL refuses to run as
// root, so under root the folder goes to the system user "postgres" and the programs run as it.
// Stopped by its PID (SIGINT, SIGKILL when it lingers) and the folder removed.
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

#include "support/ChildProcess.h"
#include "support/FreePort.h"
#include "support/TempFolder.h"

namespace test {

class PostgresProcess {
public:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin";

    static bool installed() { return access((std::string(kBin) + "/postgres").c_str(), X_OK) == 0; }

    // One server for the whole test program, started on first use; null when none is installed.
    static PostgresProcess* shared() {
        static const std::unique_ptr<PostgresProcess> server =
            installed() ? std::make_unique<PostgresProcess>() : nullptr;
        return server.get();
    }

    PostgresProcess() : folder_("kw-postgres"), port_(freeTcpPort()) { start(); }
    ~PostgresProcess() { stop(); }
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    bool ready() const { return ready_; }
    std::uint16_t port() const { return port_; }
    // What initdb and the server printed.
    std::string log() const {
        std::string text;
        for (const char* name : {"initdb.log", "postgres.log"}) {
            std::ifstream in(folder_.path() / name);
            text += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return text;
    }

    // The CONNINFO of the database "kw", made at start, or of another on this server.
    std::string connection(const std::string& database = "kw") const {
        return "host=127.0.0.1 port=" + std::to_string(port_) + " user=kw dbname=" + database;
    }

    // A new, empty database; its CONNINFO.
    std::string createDatabase(const std::string& name) {
        pqxx::connection admin(connection("postgres"));
        pqxx::nontransaction work(admin);
        work.exec("CREATE DATABASE " + admin.quote_name(name));
        return connection(name);
    }

private:
    void start() {
        const std::filesystem::path data = folder_.path() / "data";
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (!user || chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) return;
        }
        if (runAsPostgres("initdb", {"-A", "trust", "-U", "kw", "-N", "-E", "UTF8", "--locale=C", "-D", data.string()},
                          "initdb.log")
                ->waitFor(std::chrono::seconds(60)) != 0)
            return;
        server_ = runAsPostgres(
            "postgres",
            {"-D", data.string(), "-k", folder_.path().string(), "-c", "listen_addresses=127.0.0.1", "-p",
             std::to_string(port_), "-c", "fsync=off", "-c", "full_page_writes=off", "-c", "synchronous_commit=off"},
            "postgres.log");
        ready_ = waitUntilAccepting() && makeDatabase();
    }

    // The program of the package run as the user "postgres" (as is, when the tests are not root).
    std::unique_ptr<ChildProcess> runAsPostgres(const std::string& program, std::vector<std::string> args,
                                                const std::string& logName) const {
        const std::string path = std::string(kBin) + "/" + program;
        const std::string log = (folder_.path() / logName).string();
        if (geteuid() != 0) return std::make_unique<ChildProcess>(path, args, log);
        args.insert(args.begin(), {"-u", "postgres", "--", path});
        return std::make_unique<ChildProcess>("/usr/sbin/runuser", args, log);
    }

    bool waitUntilAccepting() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end && server_->waitFor(std::chrono::milliseconds(0)) == -1) {
            try {
                pqxx::connection probe(connection("postgres"));
                return true;
            } catch (const std::exception&) {  // not up yet
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return false;
    }

    bool makeDatabase() {
        try {
            createDatabase("kw");
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The server proper: runuser waits for it and does not pass signals on.
    pid_t postmasterPid() const {
        std::ifstream in(folder_.path() / "data" / "postmaster.pid");
        pid_t pid = 0;
        in >> pid;
        return pid;
    }

    void stop() {
        if (!server_) return;
        if (const pid_t pid = postmasterPid(); pid > 0) {
            kill(pid, SIGINT);  // fast shutdown: ends the sessions, no checkpoint wait
            if (server_->waitFor(std::chrono::seconds(10)) == -1) kill(pid, SIGKILL);
        }
        server_.reset();
    }

    TempFolder folder_;
    std::uint16_t port_;
    std::unique_ptr<ChildProcess> server_;
    bool ready_ = false;
};

}  // namespace test
