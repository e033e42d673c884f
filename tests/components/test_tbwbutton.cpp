/*
 * Checks how a button's ImageAlignment reaches the glyph of its loaded style, and how the button
 * keeps its margins. The property and the glyph's own alignment are read separately, because they
 * may differ: setting the property moves the glyph only if its value changes while a style is
 * loaded. A fixture supplies a button with its style loaded and a counter of style applications;
 * the other tests build buttons without it to cover defaults, late loading, margin copying and
 * form text.
 */
#include <gtest/gtest.h>

#include "components/tbwbutton_class.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/fmx/styles.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Counts how often the style is applied.
class TProbeButton : public TbwButton {
public:
    using TbwButton::TbwButton;
    int Applied = 0;

protected:
    void ApplyStyle() override
    {
        // Counts first and then hands over to the base class, so the button is still styled as
        // usual.
        ++Applied;
        TbwButton::ApplyStyle();
    }
};

// Registered during static initialisation, before a test can ask for the name; the variable exists
// just to run the call. The empty callback adds no glyph.
const bool plainStyle = RegisterStyle("noglyphbuttonstyle", [](TFmxObject &) {});

// None is also the answer when the style has no glyph, so a test that needs a glyph compares with
// Left or Right.
TAlignLayout glyphAlign(const TbwButton &button)
{
    auto *glyph = dynamic_cast<TControl *>(button.FindStyleResource("glyphstyle"));
    return glyph ? glyph->Align() : TAlignLayout::None;
}

// A button on a form whose style is loaded.
struct ShownButton : ::testing::Test {
    TForm *form = TForm::CreateNew(nullptr);
    TProbeButton *button = new TProbeButton(form);

    void SetUp() override
    {
        button->SetParent(form);
        // Asking for the presentation is what loads the style, and the button needs its parent
        // first. Loading applies the style, so the counter is cleared afterwards and the tests see
        // later applications alone.
        button->Presentation();
        ASSERT_TRUE(button->IsStyleLoaded());
        button->Applied = 0;
    }
    void TearDown() override { delete form; }
};

TEST(TbwButton, StartsWithTheButtonStyleNoAlignmentAndZeroMargins)
{
    TbwButton button(nullptr);
    EXPECT_EQ(button.StyleLookup(), "buttonstyle");
    EXPECT_EQ(button.ImageAlignment(), TAlignLayout::None);
    EXPECT_EQ(button.ImageMargins()->Rect(), TRectF{});
}

// The glyph begins at the style's own Left although the property is None. The change to Right
// costs exactly one new application.
TEST_F(ShownButton, ANewAlignmentPlacesTheGlyphOfTheLoadedStyle)
{
    EXPECT_EQ(glyphAlign(*button), TAlignLayout::Left);
    button->SetImageAlignment(TAlignLayout::Right);
    EXPECT_EQ(button->ImageAlignment(), TAlignLayout::Right);
    EXPECT_EQ(glyphAlign(*button), TAlignLayout::Right);
    EXPECT_EQ(button->Applied, 1);
}

TEST_F(ShownButton, TheSameAlignmentChangesNothing)
{
    // None is already the value, so the setter must neither restyle nor push None onto the glyph.
    button->SetImageAlignment(TAlignLayout::None);
    EXPECT_EQ(glyphAlign(*button), TAlignLayout::Left);
    EXPECT_EQ(button->Applied, 0);
}

TEST_F(ShownButton, AStyleWithoutAGlyphOnlyKeepsTheValue)
{
    button->SetStyleLookup("noglyphbuttonstyle");
    ASSERT_EQ(button->FindStyleResource("glyphstyle"), nullptr);
    button->SetImageAlignment(TAlignLayout::Right);
    EXPECT_EQ(button->ImageAlignment(), TAlignLayout::Right);
}

// The alignment reaches the glyph only when it changes.
TEST(TbwButton, AStyleLoadedLaterKeepsItsOwnGlyphPlace)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *button = new TbwButton(form);
    button->SetParent(form);
    // Set before the style is loaded, so there is no glyph yet to move. Loading doesn't catch up:
    // the glyph stays Left while the property reads Right.
    button->SetImageAlignment(TAlignLayout::Right);
    button->Presentation();
    EXPECT_EQ(glyphAlign(*button), TAlignLayout::Left);
    EXPECT_EQ(button->ImageAlignment(), TAlignLayout::Right);
    delete form;
}

TEST(TbwButton, AssignedMarginsAreCopiedIntoItsOwnObject)
{
    TbwButton button(nullptr);
    TBounds *own = button.ImageMargins();
    TBounds given(TRectF{2, 3, 4, 5});
    button.SetImageMargins(&given);
    EXPECT_EQ(button.ImageMargins(), own);
    EXPECT_EQ(own->Rect(), (TRectF{2, 3, 4, 5}));
    // Changing the source after the assignment shows that the values were copied: Left stays 2,
    // not 9.
    given.SetLeft(9);
    EXPECT_EQ(own->Left(), 2);
}

TEST(TbwButton, AResourceSetsAlignmentAndMargins)
{
    TForm form(nullptr);
    ReadComponentText(form, R"(object Form1: TForm
  object pBtnSearch: TbwButton
    ImageAlignment = None
    ImageMargins.Left = 2.0
    ImageMargins.Bottom = 5.0
  end
  object pBtnClear: TbwButton
    ImageAlignment = Bottom
  end
end
)",
                      "buttons.fmx");
    auto *search = dynamic_cast<TbwButton *>(form.FindComponent("pBtnSearch"));
    EXPECT_EQ(search->ImageAlignment(), TAlignLayout::None);
    // Sides missing from the form text keep their zero, so storing Left and Bottom gives {2, 0, 0,
    // 5}.
    EXPECT_EQ(search->ImageMargins()->Rect(), (TRectF{2, 0, 0, 5}));
    EXPECT_EQ(dynamic_cast<TbwButton *>(form.FindComponent("pBtnClear"))->ImageAlignment(), TAlignLayout::Bottom);
}
} // namespace
