/*
 * Starts a program with posix_spawn, gathers what it prints and waits for it to end. RunCranequay
 * picks the executable and hands over to RunProgram, which sends the child's stdout and stderr
 * into one pipe, reads that to its end and then reaps the child. A failed pipe or spawn throws,
 * while a program that starts and then fails is reported through exitCode.
 */
#include "support/run_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace cqtest {

namespace {

// The tests' environment with LAUNCH's variables set over it or removed.
std::vector<std::string> EnvironmentOf(const ProcessLaunch& launch) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string line(*entry);
        bool replaced = false;
        // The "=" is part of the match, so a variable named PATH leaves "PATHEXT=x" alone.
        for (const auto& [name, value] : launch.environment)
            replaced = replaced || line.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            result.push_back(line);
    }
    for (const auto& [name, value] : launch.environment) {
        if (!value.empty())
            result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers borrow the strings' buffers, so STRINGS must outlive them unchanged; the closing
// null marks the end of the array for posix_spawn.
std::vector<char*> PointersOf(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProcessResult RunProgram(const ProcessLaunch& launch) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (!launch.workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.workingDir.c_str());
    std::vector<std::string> argvStrings = {launch.program};
    argvStrings.insert(argvStrings.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv = PointersOf(argvStrings);
    std::vector<std::string> envStrings = EnvironmentOf(launch);
    std::vector<char*> envp = PointersOf(envStrings);
    pid_t pid = 0;
    int spawned =
        posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, read never reports end of file and the loop below
    // would hang.
    close(pipeFds[1]);
    ProcessResult result;
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + launch.program + ": " + std::strerror(spawned));
    }
    char buffer[4096];
    ssize_t n;
    // Drained before waitpid: a child that fills the pipe blocks until it is read, so waiting
    // first could deadlock.
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal gives 128 plus its number, as a shell does: SIGKILL (9) becomes 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

ProcessResult RunCranequay(const std::vector<std::string>& args) {
    const char* exe = std::getenv("CQ_CRANEQUAY");
    ProcessLaunch launch;
    launch.program = exe != nullptr ? exe : CQ_CRANEQUAY_PATH;
    launch.args = args;
    return RunProgram(launch);
}

}  // namespace cqtest
