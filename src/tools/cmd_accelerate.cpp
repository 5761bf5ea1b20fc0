// koten-tool accelerate: adds the search accelerator (one file beside each
// of the three indexes, "<stem>-accel.bin") to an existing data set, or
// makes it again after the data set changed.
//
//   koten-tool accelerate [--data DIR]
//
// Exit status: 0 done, 1 the data set is not readable or a file could not
// be written (stderr says which).
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "bookbuild/progress_bar.h"
#include "core/dataset/accelerator_writer.h"
#include "tools/command_registry.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

int RunAccelerate(const std::string& data) {
    const std::string dir = ResolveDataDir(data);
    build::CProgressBar bar(1000);
    AcceleratorWriteOptions options;
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
        bar.Update(total ? done * 1000 / total : 0, "accelerator");
    };
    std::string error;
    const bool ok = WriteDataSetAccelerators(dir, "Index", options, &error);
    bar.Done();
    if (!ok) {
        std::cerr << "koten-tool: the accelerator could not be made: " << error << '\n';
        return 1;
    }
    std::cout << "accelerator written beside the indexes in " << dir << '\n';
    return 0;
}

const RegisterCommand kRegisterAccelerate{75, "accelerate", [](CLI::App& app) -> std::function<int()> {
    auto data = std::make_shared<std::string>();
    CLI::App* sub = app.add_subcommand(
        "accelerate", "Add the search accelerator to an existing data set (searches give the same results, faster)");
    sub->add_option("--data", *data, "Data directory (default: see koten-tool --help)");
    return [data] { return RunAccelerate(*data); };
}};

}  // namespace

}  // namespace koten::tool
