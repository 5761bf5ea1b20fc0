// koten-tool: command-line access to a Koten data set.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "core/chars/unihan_place.h"
#include "tools/command_registry.h"
#include "tools/shelf_runs.h"
#include "tools/tool_common.h"

namespace koten::tool {
std::vector<CommandRegistration>& Commands() {
    static std::vector<CommandRegistration> commands;
    return commands;
}
}  // namespace koten::tool

namespace {

std::string g_strProgram = "koten-tool";

// The command args run when only it needs setting up: args start with its
// name, name no other command and ask for no help or version (which list
// or may reach the others). Setting up every command's options took more
// time than a search of a rare character.
const koten::tool::CommandRegistration* OnlyCommand(const std::vector<std::string>& args) {
    const auto& commands = koten::tool::Commands();
    if (args.empty()) return nullptr;
    const koten::tool::CommandRegistration* chosen = nullptr;
    for (const auto& c : commands)
        if (args[0] == c.name) chosen = &c;
    if (!chosen) return nullptr;
    for (const std::string& a : args) {
        if (a == "-h" || a.rfind("--h", 0) == 0 || a == "--version") return nullptr;
        if (a.size() > 1 && a[0] == '-' && a[1] != '-' && a.find('h') != std::string::npos) return nullptr;
        for (const auto& c : commands)
            if (&c != chosen && a == c.name) return nullptr;
    }
    return chosen;
}

// One run of koten-tool on args (without the program name): a fresh app,
// so that the shelf's runs over several books start alike.
int RunArgs(const std::vector<std::string>& args) {
    CLI::App app{"koten-tool: build, search and read a Koten data set"};
    // The character table is looked up only when --version is asked for.
    app.set_version_flag("--version", [] {
        return std::string("koten-tool ") + KOTEN_VERSION + "\n" + koten::UnihanVersionLine();
    });
    app.name(g_strProgram);
    app.require_subcommand(1);
    auto& commands = koten::tool::Commands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
    std::vector<std::pair<CLI::App*, std::function<int()>>> runners;
    std::string unusedBook;
    bool unusedAll = false;
    const koten::tool::CommandRegistration* only = OnlyCommand(args);
    for (auto& c : commands) {
        if (only && &c != only) continue;
        std::size_t before = app.get_subcommands({}).size();
        auto run = c.setup(app);
        auto subs = app.get_subcommands({});
        if (subs.size() > before) {
            CLI::App* sub = subs.back();
            if (sub->get_name() != c.name) {
                // OnlyCommand depends on the names being right.
                std::cerr << "koten-tool: internal error: the command registered as " << c.name << " is named "
                          << sub->get_name() << '\n';
                return 70;
            }
            // Taken out of the arguments by RunOnShelf before parsing; here
            // for --help.
            if (koten::tool::TakesBookOptions(sub->get_name())) {
                sub->add_option("--book", unusedBook, "A book on the shelf instead of --data (koten-tool books)");
                sub->add_flag("--all-books", unusedAll, "Every book on the shelf in turn, each line naming its book");
            }
            runners.emplace_back(sub, std::move(run));
        }
    }
    // After the subcommands, which would otherwise inherit it.
    app.footer(koten::tool::kDataLookupHelp);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 0) g_strProgram = argv[0];
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = koten::tool::RunOnShelf(args, RunArgs);
    return status >= 0 ? status : RunArgs(args);
}
