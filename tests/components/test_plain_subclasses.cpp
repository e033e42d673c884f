/*
 * Checks a family of form component classes against one table. A row pairs a class with its
 * expected parent and, for styled controls, the style name left by the constructor. One test walks
 * the table and builds every class through its metaclass rather than with new. The others cover
 * what a row can't express: the number box's digits and increments, the spin box's second way of
 * construction, and stored form text that overrides constructor values.
 */
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "components/tbwaction_class.h"
#include "components/tbwactionlist_class.h"
#include "components/tbwaniindicator_class.h"
#include "components/tbwcheckbox_class.h"
#include "components/tbwdateedit_class.h"
#include "components/tbwedit_class.h"
#include "components/tbwgroupbox_class.h"
#include "components/tbwimage_class.h"
#include "components/tbwimagelist_class.h"
#include "components/tbwlabel_class.h"
#include "components/tbwlayout_class.h"
#include "components/tbwmainmenu_class.h"
#include "components/tbwmemo_class.h"
#include "components/tbwmenuitem_class.h"
#include "components/tbwnumberbox_class.h"
#include "components/tbwpanel_class.h"
#include "components/tbwpopupmenu_class.h"
#include "components/tbwrectangle_class.h"
#include "components/tbwspinbox_class.h"
#include "components/tbwsplitter_class.h"
#include "components/tbwstatusbar_class.h"
#include "components/tbwtext_class.h"
#include "components/tbwtimeedit_class.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// The metaclasses are held by reference so that the test can compare addresses: a row matches one
// particular metaclass object, not merely one with the same name.
struct Subclass {
    const TMetaClass &Class;
    const TMetaClass &Base;
    // The StyleLookup the constructor leaves, for the styled controls.
    std::optional<const char *> StyleLookup;
};

// std::nullopt states that the class is not a TStyledControl, while a string states that it is one
// and gives the expected StyleLookup. TbwCheckBox must therefore pass the cast and yield
// "checkboxstyle", and TbwImage must fail the cast. A new plain subclass needs a row here to be
// covered.
const Subclass subclasses[] = {
    {TbwActionList::Meta, TActionList::Meta, std::nullopt},
    {TbwAction::Meta, TAction::Meta, std::nullopt},
    {TbwAniIndicator::Meta, TAniIndicator::Meta, ""},
    {TbwCheckBox::Meta, TCheckBox::Meta, "checkboxstyle"},
    {TbwDateEdit::Meta, TDateEdit::Meta, ""},
    {TbwEdit::Meta, TEdit::Meta, "editstyle"},
    {TbwGroupBox::Meta, TGroupBox::Meta, "groupboxstyle"},
    {TbwImage::Meta, TImage::Meta, std::nullopt},
    {TbwImageList::Meta, TImageList::Meta, std::nullopt},
    {TbwLabel::Meta, TLabel::Meta, ""},
    {TbwLayout::Meta, TLayout::Meta, std::nullopt},
    {TbwMainMenu::Meta, TMainMenu::Meta, std::nullopt},
    {TbwMemo::Meta, TMemo::Meta, "memostyle"},
    {TbwMenuItem::Meta, TMenuItem::Meta, std::nullopt},
    {TbwNumberBox::Meta, TNumberBox::Meta, "numberboxstyle"},
    {TbwPanel::Meta, TPanel::Meta, "panelstyle"},
    {TbwPopupMenu::Meta, TPopupMenu::Meta, std::nullopt},
    {TbwRectangle::Meta, TRectangle::Meta, std::nullopt},
    {TbwSpinBox::Meta, TSpinBox::Meta, ""},
    {TbwSplitter::Meta, TSplitter::Meta, ""},
    {TbwStatusBar::Meta, TStatusBar::Meta, ""},
    {TbwText::Meta, TText::Meta, ""},
    {TbwTimeEdit::Meta, TTimeEdit::Meta, ""},
};

