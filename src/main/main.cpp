#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Commands.h"
#include "app/RunOptions.h"
#include "platform/resources/DataFolder.h"

int main(int argc, char** argv) {
    sf::DataFolder::SetDefault(sf::DataFolder::FromCommandLine(argc, argv));
    const std::string_view program = argc > 0 ? std::string_view(argv[0]) : "stillfire";
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    std::string error;
    const std::optional<RunOptions> options = ParseRunOptions(args, error);
    if (!options) {
        std::cerr << "stillfire: " << error << "\n" << UsageText(program);
        return kExitUsage;
    }
    if (options->showHelp) {
        std::cout << UsageText(program);
        return 0;
    }
    switch (options->mode) {
        case RunOptions::Mode::Headless:
            return RunHeadless(*options, std::cout, std::cerr);
        case RunOptions::Mode::Simulate:
            return RunSimulation(*options, std::cout, std::cerr);
        case RunOptions::Mode::Default:
            break;
    }
    // No windowed play yet: the default run is the headless first stage.
    std::cout << "usage: " << program
              << " [--headless --stage N [--seed S] | --simulate --stage N --matches M "
                 "[--threads T] [--seed S]] (--help for more); playing stage 1 headless\n";
    RunOptions first = *options;
    first.stage = 1;
    return RunHeadless(first, std::cout, std::cerr);
}
