// Runs the `wildpaw` binary with a command line and keeps what it printed on stdout and on
// stderr apart, for the tests of its tools (prefs, events).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/RunCommand.h"
#include "support/TempFolder.h"

struct Outcome {
    int exit_code = -1;
    std::string out;  // stdout only
    std::string err;  // stderr only
};

// `args` go through the shell as written; stderr passes through a file in `scratch`.
inline Outcome Wildpaw(const std::string& args, const TempFolder& scratch) {
    const std::string err_file = scratch.file("stderr.txt");
    // Built by appending: GCC 12's optimised build mistakes a chain of `+` on a temporary
    // for a copy past its end.
    std::string command = WILDPAW_BINARY;
    command.append(" ").append(args).append(" 2>").append(err_file);
    const CommandResult run = RunCommand(command);
    Outcome r{run.exit_code, run.out, {}};
    std::ifstream in(err_file);
    r.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(err_file);
    return r;
}
