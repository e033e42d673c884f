// Program start.
#include "app/winmain.h"

int main()
{
    return WinMain();
}
