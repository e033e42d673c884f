/*
 * Checks the date edit and the time edit, which each hold one full date-time and show a part of
 * it. Values count days, with the time of day as the fraction. The first tests work on the value
 * alone or load it from form text; ShownEdits puts both edits on a visible form, sends keys to
 * their Qt widgets and collects the moments reported through OnChange. The last test swaps the
 * global locale and format settings, which the edits read, and puts them back afterwards.
 */
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include "platform/fmx/dateedit.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/rtl/datetime.h"
#include "tests/platform/fmx/fmx_test.h"

// A form class with published members, so that a form resource can fill Day and Clock and connect
// EditChange by name.
class TDateForm : public TForm {
    FMX_CLASS(TDateForm)

public:
    using TForm::TForm;
    TDateEdit *Day = nullptr;
    TTimeEdit *Clock = nullptr;
    int Changes = 0;
    void EditChange(TObject *) { ++Changes; }
};
// The names given here are the ones the resource text uses: "object Day" sets the Day field, and
// "OnChange = EditChange" finds the method.
FMX_REGISTER_CLASS(TDateForm, TForm, [](TPublisher<TDateForm> &p) {
    p.Field("Day", &TDateForm::Day);
    p.Field("Clock", &TDateForm::Clock);
    p.Method("EditChange", &TDateForm::EditChange);
});

namespace {
// This is day 45356; with half past two, about 0.604 of a day, the sum is roughly 45356.604.
const TDateTime March5 = EncodeDate(2024, 3, 5);
const TDateTime HalfPastTwo = EncodeTime(14, 30, 0, 0);

TEST(TCustomDateTimeEdit, StartsAtTheMomentItIsMade)
{
    // The clock can't be fixed, so the edit's moment is held between one reading taken before it
    // is made and one after.
    const TDateTime before = Now();
    TDateEdit edit(nullptr);
    EXPECT_GE(edit.DateTime(), before);
    EXPECT_LE(edit.DateTime(), Now());
}

struct PartsCase {
    TDateTime DateTime;
    TDateTime Date, Time;
};

TEST(TCustomDateTimeEdit, DateAndTimeAreTheWholeDaysAndTheTimeOfDay)
{
    const PartsCase cases[] = {
        {March5 + HalfPastTwo, March5, HalfPastTwo},
        {March5, March5, 0},
        {0.25, 0, 0.25},
        {-1.25, -1, 0.25}, // 29 December 1899, 6 o'clock
    };
    for (const PartsCase &c : cases) {
        TTimeEdit edit(nullptr);
        edit.SetDateTime(c.DateTime);
        EXPECT_EQ(edit.Date(), c.Date) << c.DateTime;
        // Near, not equal: a double of about 45356 has steps of some 7e-12, so the fraction taken
        // out of the sum differs slightly from the one put in.
        EXPECT_NEAR(edit.Time(), c.Time, 1e-10) << c.DateTime;
    }
}

TEST(TCustomDateTimeEdit, SettingOnePartKeepsTheOther)
{
    TDateEdit date(nullptr);
    date.SetDateTime(March5 + HalfPastTwo);
    // The 0.9 is a time of day that SetDate must ignore; the edit keeps its own 14:30.
    date.SetDate(EncodeDate(2023, 12, 31) + 0.9);
    EXPECT_EQ(date.DateTime(), EncodeDate(2023, 12, 31) + HalfPastTwo);
    TTimeEdit time(nullptr);
    time.SetDateTime(March5 + HalfPastTwo);
    // Here the date of 1999 is the part to ignore, and the time is kept down to its milliseconds.
    time.SetTime(EncodeDate(1999, 1, 1) + EncodeTime(8, 15, 30, 250));
    EXPECT_EQ(time.DateTime(), March5 + EncodeTime(8, 15, 30, 250));
    time.SetDateTime(-1.25);
    time.SetTime(0.5);
    // Before day 0 the time counts away from zero, so noon on day -1 is -1.5. Plain addition would
    // give -0.5, which lies on day 0.
    EXPECT_EQ(time.DateTime(), -1.5);
}

// The settings keep a bound as one date-time: the date edit gets it, the
// time edit gets the date edit's, and the date plus the time give it back.
TEST(TCustomDateTimeEdit, ABoundSplitIntoTheTwoEditsComesBackWhole)
{
    const TDateTime bound = March5 + HalfPastTwo;
    TDateEdit date(nullptr);
    TTimeEdit time(nullptr);
    date.SetDateTime(bound);
    time.SetDateTime(date.DateTime());
    EXPECT_EQ(date.Date(), March5);
    EXPECT_NEAR(time.Time(), HalfPastTwo, 1e-10);
    // The sum is compared exactly, although the time alone is not: adding the fraction back to the
    // same whole day restores the original double.
    EXPECT_EQ(date.Date() + time.Time(), bound);
}

TEST(TCustomDateTimeEdit, OnChangeFollowsEachChangeByCode)
{
    TTimeEdit edit(nullptr);
    edit.SetDateTime(March5);
    int changes = 0;
    edit.OnChange = [&](TObject *) { ++changes; };
    // Setting the value it already has raises nothing, and neither does the second SetTime. The
    // first SetTime and the SetDate make the two.
    edit.SetDateTime(March5);
    edit.SetTime(HalfPastTwo);
    edit.SetTime(HalfPastTwo);
    edit.SetDate(March5 + 1);
    EXPECT_EQ(changes, 2);
}

TEST(TCustomDateTimeEdit, LoadsFromAResourceWithoutRaisingOnChange)
{
    TDateForm form(nullptr);
    ReadComponentText(form,
                      "object DateForm: TDateForm\n"
                      "  object Day: TDateEdit\n    DateTime = 45356.5\n    OnChange = EditChange\n  end\n"
                      "  object Clock: TTimeEdit\n    Format = 'hh:nn'\n    Time = 0.25\n"
                      "    OnChange = EditChange\n  end\n"
                      "end\n",
                      "dates.fmx");
    // Noon on 5 March 2024, with the fraction kept although the date edit shows just the day.
    EXPECT_EQ(form.Day->DateTime(), 45356.5);
    EXPECT_EQ(form.Clock->Time(), 0.25);
    EXPECT_EQ(form.Clock->Format(), "hh:nn");
    EXPECT_EQ(form.Changes, 0);
    // Shows that the handler was connected by the load, so the zero above doesn't come from a
    // missing connection.
    form.Day->SetDate(March5 + 1);
    EXPECT_EQ(form.Changes, 1);
}

struct ShownEdits : ::testing::Test {
    TForm *form = TForm::CreateNew(nullptr);
    TDateEdit *date = new TDateEdit(form);
    TTimeEdit *time = new TTimeEdit(form);
    std::vector<TDateTime> dateChanges, timeChanges;

