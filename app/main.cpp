// Program start.
#include <cstdio>

int main()
{
    std::printf("Gantrove 0.1.0\n");
    return 0;
}
