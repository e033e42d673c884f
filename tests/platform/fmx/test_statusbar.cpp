/*
 * Checks where a status bar lies and when it shows its grip: one read from a form resource docks
 * to the bottom edge with a size grip in its corner, and one made by code starts 22 high without a
 * grip.
 */
#include <QSizeGrip>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/statusbar.h"
#include "tests/platform/fmx/fmx_test.h"

class TStatusForm : public TForm {
    FMX_CLASS(TStatusForm)

public:
    using TForm::TForm;
    TStatusBar *Bar = nullptr;
};
FMX_REGISTER_CLASS(TStatusForm, TForm, [](TPublisher<TStatusForm> &p) { p.Field("Bar", &TStatusForm::Bar); });

namespace {
TEST(TStatusBar, LiesAlongTheBottomWithItsGrip)
{
    TStatusForm form(nullptr);
    ReadComponentText(form,
                      "object StatusForm: TStatusForm\n  ClientWidth = 400\n  ClientHeight = 300\n"
                      "  object Bar: TStatusBar\n    Size.Height = 19.0\n    ShowSizeGrip = True\n  end\n"
                      "end\n",
                      "status.fmx");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Presentation()));
    // The resource writes no alignment, so Bottom is the control's own default. The bar fills the
    // width, and its top is 300 - 19 = 281.
    EXPECT_EQ(form.Bar->Align(), TAlignLayout::Bottom);
    EXPECT_EQ(form.Bar->Presentation()->geometry(), QRect(0, 281, 400, 19));
    QWidget *bar = form.Bar->Presentation();
    auto *grip = bar->findChild<QSizeGrip *>();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    EXPECT_EQ(grip->geometry().bottomRight(), bar->rect().bottomRight());
    // The grip widget is kept and just hidden, so the pointer found above stays valid.
    form.Bar->SetShowSizeGrip(false);
    EXPECT_FALSE(grip->isVisible());
}

TEST(TStatusBar, Defaults)
{
    TStatusBar bar(nullptr);
    EXPECT_EQ(bar.Align(), TAlignLayout::Bottom);
    EXPECT_EQ(bar.Height(), 22);
    EXPECT_FALSE(bar.ShowSizeGrip());
}
} // namespace
