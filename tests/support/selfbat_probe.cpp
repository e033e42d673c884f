// Runs the self-removal routine in a process of its own, so that the test
// survives the routine's exit. Arguments: the form to call ("lists", "files"
// or "name"), then "f:<file>" and "d:<folder>" entries, where "<NUL>" stands
// for U+0000. When the batch starts the routine ends the process with 0;
// otherwise this prints its answer (or "raised" for an exception) and exits
// with 3, showing that the program went on.
#include <cstdio>
#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/filename.h"
#include "utility/selfbat.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    TStringList files;
    TStringList folders;
    for (int i = 2; i < argc; ++i) {
        const String entry = FileNameFromBytes(argv[i], std::strlen(argv[i])).replace("<NUL>", QChar(0));
        (entry.startsWith("d:") ? folders : files).Add(entry.mid(2));
    }
    const String form = argv[1];
    try {
        const int32 result = form == "lists"   ? RemoveFilesAndSelf(files, folders)
                             : form == "files" ? RemoveFilesAndSelf(files)
                                               : RemoveFilesAndSelf(files[0]);
        std::printf("returned %d\n", result);
    } catch (const Exception &) {
        std::printf("raised\n");
    }
    return 3;
}
