#pragma once
// Shared helpers for the test programs.
#include <QString>
#include <QTemporaryDir>

namespace testenv {
// A fresh temporary folder that is removed with the object.
QString makeTempDir(QTemporaryDir &dir);
}
