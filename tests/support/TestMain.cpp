// The program of a test folder: runs the test class its first argument
// names (see TestMain.h).

#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestRegistry::Runner> &registry()
{
    static std::map<std::string, TestRegistry::Runner> tests;
    return tests;
}

std::string baseName(const char *path)
{
    std::string name(path);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

int listTests(const char *program, const char *unknown)
{
    if (unknown)
        std::fprintf(stderr, "Unknown test: %s\n", unknown);
    std::fprintf(stderr, "Usage: %s TEST [QtTest options]\nTests:\n", program);
    for (const auto &entry : registry())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
    return 2;
}

} // namespace

namespace TestRegistry {

bool add(const char *sourceFile, Runner run)
{
    registry()[baseName(sourceFile)] = run;
    return true;
}

int runNamed(int argc, char **argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return listTests(argv[0], nullptr);
    const auto found = registry().find(argv[1]);
    if (found == registry().end())
        return listTests(argv[0], argv[1]);
    // The test sees the program and its own options only, as it would in
    // a program of its own.
    for (int i = 1; i + 1 < argc; ++i)
        argv[i] = argv[i + 1];
    argv[argc - 1] = nullptr;
    return found->second(argc - 1, argv);
}

} // namespace TestRegistry

int main(int argc, char **argv)
{
    return TestRegistry::runNamed(argc, argv);
}
