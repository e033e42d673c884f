// Pause, continue, stop and clear from the real window in sequences, with
// the button states checked against every row of one table after each step;
// second searches, clearing 500 rows, and the folder buttons.
#include <array>
#include <set>

#include "platform/fmx/dialogservice.h"
#include "platform/fmx/platformservices.h"
#include "platform/rtl/fileutils.h"
#include "test_search_e2e_support.h"

using namespace e2e;

namespace {
// Drives the search window through its buttons and actions, and checks what the user would see
// after a step. The control tests run their actions through Step, which snapshots eight controls,
// performs the action and hands the old states to ExpectRow. That method derives the wanted states
// by laying one row of Table over the snapshot, so a state the row leaves open must stay
// unchanged. TRow values index Table directly, so both must keep the same order. The folder tests
// at the end replace the dialog service with a scripted picker and compare the path field before
// and after a click.
enum TRow { Start, Searching, Paused, Continued, Stopped, Cleared, Finished };

// E enabled, D disabled, V visible, H hidden; "-" and a missing second
// letter: as before the step.
struct TExpectedRow {
    const char *Name;
    const char *Layouts, *Search, *Pause, *Stop, *Clear, *Continue, *AniIndicator;
};

// One row per TRow value, in the same order, because the enum value is used as the index. A
// one-letter code checks visibility too, by requiring that it did not change: "D" for Pause in the
// finished row keeps it visible after "DV" in the stopped row.
const TExpectedRow Table[] = {
    {"start", "-", "E", "D", "D", "D", "DH", "DH"},
    {"searching", "D", "D", "E", "E", "D", "DH", "EV"},
    {"paused", "D", "D", "DH", "E", "E", "EV", "DH"},
    {"continued", "D", "D", "EV", "E", "D", "DH", "EV"},
    {"stopped", "E", "E", "DV", "D", "E", "DH", "DH"},
    {"cleared", "-", "E", "DV", "D", "D", "DH", "DH"},
    {"finished", "E", "E", "D", "D", "E", "D", "DH"},
};

// Holds a control's own two flags, as read from the window or as predicted from the table.
struct TFlags {
    bool Enabled, Visible;
};
using TSnapshot = std::array<TFlags, 8>;

// Gives each test a window and a tree of 40 matching files, enough for a walk to be caught part
// way.
struct ControlFromTheWindow : TWindowFixture {
    TTree Tree;
    // Both places are read before any search, since pausing moves Continue to where Pause stood.
    TPointF ContinueHome, PausePlace;

    void SetUp() override
    {
        // The base fixture comes first, because F() is used right after it to read the buttons.
        TWindowFixture::SetUp();
        for (int i = 0; i < 40; ++i)
            Tree.File(QString("f%1.txt").arg(i, 2, 10, QChar('0')), "one\nneedle\n");
        // The number is padded to two digits, giving f00.txt to f39.txt. Only the second line
        // matches, so a selected row fills the pane with two entries: the path and one line.
        ContinueHome = F().pBtnContinue->Position()->Point();
        PausePlace = F().pBtnPause->Position()->Point();
        SetRequest({.Paths = Tree.Root, .Text = "needle"});
    }

    // Layouts, then the five buttons, then the busy indicator.
    std::array<TControl *, 8> Controls() const
    {
        TForm1 &f = F();
        // The order here is shared with the codes in Applied and with TSnapshot; a control added
        // or moved in one place needs the same change in the others.
        return {f.pLayoutSearch, f.pLayoutOptions, f.pBtnSearch, f.pBtnPause,
                f.pBtnStop,      f.pBtnClear,      f.pBtnContinue, f.pAniIndicator};
    }
    TSnapshot Snapshot() const
    {
        TSnapshot snapshot;
        const auto controls = Controls();
        for (size_t i = 0; i < controls.size(); ++i)
            snapshot[i] = {controls[i]->Enabled(), controls[i]->Visible()};
        return snapshot;
    }

    // The states after a step that applies row to the states before.
    static TSnapshot Applied(TRow row, TSnapshot states)
    {
        const TExpectedRow &r = Table[row];
        // Layouts appears twice since one column of the table covers both layout panels, which
        // turns seven codes into eight entries.
        const char *codes[] = {r.Layouts, r.Layouts, r.Search, r.Pause, r.Stop, r.Clear, r.Continue, r.AniIndicator};
        for (size_t i = 0; i < states.size(); ++i) {
            const String code = codes[i];
            // Letters are read separately. For "DH" both flags become false; for "E" the control
            // becomes enabled and keeps its visibility; for "-" nothing changes.
            if (code[0] != '-')
                states[i].Enabled = code[0] == 'E';
            if (code.size() > 1)
                states[i].Visible = code[1] == 'V';
        }
        return states;
    }

