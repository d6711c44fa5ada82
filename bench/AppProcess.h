#pragma once
// Runs the game (kwbattle) as a child process as a user starts it: no environment added but
// what the caller asks for (the machine's own audio). Reports the steady clock at fork and at
// exit, the first-frame time the app printed (KW_REPORT_FIRST_FRAME) and the peak resident memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

struct AppRun {
    double startSeconds = 0;       // steady clock just before fork
    double firstFrameSeconds = 0;  // steady clock the app printed, 0 when it printed none
    double exitSeconds = 0;        // steady clock when wait4 returned
    double peakRssMb = 0;
    int exitCode = -1;
};

inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The value in "first frame presented at steady clock N s" among the app's output, or 0.
inline double firstFrameIn(const std::string& output) {
    const std::string marker = "first frame presented at steady clock ";
    const std::size_t at = output.find(marker);
    return at == std::string::npos ? 0 : std::strtod(output.c_str() + at + marker.size(), nullptr);
}

inline AppRun runApp(const std::vector<std::string>& args, bool reportFirstFrame) {
    std::vector<char*> argv{const_cast<char*>(KW_APP_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    AppRun run;
    run.startSeconds = steadySeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (reportFirstFrame) setenv("KW_REPORT_FIRST_FRAME", "1", 1);
        execv(KW_APP_PATH, argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0) wait4(pid, &status, 0, &usage);
    run.exitSeconds = steadySeconds();
    run.firstFrameSeconds = firstFrameIn(output);
    run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitCode = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace bench
