// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the texts made from the command table that the build installs:
//   tessaly-cli-docs man FILE | bash-completion FILE | readme
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/command_docs.h"

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    std::string text;
    if (what == "man") {
        text = tessaly::ManPage(TESSALY_VERSION);
    } else if (what == "bash-completion") {
        text = tessaly::BashCompletion();
    } else if (what == "readme") {
        std::fputs(tessaly::ReadmeUsageBlock().c_str(), stdout);
        return 0;
    } else {
        std::fputs("usage: tessaly-cli-docs man FILE | bash-completion FILE | readme\n", stderr);
        return 2;
    }
    if (argc != 3) {
        std::fputs("tessaly-cli-docs: a file to write is needed\n", stderr);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "tessaly-cli-docs: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