    void SetUp() override
    {
        date->SetParent(form);
        date->SetBounds(10, 10, 120, 24);
        time->SetParent(form);
        time->SetBounds(10, 50, 120, 24);
        // Both edits get their start value before the handlers are attached, so the change lists
        // start empty and hold just what a test causes.
        date->SetDateTime(March5 + HalfPastTwo);
        time->SetDateTime(March5 + HalfPastTwo);
        date->OnChange = [this](TObject *) { dateChanges.push_back(date->DateTime()); };
        time->OnChange = [this](TObject *) { timeChanges.push_back(time->DateTime()); };
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    // Gives null if the widget is of another class, which the first test below checks before it
    // uses either widget.
    QDateEdit *dateWidget() const { return qobject_cast<QDateEdit *>(date->Presentation()); }
    QTimeEdit *timeWidget() const { return qobject_cast<QTimeEdit *>(time->Presentation()); }
};

TEST_F(ShownEdits, TheWidgetsShowTheDateAndTheTime)
{
    ASSERT_NE(dateWidget(), nullptr);
    ASSERT_NE(timeWidget(), nullptr);
    EXPECT_TRUE(dateWidget()->calendarPopup());
    EXPECT_EQ(dateWidget()->date(), QDate(2024, 3, 5));
    EXPECT_EQ(dateWidget()->text(), FormatDateTime(FormatSettings.ShortDateFormat, March5));
    // The time edit's default format has hours, minutes and seconds; the tests that step through
    // its parts rely on these three.
    EXPECT_EQ(timeWidget()->text(), "14:30:00");
    // A change made by code has to reach a widget that already exists, not just one made later.
    time->SetTime(EncodeTime(9, 5, 7, 0));
    EXPECT_EQ(timeWidget()->text(), "09:05:07");
    date->SetDate(EncodeDate(1999, 12, 31));
    EXPECT_EQ(dateWidget()->date(), QDate(1999, 12, 31));
}

// The widget shows what FormatDateTime writes.
TEST_F(ShownEdits, TheTimeFollowsItsFormat)
{
    // The parts all differ, and the single-digit second tells padded forms from plain ones:
    // "nn:ss.zzz" gives 30:05.120, while "h-n-s" gives 14-30-5.
    time->SetTime(EncodeTime(14, 30, 5, 120));
    // The quoted pieces must come out as plain text; a quoted "am/pm" may not switch the hours to
    // the twelve-hour clock.
    for (const char *format : {"HH:nn:ss", "h:nn AM/PM", "hh:nn am/pm", "hh 'o''clock' \"am/pm\"", "nn:ss.zzz",
                               "h-n-s"}) {
        time->SetFormat(format);
        EXPECT_EQ(timeWidget()->text(), FormatDateTime(format, time->DateTime())) << format;
    }
}

TEST_F(ShownEdits, StepsByTheUserChangeTheirPartAndKeepTheOther)
{
    timeWidget()->setFocus();
    timeWidget()->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(timeWidget(), Qt::Key_Up);
    // The list compares the whole value, so it shows that the hour went up by one, that the date
    // the widget doesn't show was kept, and that one key raised one change.
    EXPECT_EQ(timeChanges, std::vector<TDateTime>{March5 + EncodeTime(15, 30, 0, 0)});
    dateWidget()->setFocus();
    dateWidget()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(dateWidget(), Qt::Key_Down);
    EXPECT_EQ(dateChanges, std::vector<TDateTime>{EncodeDate(2024, 3, 4) + HalfPastTwo});
}

TEST_F(ShownEdits, ATypedTimeCountsOnceTheUserIsDone)
{
    timeWidget()->setFocus();
    timeWidget()->setSelectedSection(QDateTimeEdit::MinuteSection);
    // The text follows the typing, but the value waits for Return. Reporting every digit would
    // announce 14:04 on the way to 14:45.
    QTest::keyClicks(timeWidget(), "45");
    EXPECT_EQ(timeWidget()->text(), "14:45:00");
    EXPECT_TRUE(timeChanges.empty());
    QTest::keyClick(timeWidget(), Qt::Key_Return);
    EXPECT_EQ(timeChanges, std::vector<TDateTime>{March5 + EncodeTime(14, 45, 0, 0)});
}
} // namespace

namespace {
// Tab and Shift+Tab leave an edit at once, whatever part is current; the
// arrow keys step through the parts and stop at either end.
TEST_F(ShownEdits, TabLeavesTheEditAndTheArrowsStepThroughItsParts)
{
    // The fixture waits until the window is exposed, which is not enough here: the application has
    // no focus widget until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Presentation()));
    date->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == dateWidget(); }));
    // QDateTimeEdit by itself uses Tab to step through its sections, so leaving at the first Tab
    // is behaviour the framework adds.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), timeWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), dateWidget());

    time->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == timeWidget(); }));
    // Starts at the hour whatever part focus selected, so the steps below have a known origin.
    timeWidget()->setCurrentSectionIndex(0);
    // The third Right and the third Left run into an end: the part stays the same and the focus
    // must stay in the edit.
    const std::pair<Qt::Key, QDateTimeEdit::Section> steps[] = {
        {Qt::Key_Right, QDateTimeEdit::MinuteSection}, {Qt::Key_Right, QDateTimeEdit::SecondSection},
        {Qt::Key_Right, QDateTimeEdit::SecondSection}, {Qt::Key_Left, QDateTimeEdit::MinuteSection},
        {Qt::Key_Left, QDateTimeEdit::HourSection},    {Qt::Key_Left, QDateTimeEdit::HourSection},
    };
    for (const auto &[key, part] : steps) {
        QTest::keyClick(timeWidget(), key);
        EXPECT_EQ(timeWidget()->currentSection(), part);
        EXPECT_EQ(QApplication::focusWidget(), timeWidget());
    }
    // The part the arrows reached is the one the up and down keys change.
    QTest::keyClick(timeWidget(), Qt::Key_Right);
    // From the hour, one Right leads to the minutes, so Up turns 14:30 into 14:31.
    QTest::keyClick(timeWidget(), Qt::Key_Up);
    EXPECT_EQ(timeWidget()->time(), QTime(14, 31, 0));
    // The minutes are current here, with the seconds still to come, yet Tab leaves the edit.
    QTest::keyClick(timeWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), timeWidget());
}
} // namespace