    // Requires before to be taken ahead of the action; a snapshot taken afterwards would make
    // every unchanged-state check pass by itself.
    void ExpectRow(TRow row, const TSnapshot &before) const
    {
        const TExpectedRow &expected = Table[row];
        const TSnapshot wantedStates = Applied(row, before);
        const auto controls = Controls();
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_EQ(controls[i]->Enabled(), wantedStates[i].Enabled)
                << expected.Name << ": " << controls[i]->Name().toStdString();
            EXPECT_EQ(controls[i]->Visible(), wantedStates[i].Visible)
                << expected.Name << ": " << controls[i]->Name().toStdString();
        }
        // Continue takes Pause's place in the paused row and must be back home in all others, so
        // leaving the pause by Continue, Stop or Clear is covered alike.
        const TPointF continueAt = F().pBtnContinue->Position()->Point();
        const TPointF wanted = row == Paused ? PausePlace : ContinueHome;
        EXPECT_EQ(continueAt.X, wanted.X) << expected.Name;
        EXPECT_EQ(continueAt.Y, wanted.Y) << expected.Name;
        ExpectAlso(row);
    }

    // The table's "also" column.
    void ExpectAlso(TRow row) const
    {
        TForm1 &f = F();
        switch (row) {
        case Paused:
        case Stopped:
            EXPECT_TRUE(f.pStringGrid->IsFocused());
            // A pause or stop can come before any row has been served, and then there is nothing
            // to select and the pane must be empty.
            if (Rows() > 0) {
                EXPECT_EQ(f.pStringGrid->GetSelected(), 0);
                // A failed ASSERT leaves just this method, which is enough to keep Pane()[0] from
                // being read on an empty pane.
                ASSERT_FALSE(Pane().empty());
                EXPECT_EQ(Pane()[0], "Path: " + Cell(5, 0));
                EXPECT_EQ(Pane().size(), 2u);
            } else {
                EXPECT_TRUE(Pane().empty());
            }
            break;
        case Cleared:
            EXPECT_EQ(f.pLabelCurrent->Text(), "");
            EXPECT_EQ(Rows(), 0);
            EXPECT_TRUE(Pane().empty());
            EXPECT_TRUE(f.pToSearch->IsFocused());
            EXPECT_EQ(f.SearchThread, nullptr);
            break;
        case Finished:
            EXPECT_EQ(f.pLabelCurrent->Text(), "Finished");
            break;
        default:
            break;
        }
    }

    // Runs one step and checks the row it leads to. A clear (also the one
    // that starts a search) ends a running thread first, whose last call
    // applies the finished row during the wait.
    void Step(TRow row, const std::function<void()> &action) const
    {
        SCOPED_TRACE(Table[row].Name);
        // Read before the action, because a clear sets SearchThread to null.
        const bool running = F().SearchThread && !F().SearchThread->Finished();
        // Take Clear while paused: the layouts are disabled, the finished row enables them, and
        // the "-" of the cleared row keeps that. Without the finished row in between, the test
        // would wrongly expect them disabled.
        const bool ends = running && (row == Cleared || row == Searching);
        const TSnapshot before = ends ? Applied(Finished, Snapshot()) : Snapshot();
        action();
        ExpectRow(row, before);
    }

    void PressSearch() const { Click(*F().pBtnSearch); }
    void PressPause() const { Click(*F().pBtnPause); }
    void PressContinue() const { Click(*F().pBtnContinue); }
    void PressStop() const { Click(*F().pBtnStop); }
    void PressClear() const { Click(*F().pBtnClear); }
    void ServeToEnd() const { ASSERT_TRUE(ServeUntilFinished()); }
    // Serves calls until the grid holds more than rows rows with their records.
    void ServeBeyond(int32 rows) const
    {
        // The last row must have its record as well, so that a caller never goes on between the
        // arrival of a row and that of its record.
        ASSERT_TRUE(ServeUntil([&] { return Rows() > rows && Hit(Rows() - 1) != nullptr; }));
    }
    // A paused walk posts the file it was at, then stands still.
    void ExpectStandingStill() const
    {
        // The first wait takes in the call already posted when the pause came; the count is taken
        // after it, so that late row is not mistaken for progress.
        ServeFor(50);
        const int32 rows = Rows();
        ServeFor(150);
        EXPECT_EQ(Rows(), rows);
        // An ended walk would also add no rows, so the thread must still be alive.
        EXPECT_FALSE(F().SearchThread->Finished());
    }
};

