// The Help, home-page and About commands of the settings object, the
// program start's exception guard, and a message shown before the
// application is initialised.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <stdexcept>
#include <vector>

#include "app/winmain.h"
#include "components/aboutbox.h"
#include "components/tbwbutton_class.h"
#include "platform/os/shell.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "tests/app/appinfo_support.h"
#include "tests/components/test_images.h"

using namespace appinfotest;
using ::testing::ExitedWithCode;

namespace {
// Puts in a shell that records what it is asked to open and answers Answer;
// every modal window that comes up is recorded and closed.
class AppInfoCommands : public SettingsFixture {
protected:
    void SetUp() override
    {
        SetShellOpener([this](const String &target, const String &) {
            Opened.push_back(target);
            return Answer;
        });
        FCloser.setInterval(10);
        QObject::connect(&FCloser, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == FClosed)
                return;
            FClosed = modal;
            Messages.push_back(ModalText(modal));
            CloseModal(modal);
        });
        FCloser.start();
    }
    void TearDown() override { SetShellOpener({}); }

    // For a test that answers its windows itself.
    void StopClosing() { FCloser.stop(); }

    // A help file of the test's own beside the test program.
    QString HelpPath() const { return ExtractFilePath(ParamStr(0)) + HelpName; }

    int Answer = 42;
    std::vector<String> Opened;
    std::vector<QString> Messages;
    const QString HelpName = QStringLiteral("gantrove-test-%1.chm").arg(QCoreApplication::applicationPid());

private:
    QTimer FCloser;
    QPointer<QWidget> FClosed;
};

TEST_F(AppInfoCommands, MissingHelpFileIsReportedAndNothingStarts)
{
    const std::unique_ptr<TAppInfo> info = NewAppInfo(HelpName);
    EXPECT_EQ(info->OpenHelpFile(TWindowHandle()), 0);
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Messages, std::vector<QString>{"Gantrove|The file " + HelpPath() + " not exists"});
}

TEST_F(AppInfoCommands, HelpFileOpensWithTheShellEveryTime)
{
    QFile help(HelpPath());
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    const std::unique_ptr<TAppInfo> info = NewAppInfo(HelpName);
    EXPECT_EQ(info->OpenHelpFile(TWindowHandle()), 0);
    EXPECT_EQ(info->OpenHelpFile(TWindowHandle()), 0);
    EXPECT_EQ(Opened, (std::vector<String>{HelpPath(), HelpPath()}));
    EXPECT_TRUE(Messages.empty());

    Answer = 31;
    EXPECT_EQ(info->OpenHelpFile(TWindowHandle()), 0);
    help.remove();
    EXPECT_EQ(Opened.size(), 3u);
    EXPECT_EQ(Messages, std::vector<QString>{"Gantrove|Shellexecute error open Error to execute open help file: " +
                                             HelpPath()});
}

TEST_F(AppInfoCommands, ProductHomePageIsTheContactRecordsWebPage)
{
    const std::unique_ptr<TAppInfo> info = NewAppInfo(HelpName);
    TComponent owner(nullptr);
    EXPECT_EQ(info->OpenProductHomePage(&owner), 0);
    EXPECT_EQ(Opened, std::vector<String>{TAuthorInfo(nullptr).GetWebPage()});
    EXPECT_TRUE(Messages.empty());
}

TEST_F(AppInfoCommands, AboutWindowShowsTheProductVersionAndPicture)
{
    StopClosing();
    const std::unique_ptr<TAppInfo> info = NewAppInfo(HelpName);
    TTestPictures pictures;
    TComponent owner(nullptr);
    bool shown = false;
    const auto look = [&](TCommonCustomForm &window) {
        shown = true;
        EXPECT_EQ(window.Owner(), &owner);
        EXPECT_NE(dialogtest::FindByText<TbwLabel>(window, "Gantrove"), nullptr);
        EXPECT_NE(dialogtest::FindByText<TbwLabel>(window, "version 1.0"), nullptr);
        window.SetModalResult(mrOk);
    };
    std::unique_ptr<TModalCloser> about = std::make_unique<TModalCloser>([&](QWidget *) {
        if (TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm())
            look(*window);
    });
    EXPECT_EQ(info->ShowAboutBox(&owner, pictures.List(), 0), 0);
    EXPECT_TRUE(shown);
}

TEST_F(AppInfoCommands, GuardShowsWhatEscapes)
{
    const struct {
        const char *name;
        std::function<void()> steps;
        std::vector<QString> shown;
    } cases[] = {
        {"nothing", [] {}, {}},
        {"framework exception", [] { throw EIniFileException("Unable to write to x"); }, {"Unable to write to x"}},
        {"other exception", [] { throw std::runtime_error("not shown"); }, {""}},
        {"not an exception", [] { throw 5; }, {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        RunGuarded(c.steps);
        std::vector<QString> texts;
        for (const QString &m : Messages)
            texts.push_back(m.section('|', 1));
        EXPECT_EQ(texts, c.shown);
    }
}

// The settings object is made before the application is initialised: its
// folder message makes the Qt application on first need. The child process,
// a new run of this test alone, takes the test program's application away
// first.
TEST(AppInfoStart, FolderMessageShowsBeforeTheApplicationExists)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir base;
    const TEnvironment localAppData("LOCALAPPDATA", base.filePath("missing"));
    EXPECT_EXIT(
        {
            static_cast<QApplication *>(QCoreApplication::instance())->~QApplication();
            if (QCoreApplication::instance())
                std::_Exit(100);
            // Runs as the next application is made.
            qAddPreRoutine([] { ReportModalWindows().release(); });
            SettingsFixture::NewAppInfo();
        },
        ExitedWithCode(255), "\\[Gantrove\\|The directory .*/missing/Gantrove could not be created\\]");
}
} // namespace
