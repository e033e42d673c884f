#pragma once
// A window of the controls the search thread needs, a request builder, and
// helpers that run a search to its end while serving its synchronous calls.
#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/tmythread_class.h"
#include "components/tbwaniindicator_class.h"
#include "components/tbwbutton_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwlayout_class.h"
#include "components/tbwmemo_class.h"
#include "components/tbwstringgrid_class.h"
#include "platform/fmx/forms.h"
#include "platform/rtl/threads.h"

namespace searchtest {

// A label that records every text it takes and can act while it takes one,
// that is, while the search thread waits in its label call.
class TRecordingLabel : public TbwLabel {
public:
    using TbwLabel::TbwLabel;
    std::vector<String> Texts;
    std::function<void(const String &)> OnText;

protected:
    void TextChanged() override
    {
        TbwLabel::TextChanged();
        Texts.push_back(Text());
        if (OnText)
            OnText(Text());
    }
};

// An empty form with the controls of the search, the grid with six columns.
struct TSearchWindow {
    TForm *Form = TForm::CreateNew(nullptr);
    TRecordingLabel *Label = Add<TRecordingLabel>();
    TbwStringGrid *Grid = Add<TbwStringGrid>();
    TbwLayout *LayoutSearch = Add<TbwLayout>();
    TbwLayout *LayoutOptions = Add<TbwLayout>();
    TbwButton *BtnSearch = Add<TbwButton>();
    TbwButton *BtnPause = Add<TbwButton>();
    TbwButton *BtnStop = Add<TbwButton>();
    TbwButton *BtnClear = Add<TbwButton>();
    TbwButton *BtnContinue = Add<TbwButton>();
    TbwAniIndicator *AniIndicator = Add<TbwAniIndicator>();
    TbwMemo *Memo = Add<TbwMemo>();

    TSearchWindow()
    {
        for (const char *header : {"File", "File size (KB)", "Creation time", "Last access", "Last modification",
                                   "Path file"})
            Grid->AddColumn(header, 100);
    }
    ~TSearchWindow()
    {
        for (int32 row = 0; row < Grid->GetRowCount(); ++row)
            delete static_cast<TFileHit *>(Grid->GetRowData(row));
        delete Form;
    }
    TSearchWindow(const TSearchWindow &) = delete;
    TSearchWindow &operator=(const TSearchWindow &) = delete;

    int32 Rows() const { return Grid->GetRowCount(); }
    TFileHit *Hit(int32 row) const { return static_cast<TFileHit *>(Grid->GetRowData(row)); }
    // The names in column 0, in row order.
    std::vector<String> Names() const
    {
        std::vector<String> names;
        for (int32 row = 0; row < Rows(); ++row)
            names.push_back(Grid->GetCell(0, row));
        return names;
    }
    // The row whose name is name, or -1.
    int32 RowOf(const String &name) const
    {
        for (int32 row = 0; row < Rows(); ++row)
            if (Grid->GetCell(0, row) == name)
                return row;
        return -1;
    }

private:
    template <class T>
    T *Add()
    {
        auto *control = new T(Form);
        control->SetParent(Form);
        return control;
    }
};

struct TRequest {
    std::vector<String> Paths{};
    std::vector<String> Include{"*"};
    std::vector<String> Exclude{};
    String Text{};
    bool SubFolders = true;
    bool CaseSensitive = false;
    int32 Lines = 100;
    TSearchFilters Filters{};
};

inline TStringList ListOf(const std::vector<String> &values)
{
    TStringList list;
    for (const String &value : values)
        list.Add(value);
    return list;
}

inline std::unique_ptr<TMyThread> NewSearch(TSearchWindow &w, const TRequest &r)
{
    return std::make_unique<TMyThread>(true, ListOf(r.Paths), ListOf(r.Include), ListOf(r.Exclude), r.Text, w.Label,
                                       w.Grid, r.SubFolders, r.CaseSensitive, w.LayoutSearch, w.LayoutOptions,
                                       w.BtnSearch, w.BtnPause, w.BtnStop, w.BtnClear, w.BtnContinue,
                                       w.AniIndicator, w.Memo, r.Lines, r.Filters);
}

constexpr auto TimeLimit = std::chrono::seconds(30);

// Serves the thread's synchronous calls (and the event loop, for modal
// windows and timers) until it has ended. With afterCalls the event loop is
// left alone, so that every call is served here and afterCalls runs after
// each batch. A thread that does not end in time ends the test program,
// since its controls cannot be freed under it.
inline void ServeUntilFinished(TThread &thread, const std::function<void()> &afterCalls = {})
{
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    while (!thread.Finished()) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "The search thread did not end in time\n");
            std::abort();
        }
        if (CheckSynchronize()) {
            if (afterCalls)
                afterCalls();
        } else {
            if (!afterCalls)
                QApplication::processEvents();
            std::this_thread::yield();
        }
    }
    CheckSynchronize();
}

// Serves calls until the condition holds; false when it never does.
inline bool ServeUntil(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        CheckSynchronize();
        QApplication::processEvents();
        std::this_thread::yield();
    }
    return true;
}

// Runs the request to its end in the window.
inline void Search(TSearchWindow &w, const TRequest &r)
{
    const std::unique_ptr<TMyThread> thread = NewSearch(w, r);
    thread->Start();
    ServeUntilFinished(*thread);
}

// A temporary folder tree.
struct TTree {
    QTemporaryDir Dir;
    String Root = Dir.path();

    // By the names' own bytes: a name that is not UTF-8 is one that the
    // temporary folder cannot take away itself.
    ~TTree()
    {
        nftw(QFile::encodeName(Root).constData(),
             [](const char *path, const struct stat *, int, struct FTW *) { return ::remove(path) == 0 ? 0 : 1; }, 64,
             FTW_DEPTH | FTW_PHYS);
    }

    String Path(const String &relative) const { return Root + "/" + relative; }
    String Folder(const String &relative) const
    {
        QDir().mkpath(Path(relative));
        return Path(relative);
    }
    String File(const String &relative, const QByteArray &bytes) const
    {
        QFile file(Path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return Path(relative);
    }
};

} // namespace searchtest
