// Web addresses: checked, then opened with posix_spawnp and no shell.
#include "engine/platform/open_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"

// Decides whether a web address may be opened and starts the desktop's opener for it. OpenURL has
// IsOpenableUrl check the text, OpenUrlCommand build the argument vector and the launcher start
// it. SpawnDetached, the default launcher, keeps each child's pid in a process-wide list that the
// next launch sweeps, so no call waits for an opener to finish. The child gets this process's
// environment through environ.
extern char** environ;

namespace engine {
namespace {

// Only TEXT is lowered, so PREFIX must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// Children of earlier openings, reaped when they are done so none stays a zombie.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapChildren() {
    auto& children = Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      // With WNOHANG, 0 means the child still runs, so it stays
                                      // listed. A pid (now reaped) or -1 (nothing to wait for)
                                      // drops the entry.
                                      return waitpid(pid, &status, WNOHANG) != 0;
                                  }),
                   children.end());
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* reason) {
    auto refuse = [&](std::string why) {
        if (reason != nullptr)
            *reason = std::move(why);
        return false;
    };
    if (url.empty())
        return refuse("the address is empty");
    if (url.size() > 2048)
        return refuse("the address is longer than 2048 characters");
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return refuse("only http:// and https:// addresses are opened");
    }
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return refuse("the address contains a space or a control character");
        }
    }
    // The host part ends at the first of these, so an '@' later in the path or query is not taken
    // for the end of a user name.
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (size_t at = host.rfind('@'); at != std::string_view::npos)
        host = host.substr(at + 1);
    if (host.empty() || host.front() == ':')
        return refuse("the address has no host name");
    return true;
}

std::vector<std::string> OpenUrlCommand(std::string_view url) {
    return {"xdg-open", std::string(url)};
}

bool SpawnDetached(const std::vector<std::string>& argv, std::string* error) {
    ReapChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from ARGV, which must stay unchanged until the spawn returns; ARGV must
    // hold at least the program's name.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // The error number is the return value, not errno, so strerror takes RESULT.
    int result = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (result != 0) {
        if (error != nullptr)
            *error = Format("cannot start {0}: {1}", argv[0], std::strerror(result));
        return false;
    }
    Children().push_back(pid);
    return true;
}

bool OpenURL(std::string_view url, const ProcessLauncher& launch) {
    std::string reason;
    if (!IsOpenableUrl(url, &reason)) {
        Debug::LogError(Format("not opening the address '{0}': {1}", url, reason));
        return false;
    }
    // Success means that the opener started, not that a page was shown.
    if (!launch(OpenUrlCommand(url), &reason)) {
        Debug::LogError(Format("cannot open the address '{0}': {1}. Open it by hand in a browser.",
                               url, reason));
        return false;
    }
    Debug::Log(Format("opening {0}", url));
    return true;
}

}  // namespace engine
