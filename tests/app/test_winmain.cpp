// The program start without a display: one plain line and exit code 1,
// before anything is made, instead of Qt's abort.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tappinfo.h"
#include "app/winmain.h"

TEST(WinMain, WithoutADisplaySaysSoAndEndsWithExitCodeOne)
{
    std::vector<std::pair<const char *, std::optional<QByteArray>>> saved;
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        saved.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
        qunsetenv(name);
    }
    testing::internal::CaptureStderr();
    const int code = WinMain();
    const std::string said = testing::internal::GetCapturedStderr();
    for (const auto &[name, value] : saved)
        if (value)
            qputenv(name, *value);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(said, "gantrove: no graphical display: set DISPLAY (X11) or WAYLAND_DISPLAY\n");
    EXPECT_EQ(AppInfo, nullptr);
}