TEST_F(ControlFromTheWindow, PauseContinueStopClearAndSearchAgain)
{
    {
        SCOPED_TRACE("start");
        // The resource shows and enables every one of them.
        TSnapshot resource;
        // With all flags true beforehand, the start row's "D" for Pause means disabled yet still
        // visible, and "-" means the layouts stay enabled.
        resource.fill({true, true});
        ExpectRow(Start, resource);
        EXPECT_EQ(F().pLabelCurrent->Text(), "");
        EXPECT_FALSE(F().pLabelCurrent->Enabled());
    }
    Step(Searching, [&] { PressSearch(); });
    ServeBeyond(0);
    Step(Paused, [&] { PressPause(); });
    ExpectStandingStill();
    Step(Continued, [&] { PressContinue(); });
    // Rows() is evaluated before the wait begins, so this passes only when a new row arrives after
    // Continue.
    ServeBeyond(Rows());
    Step(Paused, [&] { PressPause(); });
    Step(Stopped, [&] { PressStop(); });
    Step(Finished, [&] { ServeToEnd(); });
    // Fewer than all 40 files shows that Stop cut the walk short instead of letting it run out.
    EXPECT_LT(Rows(), 40);
    Step(Cleared, [&] { PressClear(); });
    Step(Searching, [&] { PressSearch(); });
    Step(Finished, [&] { ServeToEnd(); });
    EXPECT_EQ(Rows(), 40);
    Step(Searching, [&] { PressSearch(); });
    // The old rows must go with the click itself, before the new search has had its calls served;
    // otherwise the count below could reach 80.
    EXPECT_EQ(Rows(), 0);
    Step(Finished, [&] { ServeToEnd(); });
    EXPECT_EQ(Rows(), 40);
    Step(Cleared, [&] { PressClear(); });
}

TEST_F(ControlFromTheWindow, StopWhileSearchingThenANewSearchBeforeTheThreadHasEnded)
{
    Step(Searching, [&] { PressSearch(); });
    ServeBeyond(2);
    Step(Stopped, [&] { PressStop(); });
    // The thread still waits in a call; the new search ends it first.
    EXPECT_FALSE(F().SearchThread->Finished());
    Step(Searching, [&] { PressSearch(); });
    EXPECT_EQ(Rows(), 0);
    Step(Finished, [&] { ServeToEnd(); });
    EXPECT_EQ(Rows(), 40);
    Step(Searching, [&] { PressSearch(); });
    Step(Stopped, [&] { PressStop(); });
    Step(Finished, [&] { ServeToEnd(); });
    // Stop and Clear also act on a thread that has ended.
    Step(Stopped, [&] { F().actionStop->Execute(); });
    Step(Cleared, [&] { PressClear(); });
}

TEST_F(ControlFromTheWindow, PauseOnAnEmptyGridThenClearWhilePaused)
{
    Step(Searching, [&] { PressSearch(); });
    // No call has been served yet, so the grid is empty.
    Step(Paused, [&] { PressPause(); });
    Step(Continued, [&] { PressContinue(); });
    ServeBeyond(1);
    Step(Paused, [&] { PressPause(); });
    ExpectStandingStill();
    // The walk wakes, ends and is freed, its rows and records with it.
    Step(Cleared, [&] { PressClear(); });
    Step(Searching, [&] { PressSearch(); });
    Step(Finished, [&] { ServeToEnd(); });
    Step(Cleared, [&] { PressClear(); });
}

// The stopped row's "DV" shows Pause again, and the finished row's plain "D" must leave it shown
// but disabled.
TEST_F(ControlFromTheWindow, StopWhilePausedPutsContinueBackAndEndsFinished)
{
    Step(Searching, [&] { PressSearch(); });
    ServeBeyond(0);
    Step(Paused, [&] { PressPause(); });
    Step(Stopped, [&] { PressStop(); });
    Step(Finished, [&] { ServeToEnd(); });
    EXPECT_TRUE(F().pBtnPause->Visible());
    EXPECT_FALSE(F().pBtnPause->Enabled());
    Step(Searching, [&] { PressSearch(); });
    Step(Finished, [&] { ServeToEnd(); });
}

TEST_F(ControlFromTheWindow, ASecondSearchNeverShowsRowsOfTheFirst)
{
    TTree other;
    std::set<String> otherFiles;
    for (int i = 0; i < 30; ++i)
        otherFiles.insert(other.File(QString("other%1.txt").arg(i), "needle\n"));
    ASSERT_TRUE(Search({.Paths = Tree.Root, .Text = "needle"}));
    ASSERT_EQ(Rows(), 40);
    // Stays true once set, because a stale row might be on the grid for a moment during the search
    // and be gone by the end.
    bool mixed = false;
    const auto check = [&] {
        for (int32 row = 0; row < Rows(); ++row)
            mixed = mixed || Cell(5, row).startsWith(Tree.Root + "/");
    };
    ASSERT_TRUE(Search({.Paths = other.Root, .Text = "needle"}, check));
    EXPECT_FALSE(mixed);
    // The rows are the second search's own: each of its files once.
    std::set<String> shown;
    for (int32 row = 0; row < Rows(); ++row)
        shown.insert(Cell(5, row));
    // The count is needed beside the set, which would hide a file listed twice.
    EXPECT_EQ(Rows(), 30);
    EXPECT_EQ(shown, otherFiles);
}

