#pragma once
// Shared by the tests of the settings object: a settings folder of the
// test's own, and the texts of the message windows that come up.
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/tappinfo.h"
#include "components/tbwlabel_class.h"
#include "platform/fmx/forms.h"
#include "support/modal_closer.h"
#include "tests/components/dialog_support.h"

namespace appinfotest {

// Sets an environment variable (or unsets it for nullopt) and puts the old
// value back when it goes.
class TEnvironment {
public:
    TEnvironment(const char *name, const std::optional<QString> &value) : FName(name)
    {
        if (const char *old = std::getenv(name))
            FOld = QString::fromLocal8Bit(old);
        Set(value);
    }
    ~TEnvironment() { Set(FOld); }

private:
    void Set(const std::optional<QString> &value)
    {
        if (value)
            setenv(FName, value->toLocal8Bit().constData(), 1);
        else
            unsetenv(FName);
    }

    const char *FName;
    std::optional<QString> FOld;
};

// The caption and text of the active modal window: a message window of the
// program's own (its label) or a plain message box.
inline QString ModalText(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        return box->windowTitle() + "|" + box->text();
    TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm();
    if (!window)
        return "<no window>";
    for (TControl *control : dialogtest::ControlsOf(*window))
        if (auto *label = dynamic_cast<TbwLabel *>(control))
            return window->Caption() + "|" + label->Text();
    return window->Caption() + "|<no label>";
}

// Closes the active modal window, a message box with Ok.
inline void CloseModal(QWidget *modal)
{
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        box->accept();
    else if (TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm())
        window->SetModalResult(mrYes);
}

// For a child process that ends itself: every modal window that comes up
// has its caption and text written to standard error, then is closed.
inline std::unique_ptr<TModalCloser> ReportModalWindows()
{
    return std::make_unique<TModalCloser>([](QWidget *modal) {
        std::fprintf(stderr, "[%s]\n", ModalText(modal).toLocal8Bit().constData());
        CloseModal(modal);
    });
}

// A settings folder of the test's own under LOCALAPPDATA.
class SettingsFixture : public ::testing::Test {
public:
    static std::unique_ptr<TAppInfo> NewAppInfo(const QString &helpFileName = "gantrove.chm")
    {
        return std::make_unique<TAppInfo>("Gantrove", "1.0", "gantrove.ini", helpFileName);
    }

protected:
    QString Folder() const { return FBase.path() + "/Gantrove"; }
    QString IniPath() const { return Folder() + "/gantrove.ini"; }

    void SetContents(const QByteArray &bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Contents() const
    {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir FBase;
    TEnvironment FLocalAppData{"LOCALAPPDATA", FBase.path()};
};

} // namespace appinfotest