TEST(PlainSubclasses, EachDerivesFromItsBaseAndSetsOnlyTheTablesValues)
{
    // The owner starts without components, so the final count can be compared with the number of
    // rows.
    TComponent owner(nullptr);
    for (const Subclass &s : subclasses) {
        SCOPED_TRACE(s.Class.ClassName().toStdString());
        // Looking the class up by name has to lead back to the same metaclass object, which proves
        // that the name is registered and not taken by another class.
        EXPECT_EQ(TMetaClass::Find(s.Class.ClassName()), &s.Class);
        EXPECT_EQ(s.Class.ClassParent(), &s.Base);
        // Create returns the base type, so the checks below ask the object for its real class
        // instead of relying on the static type.
        TComponent *made = s.Class.Create(&owner);
        EXPECT_EQ(&made->ClassType(), &s.Class);
        EXPECT_EQ(made->Owner(), &owner);
        auto *styled = dynamic_cast<TStyledControl *>(made);
        // Fatal on purpose: the next check dereferences the optional, which is valid only when the
        // cast and the row agree.
        ASSERT_EQ(styled != nullptr, s.StyleLookup.has_value());
        if (styled) {
            EXPECT_EQ(styled->StyleLookup(), String(*s.StyleLookup));
        }
    }
    // One component per row: a constructor that added a second component to the same owner would
    // raise this count.
    EXPECT_EQ(owner.ComponentCount(), int(std::size(subclasses)));
}

TEST(TbwNumberBox, ShowsWholeNumbersWithoutStepsInThePlainEdit)
{
    TForm *form = TForm::CreateNew(nullptr);
    auto *box = new TbwNumberBox(form);
    box->SetParent(form);
    EXPECT_EQ(box->DecimalDigits(), 0);
    EXPECT_FALSE(box->VertIncrementEnabled());
    // Both control types must end in a QLineEdit, under an "Edit-" presentation name rather than
    // one of the number box's own.
    const std::pair<TControlType, const char *> types[] = {{TControlType::Styled, "Edit-style"},
                                                           {TControlType::Platform, "Edit-native"}};
    for (const auto &[type, name] : types) {
        // The type is switched on the same box, so the second pass also shows that an existing
        // presentation gives way to the native one.
        box->SetControlType(type);
        EXPECT_EQ(box->ChoosePresentationName(), name);
        EXPECT_NE(qobject_cast<QLineEdit *>(box->Presentation()), nullptr) << name;
    }
    delete form;
}

TEST(TbwSpinBox, OnlyTheStyledConstructorSetsAStyleLookup)
{
    TComponent owner(nullptr);
    EXPECT_EQ((new TbwSpinBox(&owner))->StyleLookup(), "");
    // CreateStyled must pass the owner on as well as set the style, hence the Owner check below.
    TbwSpinBox *styled = TbwSpinBox::CreateStyled(&owner);
    EXPECT_EQ(styled->StyleLookup(), "spinboxstyle");
    EXPECT_EQ(styled->Owner(), &owner);
}

// The memo stores no properties and so keeps the constructor's "memostyle", while the panel and
// number box show stored values winning: DecimalDigits goes from 0 to 2.
TEST(PlainSubclasses, StoredValuesReplaceTheConstructors)
{
    TForm form(nullptr);
    ReadComponentText(form, R"(object Form1: TForm
  object pPanel: TbwPanel
    StyleLookup = 'flatpanel'
  end
  object pMemo: TbwMemo
  end
  object pNumber: TbwNumberBox
    DecimalDigits = 2
    VertIncrementEnabled = True
  end
end
)",
                      "subclasses.fmx");
    EXPECT_EQ(dynamic_cast<TbwPanel *>(form.FindComponent("pPanel"))->StyleLookup(), "flatpanel");
    EXPECT_EQ(dynamic_cast<TbwMemo *>(form.FindComponent("pMemo"))->StyleLookup(), "memostyle");
    auto *number = dynamic_cast<TbwNumberBox *>(form.FindComponent("pNumber"));
    EXPECT_EQ(number->DecimalDigits(), 2);
    EXPECT_TRUE(number->VertIncrementEnabled());
}
} // namespace
