/*
 * Exercises the number box and the spin box: the rules that hold their value between Min and Max,
 * loading from a form resource, and typing and key presses in the widgets that show them. The
 * rules are checked on boxes without a form, where OnChange is watched for its count or its
 * sequence of values. The widget tests show one form with a number box, a subclass shown as a line
 * edit and a spin box, and log changes as class name and value, so that one list covers the three.
 */
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/numberbox.h"
#include "tests/platform/fmx/fmx_test.h"

// A number box shown as the plain edit, as a subclass of the program does.
class TEditedNumberBox : public TNumberBox {
    FMX_CLASS(TEditedNumberBox)

public:
    using TNumberBox::TNumberBox;
    // The name picks the widget, so this prefix gives a line edit in place of a spin box; the
    // suffix follows the control type and keeps working when that changes.
    String ChoosePresentationName() const override { return "Edit-" + PresentationSuffix(ControlType()); }
};
FMX_REGISTER_CLASS(TEditedNumberBox, TNumberBox);

class TNumberForm : public TForm {
    FMX_CLASS(TNumberForm)

public:
    using TForm::TForm;
    TNumberBox *Box = nullptr;
    TSpinBox *Spin = nullptr;
    int Changes = 0;
    void BoxChange(TObject *) { ++Changes; }
};
FMX_REGISTER_CLASS(TNumberForm, TForm, [](TPublisher<TNumberForm> &p) {
    p.Field("Box", &TNumberForm::Box);
    p.Field("Spin", &TNumberForm::Spin);
    p.Method("BoxChange", &TNumberForm::BoxChange);
});