namespace {
// The C and POSIX locales write 5 March 2024 day first ("5/03/2024"); the
// date edits show it month first, as the results grid does.
TEST(TDateEdit, UnderTheCLocaleShowsTheMonthFirstAsTheGridDoes)
{
    // FormatSettings and Qt's default locale are separate global states, so both are saved,
    // switched together and restored; a leftover value would change the texts other tests expect.
    const TFormatSettings savedSettings = FormatSettings;
    const QLocale savedLocale;
    for (const char *name : {"C", "POSIX"}) {
        QLocale::setDefault(QLocale(name));
        FormatSettings = TFormatSettings::Create(name);
        // Each edit is made after the switch, so its widget is built under the new settings.
        TDateEdit edit(nullptr);
        edit.SetDate(March5);
        auto *widget = qobject_cast<QDateEdit *>(edit.Presentation());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->text(), "03/05/2024") << name;
        EXPECT_EQ(widget->text(), FormatDateTime("mm/dd/yyyy", March5)) << name;
    }
    // A locale with its own date order keeps it, so the month comes first for the two names above
    // and not everywhere.
    QLocale::setDefault(QLocale("de_DE"));
    FormatSettings = TFormatSettings::Create("de_DE");
    TDateEdit edit(nullptr);
    edit.SetDate(March5);
    EXPECT_EQ(qobject_cast<QDateEdit *>(edit.Presentation())->text(), "05.03.2024");
    FormatSettings = savedSettings;
    QLocale::setDefault(savedLocale);
}
} // namespace
