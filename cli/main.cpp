// zembrit-cli: the command-line tool; everything but the streams lives in
// RunCli.
#include "cli/run_cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return zembrit::cli::RunCli(argc, argv, std::cout, std::cerr);
}