namespace {
struct ClampCase {
    double Min, Max, Value, Expected;
};

TEST(TValueBox, ValueStaysBetweenMinAndMax)
{
    const ClampCase cases[] = {
        {0, 100, 50, 50},     {0, 100, -1, 0},      {0, 100, 101, 100}, {1, 10000000, 0, 1},
        {-5, 5, -5, -5},      {0, 1e30, 1e29, 1e29}, {0, 1e30, 1e31, 1e30},
        {0, 100, std::numeric_limits<double>::infinity(), 100},
    };
    for (const ClampCase &c : cases) {
        TNumberBox box(nullptr);
        box.SetMax(c.Max);
        box.SetMin(c.Min);
        // Set after the range, so the value is judged against the final limits: 101 in 0..100
        // becomes 100, 0 in 1..10000000 becomes 1, and infinity becomes Max.
        box.SetValue(c.Value);
        EXPECT_EQ(box.Value(), c.Expected) << c.Min << ".." << c.Max << " set " << c.Value;
    }
}

TEST(TValueBox, MovingTheRangeMovesTheValueAndKeepsMinBelowMax)
{
    TSpinBox spin(nullptr);
    int changes = 0;
    spin.OnChange = [&](TObject *) { ++changes; };
    // Four changes are counted here: 50, then 40 as Max drops below the value, 60 as Min rises
    // past it, and 10 as Max drops again. A limit that crosses the other pushes it along, so Min
    // 60 lifts Max from 40 to 60 and Max 10 pulls Min down to 10. NaN is ignored and raises
    // nothing.
    spin.SetValue(50);
    spin.SetMax(40);
    EXPECT_EQ(spin.Value(), 40);
    spin.SetMin(60);
    EXPECT_EQ(spin.Max(), 60);
    EXPECT_EQ(spin.Value(), 60);
    spin.SetMax(10);
    EXPECT_EQ(spin.Min(), 10);
    EXPECT_EQ(spin.Value(), 10);
    spin.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(spin.Value(), 10);
    EXPECT_EQ(changes, 4);
}

TEST(TValueBox, OnChangeFollowsEachChangeByCode)
{
    TNumberBox box(nullptr);
    std::vector<double> seen;
    box.OnChange = [&](TObject *sender) { seen.push_back(static_cast<TNumberBox *>(sender)->Value()); };
    box.SetValue(3);
    box.SetValue(3);
    box.SetValue(7.25);
    box.SetValue(500);
    box.SetValue(100);
    // The repeated 3 is silent. 500 is clamped to 100 before it is reported, so setting 100
    // afterwards is no change either.
    EXPECT_EQ(seen, (std::vector<double>{3, 7.25, 100}));
}

TEST(TValueBox, DefaultsOfTheTwoBoxes)
{
    TNumberBox box(nullptr);
    TSpinBox spin(nullptr);
    EXPECT_EQ(box.DecimalDigits(), 2);
    EXPECT_TRUE(box.VertIncrementEnabled());
    EXPECT_EQ(spin.DecimalDigits(), 0);
    for (const TValueBox *b : {static_cast<TValueBox *>(&box), static_cast<TValueBox *>(&spin)})
        EXPECT_EQ(std::make_tuple(b->Min(), b->Max(), b->Value()), std::make_tuple(0.0, 100.0, 0.0));
    EXPECT_EQ(box.ChoosePresentationName(), "NumberBox-style");
    EXPECT_EQ(spin.ChoosePresentationName(), "SpinBox-style");
}

struct LoadCase {
    const char *Properties;
    double Min, Max, Value;
};

// The range is taken in whatever order the resource writes it, and nothing
// is raised while the form loads.
TEST(TValueBox, LoadsFromAResourceWithoutRaisingOnChange)
{
    // In the fourth case Min keeps its default 0 and 5000 is clamped to 1000. In the last Min 20
    // lies above Max 10, and Min wins: Max becomes 20 and so does the value.
    const LoadCase cases[] = {
        {"Value = 500\n Max = 1000.0\n Min = 1", 1, 1000, 500},
        {"Min = 1\n Max = 10000000\n Value = 1", 1, 10000000, 1},
        {"Value = 5000\n Max = 1e+30\n Min = 10", 10, 1e30, 5000},
        {"Value = 5000\n Max = 1000", 0, 1000, 1000},
        {"Min = 20\n Max = 10\n Value = 0", 20, 20, 20},
    };
    for (const LoadCase &c : cases) {
        TNumberForm form(nullptr);
        // arg replaces both occurrences of %1, so the two boxes get the same properties.
        const String text = QString("object NumberForm: TNumberForm\n"
                                    " object Box: TNumberBox\n %1\n OnChange = BoxChange\n end\n"
                                    " object Spin: TSpinBox\n %1\n OnChange = BoxChange\n end\n"
                                    "end\n")
                                .arg(c.Properties);
        ReadComponentText(form, text, "numbers.fmx");
        for (const TValueBox *box : {static_cast<TValueBox *>(form.Box), static_cast<TValueBox *>(form.Spin)})
            EXPECT_EQ(std::make_tuple(box->Min(), box->Max(), box->Value()), std::make_tuple(c.Min, c.Max, c.Value))
                << c.Properties;
        EXPECT_EQ(form.Changes, 0) << c.Properties;
        // Once loaded, changes are raised again.
        form.Spin->SetValue(c.Min);
        form.Spin->SetValue(c.Max);
        // One change is due if the loaded value was not yet Min, and one more if the range is not
        // a single point: 500 in 1..1000 gives 2, 1 in 1..10000000 gives 1, and 20 in 20..20 gives
        // 0.
        EXPECT_EQ(form.Changes, int(c.Value != c.Min) + int(c.Min != c.Max)) << c.Properties;
    }
}

// A shown form with one box of each kind.
struct ShownBoxes : ::testing::Test {
    TForm *form = TForm::CreateNew(nullptr);
    TNumberBox *number = new TNumberBox(form);
    TEditedNumberBox *edited = new TEditedNumberBox(form);
    TSpinBox *spin = new TSpinBox(form);
    std::vector<String> changes;

