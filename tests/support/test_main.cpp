// Test entry point: pins time zone, locale and home folder so that no test
// depends on the machine it runs on, then starts a headless application.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

#include "test_env.h"

QString testenv::makeTempDir(QTemporaryDir &dir)
{
    dir.setAutoRemove(true);
    return dir.path();
}

int main(int argc, char **argv)
{
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    setlocale(LC_ALL, "C.UTF-8");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("LOCALAPPDATA");
    unsetenv("XDG_CONFIG_HOME");

    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    const QString runtime = home.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
