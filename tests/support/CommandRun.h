#pragma once
// Runs a shell command to its end and keeps what it printed (stdout and stderr) and its exit code.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct CommandRun {
    int exitCode = -1;  // -1: it could not start, or it did not exit normally
    std::string output;
};

inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace test
