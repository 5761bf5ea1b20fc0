// Runs the built koten-tool as a separate process and captures its exit
// status, stdout and stderr through files in a scratch directory.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace koten::test {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// args must already be shell-safe (quote paths).
inline ToolRun RunTool(const TempDir& scratch, const std::string& args) {
    const std::string cmd = std::string("'") + KOTEN_TOOL_PATH + "' " + args + " >'" +
                            scratch.File("tool.stdout") + "' 2>'" + scratch.File("tool.stderr") + "'";
    const int raw = std::system(cmd.c_str());
    ToolRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = scratch.Read("tool.stdout");
    r.err = scratch.Read("tool.stderr");
    return r;
}

}  // namespace koten::test
