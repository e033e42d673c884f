/*
 * Checks that an activity indicator's timer runs while the indicator is enabled and visible and
 * stops once it, its parent panel or the form is switched off, and that its picture changes
 * meanwhile. The fixture shows the form before a test body begins, because turning() reads the
 * QTimer inside the live widget.
 */
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/fmx/aniindicator.h"
#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
struct ShownIndicator : ::testing::Test {
    TForm *form = TForm::CreateNew(nullptr);
    TControl *panel = new TControl(form);
    TAniIndicator *indicator = new TAniIndicator(form);

    void SetUp() override
    {
        panel->SetParent(form);
        panel->SetBounds(0, 0, 200, 200);
        indicator->SetParent(panel);
        indicator->SetBounds(10, 10, 40, 40);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Presentation()));
    }
    void TearDown() override { delete form; }

    bool turning() const
    {
        // Looked up at each call; a widget without a timer counts as not turning.
        auto *timer = indicator->Presentation()->findChild<QTimer *>();
        return timer && timer->isActive();
    }
};

TEST_F(ShownIndicator, TurnsOnlyWhileEnabledAndShown)
{
    EXPECT_TRUE(turning());
    indicator->SetEnabled(false);
    EXPECT_FALSE(turning());
    indicator->SetEnabled(true);
    EXPECT_TRUE(turning());
    indicator->SetVisible(false);
    EXPECT_FALSE(turning());
    indicator->SetVisible(true);
    EXPECT_TRUE(turning());
    panel->SetEnabled(false);
    EXPECT_FALSE(turning());
    // Enabled again first, so that hiding the panel is the one reason left for the timer to stop.
    panel->SetEnabled(true);
    panel->SetVisible(false);
    EXPECT_FALSE(turning());
    panel->SetVisible(true);
    EXPECT_TRUE(turning());
    form->Hide();
    EXPECT_FALSE(turning());
}

TEST_F(ShownIndicator, ThePictureMovesOn)
{
    QWidget *widget = indicator->Presentation();
    const QImage first = widget->grab().toImage();
    // In the 40 x 40 widget this compares the centre with a point near the top edge.
    EXPECT_NE(first.pixelColor(20, 20), first.pixelColor(20, 4)) << "no dots drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->grab().toImage() != first; }, 5000));
}

TEST(TAniIndicator, AnIndicatorOutsideAShownFormStandsStill)
{
    TAniIndicator indicator(nullptr);
    EXPECT_EQ(indicator.Width(), 50);
    EXPECT_FALSE(indicator.Presentation()->findChild<QTimer *>()->isActive());
}
} // namespace
