#pragma once
// A program started in the background, its output going to a file, that a test waits for with a
// time limit or kills (two game processes playing each other).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test {

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile,
                 const std::vector<std::string>& environment = {})
        : outputFile_(outputFile) {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~ChildProcess() {
        kill();
        waitFor(std::chrono::seconds(5));
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit code once the process has ended within `limit`; -1 when it is still running or
    // did not exit normally (killed).
    int waitFor(std::chrono::milliseconds limit) {
        if (pid_ <= 0) return status_;
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return status_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void kill() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    std::string output() const {
        std::ifstream in(outputFile_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string outputFile_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace test
