#pragma once
// The real main window, started on a settings folder of its own, searching
// folder trees that the tests make: set the inputs, press Search, serve the
// thread's synchronous calls until "Finished" (failing on a time-out instead
// of hanging), then read the grid and the detail pane.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "app/tappinfo.h"
#include "app/tmythread_class.h"
#include "platform/rtl/process.h"
#include "platform/rtl/threads.h"
#include "test_searchthread_support.h"

namespace e2e {

using searchtest::TimeLimit;
using searchtest::TTree;

struct TProcessEnded {
    int Code;
};

[[noreturn]] inline void ThrowProcessEnded(int exitCode)
{
    throw TProcessEnded{exitCode};
}

// What the user types and ticks before pressing Search.
struct TWindowRequest {
    String Paths{};
    String Include = "*";
    String Exclude{};
    String Text{};
    bool SubFolders = true;
    bool CaseSensitive = false;
    double Lines = 100;
};

// Serves the thread's calls one at a time until condition holds; false on
// the time-out. The event loop is left alone (it would serve a whole run of
// calls at once), so the condition and afterCalls see every call's effect.
inline bool ServeUntil(const std::function<bool()> &condition, const std::function<void()> &afterCalls = {})
{
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (CheckSynchronize()) {
            if (afterCalls)
                afterCalls();
        } else {
            std::this_thread::yield();
        }
    }
    return true;
}

// Serves calls for a while, for a walk that is expected to stand still.
inline void ServeFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        CheckSynchronize();
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

struct TWindowFixture : ::testing::Test {
    QTemporaryDir AppData;
    TForm1 *Form = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(AppData.isValid());
        qputenv("LOCALAPPDATA", AppData.path().toLocal8Bit());
        EndMainFormProcess = ThrowProcessEnded;
        AppInfo = new TAppInfo("Gantrove", "1.0", "gantrove.ini", "gantrove.chm");
        Form = TForm1::Create<TForm1>(nullptr);
        Form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form->Presentation()));
    }
    void TearDown() override
    {
        delete Form;
        delete AppInfo;
        AppInfo = nullptr;
        EndMainFormProcess = ExitProcessNow;
        qunsetenv("LOCALAPPDATA");
    }

    TForm1 &F() const { return *Form; }
    // The two copy commands, each with the grid column it copies.
    struct TCopyCommand {
        TAction *Action;
        int32 Column;
    };
    std::vector<TCopyCommand> CopyCommands() const
    {
        return {{F().actionCopyTheNamesOfTheSelectedFilesToClipboard, 0},
                {F().actionCopyThePathsOfTheSelectedFilesToTheClipboard, 5}};
    }

    void SetRequest(const TWindowRequest &r) const
    {
        F().pPaths->SetText(r.Paths);
        F().pIncludeFiles->SetText(r.Include);
        F().pExcludeFiles->SetText(r.Exclude);
        F().pToSearch->SetText(r.Text);
        F().chkIncludeSubFolders->SetIsChecked(r.SubFolders);
        F().chkCaseSensitiveSearch->SetIsChecked(r.CaseSensitive);
        F().pNumberOfLinesToShow->SetValue(r.Lines);
    }

    // A click with real input on a control of the window. The events are
    // delivered at once and nothing else runs, so no synchronous call of
    // the search is served during the click (QTest's clicks run the event
    // loop, which serves them).
    static void Click(TControl &control)
    {
        QWidget *widget = control.Presentation();
        const QPointF at = widget->rect().center();
        const QPointF global = widget->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }

    bool SearchEnded() const { return F().SearchThread && F().SearchThread->Finished(); }

    // True once the thread has ended and its last calls have been served.
    bool ServeUntilFinished(const std::function<void()> &afterCalls = {}) const
    {
        const bool ended = ServeUntil([this] { return SearchEnded(); }, afterCalls);
        CheckSynchronize();
        EXPECT_TRUE(ended) << "the search did not end in time";
        return ended && F().pLabelCurrent->Text() == "Finished";
    }

    // Presses Search and serves the search to its end.
    bool Search(const TWindowRequest &r, const std::function<void()> &afterCalls = {}) const
    {
        SetRequest(r);
        Click(*F().pBtnSearch);
        return ServeUntilFinished(afterCalls);
    }

    int32 Rows() const { return F().pStringGrid->GetRowCount(); }
    String Cell(int32 column, int32 row) const { return F().pStringGrid->GetCell(column, row); }
    TFileHit *Hit(int32 row) const { return static_cast<TFileHit *>(F().pStringGrid->GetRowData(row)); }
    int32 RowOf(const String &name) const
    {
        for (int32 row = 0; row < Rows(); ++row)
            if (Cell(0, row) == name)
                return row;
        return -1;
    }
    std::vector<String> SortedNames() const
    {
        std::vector<String> names;
        for (int32 row = 0; row < Rows(); ++row)
            names.push_back(Cell(0, row));
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<String> Pane() const
    {
        std::vector<String> lines;
        const TStrings &memo = *F().pMemoInfo->Lines();
        for (int32 i = 0; i < memo.Count(); ++i)
            lines.push_back(memo[i]);
        return lines;
    }
    // Makes row current, which shows it in the detail pane.
    void SelectRow(int32 row) const { F().pStringGrid->SetRow(row); }
};

} // namespace e2e
