/*
 * Checks how a styled control turns its class name and control type into a presentation widget and
 * a style. Small probe classes stand for the cases: own entries, entries found through a parent
 * class, a chosen name, a style presentation only, and no entry at all. Presentations and styles
 * are registered by name while the program starts, so the tests share them. Each widget carries an
 * object name and each style object a style name, and the tests read those to see which entry was
 * used.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/fmx/controls.h"
#include "platform/fmx/presentation.h"
#include "platform/fmx/styles.h"
#include "platform/fmx/published.h"
#include "tests/platform/fmx/fmx_test.h"

// Styled classes of the tests, registered as a control of the layer would be.
class TProbeStyled : public TStyledControl {
    FMX_CLASS(TProbeStyled)

public:
    using TStyledControl::TStyledControl;
    // Counts the calls to the overridden ApplyStyle, so a test can tell a reload from a lookup
    // that did nothing.
    int Applied = 0;
    int Freed = 0;

protected:
    // These overrides only count; the style's objects are still loaded and dropped by the code
    // that calls them.
    void ApplyStyle() override { ++Applied; }
    void FreeStyle() override { ++Freed; }
};
FMX_REGISTER_CLASS(TProbeStyled, TStyledControl);

// Registers no presentation or style of its own, so whatever it shows must be found through
// TProbeStyled.
class TProbeStyledChild : public TProbeStyled {
    FMX_CLASS(TProbeStyledChild)

public:
    using TProbeStyled::TProbeStyled;
};
FMX_REGISTER_CLASS(TProbeStyledChild, TProbeStyled);

// Shows itself as another class does, as a number box that borrows the
// plain edit's presentation.
class TProbeRenamed : public TStyledControl {
    FMX_CLASS(TProbeRenamed)

public:
    using TStyledControl::TStyledControl;
    String ChoosePresentationName() const override { return "ProbeStyled-" + PresentationSuffix(ControlType()); }
};
FMX_REGISTER_CLASS(TProbeRenamed, TStyledControl);

// Has a "-style" presentation but no "-native" one, so asking for Platform must fall back to the
// styled widget.
class TProbeStyleOnly : public TStyledControl {
    FMX_CLASS(TProbeStyleOnly)

public:
    using TStyledControl::TStyledControl;
};
FMX_REGISTER_CLASS(TProbeStyleOnly, TStyledControl);

// Nothing is registered for this class, which makes it the case where every lookup fails.
class TProbeOrphan : public TStyledControl {
    FMX_CLASS(TProbeOrphan)

public:
    using TStyledControl::TStyledControl;
};
FMX_REGISTER_CLASS(TProbeOrphan, TStyledControl);

namespace {
// The widget has no parent, so whoever calls the factory has to take it over. Its object name is
// the only trace of which registration made it.
QWidget *named(const char *name)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    return widget;
}

// The && chain stops at the first registration that returns false and leaves the later ones
// undone. The first test asserts the combined results, so such a failure shows up there by name.
const bool presentations = RegisterPresentation("ProbeStyled-style", [] { return named("styled"); }) &&
                           RegisterPresentation("ProbeStyled-native", [] { return named("native"); }) &&
                           RegisterPresentation("ProbeStyleOnly-style", [] { return named("style only"); });

// The constructor argument makes parent the owner, and SetParent places the object in the tree; a
// lookup by style name walks the tree, so the second step is needed too.
void addObject(TFmxObject &parent, const char *styleName)
{
    auto *object = new TFmxObject(&parent);
    object->SetStyleName(styleName);
    object->SetParent(&parent);
}

const bool styles = RegisterStyle("probestyledstyle",
                                  [](TFmxObject &root) {
                                      addObject(root, "background");
                                      // Children(0) is the "background" object just added, so
                                      // "glyphstyle" sits one level below it and a lookup must
                                      // search deeper than the root's direct children.
                                      addObject(*root.Children(0), "glyphstyle");
                                  }) &&
                    RegisterStyle("otherstyle", [](TFmxObject &root) { addObject(root, "focus"); });

// Sets the type before the first Presentation() call, so just one widget is made. The name is
// returned by value because the control is gone when the function returns.
template <class T>
String presentationOf(TControlType type)
{
    T control(nullptr);
    control.SetControlType(type);
    return control.Presentation()->objectName();
}

TEST(TStyledControl, PresentationNameComesFromTheClassAndTheControlType)
{
    ASSERT_TRUE(presentations && styles);
    TProbeStyledChild child(nullptr);
    // The name is the class name without its leading T, a dash and the suffix of the control type.
    // Nothing is registered under it: the choice of a name does not check the registry, and the
    // search through parent classes comes later, in Presentation().
    EXPECT_EQ(child.ChoosePresentationName(), "ProbeStyledChild-style");
    child.SetControlType(TControlType::Platform);
    EXPECT_EQ(child.ChoosePresentationName(), "ProbeStyledChild-native");
}

TEST(TStyledControl, ChoosesAmongTheRegisteredPresentations)
{
    // Each row holds a pointer to an instance of presentationOf, which lets one table cover
    // controls of different classes.
    struct Case {
        String (*present)(TControlType);
        TControlType type;
        const char *widget;
    } cases[] = {
        {presentationOf<TProbeStyled>, TControlType::Styled, "styled"},
        {presentationOf<TProbeStyled>, TControlType::Platform, "native"},
        {presentationOf<TProbeStyledChild>, TControlType::Styled, "styled"},   // the parent class's
        {presentationOf<TProbeStyledChild>, TControlType::Platform, "native"},
        {presentationOf<TProbeRenamed>, TControlType::Styled, "styled"},       // the name it chooses
        {presentationOf<TProbeStyleOnly>, TControlType::Platform, "style only"}, // no native one
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.present(c.type), c.widget) << c.widget;
}

TEST(TStyledControl, WithoutAPresentationItSaysWhichNamesItTried)
{
    TProbeOrphan orphan(nullptr);
    try {
        orphan.Presentation();
        ADD_FAILURE();
    } catch (const EComponentError &e) {
        // The orphan keeps its initial control type, whose suffix is "style", so one name is
        // listed. The whole message is compared, so a change of its wording fails here.
        EXPECT_EQ(e.Message(), "No presentation for TProbeOrphan (ProbeOrphan-style)");
    }
}

TEST(TStyledControl, ChangingTheControlTypeMakesANewPresentation)
{
    TProbeStyled control(nullptr);
    EXPECT_EQ(control.Presentation()->objectName(), "styled");
    // The control already has a widget at this point. The type change must replace it, so the test
    // asks for the presentation again instead of keeping the first pointer.
    control.SetControlType(TControlType::Platform);
    EXPECT_EQ(control.Presentation()->objectName(), "native");
}

TEST(TStyledControl, StyleLoadsWithThePresentationAndAppliesOnce)
{
    TProbeStyled control(nullptr);
    EXPECT_FALSE(control.IsStyleLoaded());
    // A lookup before loading returns null and does not load the style by itself.
    EXPECT_EQ(control.FindStyleResource("glyphstyle"), nullptr);
    control.Presentation();
    EXPECT_TRUE(control.IsStyleLoaded());
    EXPECT_EQ(control.Applied, 1);
    // Style names are matched without regard to case: the object was registered as "glyphstyle".
    TFmxObject *glyph = control.FindStyleResource("GlyphStyle");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Parent()->StyleName(), "background");
    EXPECT_EQ(control.FindStyleResource("focus"), nullptr);
    // The style is already loaded, so a second request must not apply it again.
    control.ApplyStyleLookup();
    EXPECT_EQ(control.Applied, 1);
}

TEST(TStyledControl, ChangingTheStyleLookupReloadsALoadedStyle)
{
    TProbeStyled control(nullptr);
    control.SetStyleLookup("otherstyle"); // not loaded yet: nothing happens
    EXPECT_EQ(control.Applied, 0);
    // Loads "otherstyle" without any presentation being made; this is the first of the two
    // applications counted below.
    control.ApplyStyleLookup();
    EXPECT_NE(control.FindStyleResource("focus"), nullptr);
    control.SetStyleLookup("missingstyle"); // falls back to the class's own
    // Only the change away from "otherstyle" frees a style, as the first load had nothing to free.
    // Applied is 2: once for "otherstyle", once for the class's own style.
    EXPECT_EQ(control.Freed, 1);
    EXPECT_EQ(control.Applied, 2);
    EXPECT_EQ(control.FindStyleResource("focus"), nullptr);
    EXPECT_NE(control.FindStyleResource("glyphstyle"), nullptr);
}

TEST(TStyledControl, DefaultStyleIsFoundAlongTheParentClasses)
{
    TProbeStyledChild child(nullptr);
    // No style is registered for the child class, so the search goes on to its parent and finds
    // "probestyledstyle".
    child.ApplyStyleLookup();
    EXPECT_NE(child.FindStyleResource("glyphstyle"), nullptr);
    TProbeOrphan orphan(nullptr);
    orphan.ApplyStyleLookup(); // no style at all: loaded and empty
    EXPECT_TRUE(orphan.IsStyleLoaded());
    EXPECT_EQ(orphan.FindStyleResource("glyphstyle"), nullptr);
}

TEST(TStyledControl, PublishesStyleLookupAndControlType)
{
    TProbeStyled control(nullptr);
    control.SetStyleLookup("otherstyle");
    control.SetControlType(TControlType::Platform);
    // Properties are read by their published names, and the enumeration comes back as the bare
    // name of its value.
    EXPECT_EQ(GetPropText(control, "StyleLookup"), "otherstyle");
    EXPECT_EQ(GetPropText(control, "ControlType"), "Platform");
}
} // namespace
