// cranequay: starts the game from the first scene in build order (or --scene), in a
// window or headless, and runs until quit, --frames or --seconds.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run.h"
#include "engine/core/application_info.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<app::Options> options = app::ParseCommandLine(args, &error);
    if (!options) {
        std::fprintf(stderr, "cranequay: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("cranequay %.*s\n", static_cast<int>(engine::Application::Version().size()),
                    engine::Application::Version().data());
        return 0;
    }
    return app::Run(*options);
}