TEST_F(ControlFromTheWindow, ClearAfter500RowsFreesEveryRecord)
{
    TTree many;
    for (int i = 0; i < 500; ++i)
        many.File(QString("m%1.txt").arg(i), "x");
    ASSERT_TRUE(Search({.Paths = many.Root}));
    ASSERT_EQ(Rows(), 500);
    for (int32 row = 0; row < Rows(); ++row)
        ASSERT_NE(Hit(row), nullptr) << row;
    // LeakSanitizer reports any record that the clear did not free.
    PressClear();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(F().SearchThread, nullptr);
}

TEST_F(ControlFromTheWindow, FreeingTheWindowEndsAPausedSearchAndFreesItsRecords)
{
    PressSearch();
    ServeBeyond(1);
    PressPause();
    // The thread is asleep in its pause here, so the delete must wake and end it before it can
    // return.
    delete Form;
    Form = nullptr;
}

// The folder picker of the dialog service, answered by the test.
class TPickerAnswer : public IFMXDialogService {
public:
    bool Chosen = true;
    String Folder;
    String Caption, StartFolder;
    int Calls = 0;

    void ShowMessage(const String &) override {}
    bool SelectDirectory(const String &caption, const String &startFolder, String &folder) override
    {
        ++Calls;
        Caption = caption;
        StartFolder = startFolder;
        // A cancelled answer hands back an empty folder even when Folder is set.
        folder = Chosen ? Folder : String();
        return Chosen;
    }
};

// Registers Picker by its address, so the registration must be undone before the fixture is
// destroyed.
struct FolderButtons : TWindowFixture {
    TPickerAnswer Picker;
    IFMXDialogService *Saved = nullptr;

    void SetUp() override
    {
        TWindowFixture::SetUp();
        // The earlier service is fetched before the replacement is added; a null Saved later means
        // there was none to restore.
        TPlatformServices::Current().SupportsPlatformService(Saved);
        TPlatformServices::Current().AddPlatformService<IFMXDialogService>(&Picker);
    }
    void TearDown() override
    {
        if (Saved)
            TPlatformServices::Current().AddPlatformService<IFMXDialogService>(Saved);
        else
            TPlatformServices::Current().RemovePlatformService<IFMXDialogService>();
        TWindowFixture::TearDown();
    }
};

TEST_F(FolderButtons, AddAppendsAndSetReplacesTheChosenFolder)
{
    // Add joins with ";" only when the field already holds something: "/tmp/Temp" becomes
    // "/tmp/Temp;/srv/Data", while an empty field gets "/srv/Data" without a separator.
    const struct {
        TControl *button;
        const char *before;
        const char *after;
    } cases[] = {
        {F().pBtnAddFolder, "/tmp/Temp", "/tmp/Temp;/srv/Data"},
        {F().pBtnSetFolder, "/tmp/Temp", "/srv/Data"},
        {F().pBtnAddFolder, "", "/srv/Data"},
        {F().pBtnSetFolder, "", "/srv/Data"},
    };
    Picker.Folder = "/srv/Data";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button->Name().toStdString() + " on '" + c.before + "'");
        F().pPaths->SetText(c.before);
        Click(*c.button);
        EXPECT_EQ(F().pPaths->Text(), c.after);
        EXPECT_EQ(Picker.Caption, "Select a folder");
        EXPECT_EQ(Picker.StartFolder, GetCurrentDir());
    }
    EXPECT_EQ(Picker.Calls, 4);
}

TEST_F(FolderButtons, ACancelledPickerOrAnEmptyFolderChangesNothing)
{
    const struct {
        bool chosen;
        const char *folder;
    } answers[] = {{false, "/srv/Data"}, {true, ""}};
    for (const auto &answer : answers) {
        Picker.Chosen = answer.chosen;
        Picker.Folder = answer.folder;
        for (TControl *button : {(TControl *)F().pBtnAddFolder, (TControl *)F().pBtnSetFolder}) {
            F().pPaths->SetText("/tmp/Temp");
            Click(*button);
            EXPECT_EQ(F().pPaths->Text(), "/tmp/Temp") << button->Name().toStdString();
        }
    }
    // Two answers times two buttons. The count shows that the picker was really asked, so the
    // unchanged text is not the result of a click that did nothing.
    EXPECT_EQ(Picker.Calls, 4);
}
} // namespace
