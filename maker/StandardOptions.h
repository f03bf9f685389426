#pragma once

#include "maker/MakerInfo.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// The two options every GNU program answers. Each program looks at them before it makes its
// application object, so that they answer on a terminal without a display and open no window.
namespace Maker
{

inline std::string replaced(std::string text, const char* marker, const char* value)
{
    if (const auto at = text.find(marker); at != std::string::npos)
        text.replace(at, std::strlen(marker), value);
    return text;
}

// When the first argument is "--help" or "--version", prints the answer to standard output and
// returns the exit status; otherwise returns nothing and the program goes on. usage is the
// program's own text, ending with a line break; the two options and the home page are added.
// inLanguage gives a text (usage in the context program, the lines of the two options in the
// context "StandardOptions", the words line in "Maker") in the interface language, in the
// terminal's encoding.
using TextTranslator = std::string (*)(const char* context, const char* text);

inline std::optional<int> answerStandardOption(int argc, char** argv, const char* program,
                                               const char* usage, TextTranslator inLanguage)
{
    if (argc < 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s (Lumo Vocabulary) %s\n%s\n%s\n", program, Version, CopyrightLine,
                    inLanguage("Maker", WordsLine).c_str());
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        const std::string options = inLanguage(
            "StandardOptions",
            QT_TRANSLATE_NOOP("StandardOptions", "      --help     display this help and exit\n"
                                                 "      --version  output version information "
                                                 "and exit\n"));
        const std::string homePage = inLanguage(
            "StandardOptions", QT_TRANSLATE_NOOP("StandardOptions", "Home page: <http://%1>"));
        std::printf("%s\n%s\n%s\n", inLanguage(program, usage).c_str(), options.c_str(),
                    replaced(homePage, "%1", HomePage).c_str());
        return 0;
    }
    return std::nullopt;
}

} // namespace Maker
