// koten-tool: command-line access to a Koten data set.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>

#include "core/chars/unihan_place.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {
std::vector<CommandRegistration>& Commands() {
    static std::vector<CommandRegistration> commands;
    return commands;
}
}  // namespace koten::tool

int main(int argc, char** argv) {
    CLI::App app{"koten-tool: build, search and read a Koten data set"};
    // The character table is looked up only when --version is asked for.
    app.set_version_flag("--version", [] {
        return std::string("koten-tool ") + KOTEN_VERSION + "\n" + koten::UnihanVersionLine();
    });
    app.require_subcommand(1);
    auto& commands = koten::tool::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    for (auto& c : commands) {
        std::size_t before = app.get_subcommands({}).size();
        auto run = c.setup(app);
        auto subs = app.get_subcommands({});
        if (subs.size() > before) runners.emplace_back(subs.back(), std::move(run));
    }
    // After the subcommands, which would otherwise inherit it.
    app.footer(koten::tool::kDataLookupHelp);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    for (auto& [sub, run] : runners) {
        if (!sub->parsed()) continue;
        try {
            return run();
        } catch (const koten::tool::NoDataSet&) {
            return 1;
        }
    }
    return 1;
}
