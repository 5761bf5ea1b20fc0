// Subcommands register themselves here (one file per subcommand), so main
// stays a fixed list-free dispatcher.
#pragma once

#include <functional>
#include <vector>

namespace CLI {
class App;
}

namespace koten::tool {

// Adds a subcommand to the app; the returned callback runs it and gives the
// exit status. It is called only when the subcommand was chosen.
using CommandSetup = std::function<std::function<int()>(CLI::App& app)>;

struct CommandRegistration {
    int order;         // position in --help
    const char* name;  // the subcommand's name, as setup adds it
    CommandSetup setup;
};

std::vector<CommandRegistration>& Commands();

struct RegisterCommand {
    RegisterCommand(int order, const char* name, CommandSetup setup) {
        Commands().push_back({order, name, std::move(setup)});
    }
};

}  // namespace koten::tool
