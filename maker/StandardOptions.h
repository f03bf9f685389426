#pragma once

#include "maker/MakerInfo.h"

#include <cstdio>
#include <cstring>
#include <optional>

// The two options every GNU program answers. Each program looks at them before it makes its
// application object, so that they answer on a terminal without a display and open no window.
namespace Maker
{

// When the first argument is "--help" or "--version", prints the answer to standard output and
// returns the exit status; otherwise returns nothing and the program goes on. usage is the
// program's own text, ending with a line break; the two options and the home page are added.
inline std::optional<int> answerStandardOption(int argc, char** argv, const char* program,
                                               const char* usage)
{
    if (argc < 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (Lumo Vocabulary) %s\n%s\n%s\n", program, Version, CopyrightLine,
                    WordsLine);
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n"
                    "      --help     display this help and exit\n"
                    "      --version  output version information and exit\n"
                    "\n"
                    "Home page: <http://%s>\n",
                    usage, HomePage);
        return 0;
    }
    return std::nullopt;
}

} // namespace Maker