    void SetUp() override
    {
        int y = 10;
        for (TValueBox *box : {static_cast<TValueBox *>(number), static_cast<TValueBox *>(edited),
                               static_cast<TValueBox *>(spin)}) {
            box->SetParent(form);
            box->SetBounds(10, y, 120, 24);
            box->OnChange = [this](TObject *sender) {
                auto *b = static_cast<TValueBox *>(sender);
                changes.push_back(b->ClassName() + " " + QString::number(b->Value()));
            };
            y += 40;
        }
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    // Ctrl+A selects the old text so that the typed one replaces it, and Return marks the input as
    // done, which is when the box takes the value.
    static void type(QWidget *widget, const QString &text)
    {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(widget, text);
        QTest::keyClick(widget, Qt::Key_Return);
    }
};

TEST_F(ShownBoxes, EachBoxHasItsPresentation)
{
    EXPECT_NE(qobject_cast<QDoubleSpinBox *>(number->Presentation()), nullptr);
    EXPECT_NE(qobject_cast<QDoubleSpinBox *>(spin->Presentation()), nullptr);
    EXPECT_NE(qobject_cast<QLineEdit *>(edited->Presentation()), nullptr);
    EXPECT_EQ(qobject_cast<QDoubleSpinBox *>(edited->Presentation()), nullptr);
    edited->SetValue(4);
    // The presentation is fetched anew after this, since a change of control type may put another
    // widget in its place; the value has to show in it.
    edited->SetControlType(TControlType::Platform);
    ASSERT_NE(qobject_cast<QLineEdit *>(edited->Presentation()), nullptr);
    EXPECT_EQ(static_cast<QLineEdit *>(edited->Presentation())->text(), "4.00");
}

TEST_F(ShownBoxes, TheWidgetsShowTheValueWithItsDecimals)
{
    number->SetValue(3.5);
    // Max starts at 100, so it has to be raised first or 1234567 would be cut to 100.
    edited->SetMax(1e30);
    edited->SetValue(1234567);
    EXPECT_EQ(static_cast<QDoubleSpinBox *>(number->Presentation())->text(), "3.50");
    EXPECT_EQ(static_cast<QLineEdit *>(edited->Presentation())->text(), "1234567.00");
    edited->SetDecimalDigits(0);
    EXPECT_EQ(static_cast<QLineEdit *>(edited->Presentation())->text(), "1234567");
    spin->SetMax(10000000);
    spin->SetValue(9999999);
    EXPECT_EQ(static_cast<QDoubleSpinBox *>(spin->Presentation())->text(), "9999999");
    changes.clear();
}

TEST_F(ShownBoxes, TypedValuesCountOnceTheUserIsDoneAndAreClamped)
{
    number->SetDecimalDigits(0);
    number->SetMax(1000);
    edited->SetDecimalDigits(0);
    edited->SetMax(1000);
    changes.clear();
    type(number->Presentation(), "42");
    type(edited->Presentation(), "17");
    type(spin->Presentation(), "99");
    EXPECT_EQ(changes, (std::vector<String>{"TNumberBox 42", "TEditedNumberBox 17", "TSpinBox 99"}));
    changes.clear();
    // The spin box refuses the digit that would leave the range; the edit
    // takes the text and clamps it.
    type(number->Presentation(), "5000");
    type(edited->Presentation(), "5000");
    EXPECT_EQ(number->Value(), 500);
    EXPECT_EQ(edited->Value(), 1000);
    EXPECT_EQ(static_cast<QLineEdit *>(edited->Presentation())->text(), "1000");
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ShownBoxes, TheEditRejectsWhatIsNoNumberAndKeepsTheValue)
{
    edited->SetValue(12);
    changes.clear();
    auto *line = static_cast<QLineEdit *>(edited->Presentation());
    // An empty text is no number, so the value stays 12 and the edit shows it again. Of x1,5 just
    // the digits get through, which gives 15.
    type(line, "");
    EXPECT_EQ(edited->Value(), 12);
    EXPECT_EQ(line->text(), "12.00");
    type(line, "x1,5");
    EXPECT_EQ(edited->Value(), 15);
    EXPECT_EQ(changes, std::vector<String>{"TEditedNumberBox 15"});
}

TEST_F(ShownBoxes, UpAndDownStepOnlyWhileVertIncrementIsEnabled)
{
    spin->SetMin(1);
    spin->SetValue(1);
    changes.clear();
    const auto press = [](TValueBox *box, Qt::Key key) {
        box->Presentation()->setFocus();
        QTest::keyClick(box->Presentation(), key);
    };
    // Down at Min 1 changes nothing and Up goes to 2. The number box steps from 0 to 1, and its
    // second Up is ignored once stepping is turned off.
    press(spin, Qt::Key_Down);
    press(spin, Qt::Key_Up);
    press(number, Qt::Key_Up);
    number->SetVertIncrementEnabled(false);
    press(number, Qt::Key_Up);
    EXPECT_EQ(changes, (std::vector<String>{"TSpinBox 2", "TNumberBox 1"}));
    EXPECT_EQ(static_cast<QDoubleSpinBox *>(number->Presentation())->buttonSymbols(), QAbstractSpinBox::NoButtons);
}
} // namespace
