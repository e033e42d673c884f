// gantrove-cmd: the command interpreter that runs the removal batch after the
// program has ended. Called as "gantrove-cmd /c <batch file>".
#include <cstdio>
#include <string_view>

#include "batch.h"

int main(int argc, char **argv)
{
    const bool runSwitch = argc == 3 && (std::string_view(argv[1]) == "/c" || std::string_view(argv[1]) == "/C");
    if (!runSwitch) {
        std::fprintf(stderr, "usage: gantrove-cmd /c <batch file>\n");
        return 1;
    }
    return RunBatch(argv[2]);
}
