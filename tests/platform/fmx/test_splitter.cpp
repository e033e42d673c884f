/*
 * Drags a splitter with simulated mouse moves and checks how the control before it on the same
 * side is resized. A helper builds and shows a form with strips docked to one side, the splitter
 * among them, and a client control in the rest; the same drag code thus serves the four sides,
 * with sizes measured along the axis of the drag. The tests wait for the window to be exposed
 * before they move the mouse.
 */
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/fmx/forms.h"
#include "platform/fmx/splitter.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
String alignName(TAlignLayout align)
{
    return EnumNames(align).NameOf(int64(align));
}

bool isVertical(TAlignLayout align)
{
    return align == TAlignLayout::Top || align == TAlignLayout::Bottom;
}

// A 400 x 300 form with, on one side, a 30 strip, the 100 neighbour, the
// splitter (6, MinSize 20) and a 20 strip after it, then a client control:
// 144 of the height (244 of the width) are left for the client.
struct SplitForm {
    TForm *form = TForm::CreateNew(nullptr);
    TControl *first;
    TControl *neighbour;
    TSplitter *splitter = new TSplitter(form);
    TControl *after;
    TControl *client;
    TAlignLayout side;

    explicit SplitForm(TAlignLayout align) : side(align)
    {
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        // Docking follows the order in which the controls are placed here: first lies at the
        // form's edge, then the neighbour, the splitter and after, so the neighbour is the one the
        // splitter resizes.
        first = strip(30);
        neighbour = strip(100);
        place(splitter, 6);
        splitter->SetMinSize(20);
        after = strip(20);
        client = new TControl(form);
        client->SetAlign(TAlignLayout::Client);
        client->SetParent(form);
        form->Show();
    }
    ~SplitForm() { delete form; }

    TControl *strip(Single size)
    {
        auto *control = new TControl(form);
        place(control, size);
        return control;
    }
    void place(TControl *control, Single size)
    {
        isVertical(side) ? control->SetHeight(size) : control->SetWidth(size);
        control->SetAlign(side);
        control->SetParent(form);
    }
    Single size(const TControl *control) const { return isVertical(side) ? control->Height() : control->Width(); }

    // Presses the left button on the splitter, moves the mouse by distance
    // along the splitter's axis in four steps and lets go.
    void drag(int distance) const
    {
        QWidget *widget = splitter->Presentation();
        const QPoint grip = widget->rect().center();
        // The splitter moves while it is dragged, so a point in its own coordinates would shift
        // with it. The path is laid out in screen coordinates and mapped back at each step; a
        // distance of 40 goes by 10, 20, 30 and 40.
        const QPoint start = widget->mapToGlobal(grip);
        const QPoint offset = isVertical(side) ? QPoint(0, distance) : QPoint(distance, 0);
        QTest::mousePress(widget, Qt::LeftButton, {}, grip);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(widget, widget->mapFromGlobal(start + offset * step / 4));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, widget->mapFromGlobal(start + offset));
    }
};

struct DragCase {
    TAlignLayout Align;
    int Distance; // down or to the right
    Single Expected;
};

TEST(TSplitter, DraggingResizesTheNeighbourWithinMinSize)
{
    // The upper limit leaves the client its MinSize: 100 + 144 - 20 = 224 along the height and 100
    // + 244 - 20 = 324 along the width. The lower limit is 20 for the neighbour itself. At the
    // bottom and the right the sign turns round, so 40 down makes the bottom neighbour 60.
    const DragCase cases[] = {
        {TAlignLayout::Top, 40, 140},     {TAlignLayout::Top, -200, 20},    {TAlignLayout::Top, 300, 224},
        {TAlignLayout::Bottom, 40, 60},   {TAlignLayout::Bottom, -40, 140}, {TAlignLayout::Bottom, -300, 224},
        {TAlignLayout::Bottom, 200, 20},  {TAlignLayout::Left, 50, 150},    {TAlignLayout::Left, 400, 324},
        {TAlignLayout::Left, -150, 20},   {TAlignLayout::Right, -50, 150},  {TAlignLayout::Right, 150, 20},
    };
    for (const DragCase &c : cases) {
        SplitForm f(c.Align);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form->Presentation()));
        f.drag(c.Distance);
        const std::string what = (alignName(c.Align) + " by " + QString::number(c.Distance)).toStdString();
        EXPECT_EQ(f.size(f.neighbour), c.Expected) << what;
        EXPECT_EQ(f.size(f.first), 30) << what;
        EXPECT_EQ(f.size(f.after), 20) << what;
        EXPECT_EQ(f.size(f.splitter), 6) << what;
        EXPECT_GE(f.size(f.client), 20) << what;
    }
}

TEST(TSplitter, TheSplitterFollowsTheNeighbourAndLetsGoOnRelease)
{
    SplitForm f(TAlignLayout::Top);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form->Presentation()));
    f.drag(25);
    // The first strip's 30 and the neighbour's new 125 lie above the splitter.
    EXPECT_EQ(f.splitter->Position()->Y(), 155);
    EXPECT_EQ(f.splitter->Presentation()->geometry().top(), 155);
    // Moving without the button held changes nothing.
    QWidget *widget = f.splitter->Presentation();
    QTest::mouseMove(widget, widget->rect().center() + QPoint(0, 30));
    EXPECT_EQ(f.neighbour->Height(), 125);
}

TEST(TSplitter, WithoutANeighbourNothingMoves)
{
    SplitForm f(TAlignLayout::Top);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form->Presentation()));
    // With the first strip hidden and the neighbour docked to the bottom, no visible control is
    // left at the top before the splitter to resize.
    f.first->SetVisible(false);
    f.neighbour->SetAlign(TAlignLayout::Bottom);
    f.drag(40);
    EXPECT_EQ(f.neighbour->Height(), 100);
    EXPECT_EQ(f.first->Height(), 30);
}

TEST(TSplitter, RightButtonDoesNotDrag)
{
    SplitForm f(TAlignLayout::Left);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.form->Presentation()));
    QWidget *widget = f.splitter->Presentation();
    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(3, 10));
    QTest::mouseMove(widget, QPoint(60, 10));
    QTest::mouseRelease(widget, Qt::RightButton, {}, QPoint(60, 10));
    EXPECT_EQ(f.neighbour->Width(), 100);
}
} // namespace
