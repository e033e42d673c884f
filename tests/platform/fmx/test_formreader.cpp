/*
 * Reads form texts into live components and checks the values, ownership, event bindings and error
 * messages that result. The registrations tie names in the text to members: the root form supplies
 * fields and handler methods, while the probe offers properties of different kinds and logs what
 * happens to it. Four tests share one large resource, and the error tests use short texts with one
 * mistake each. The last tests look up a registered resource by class name, including from inside
 * a constructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/fmx/collection.h"
#include "platform/fmx/formreader.h"
#include "platform/fmx/forms.h"
#include "platform/rtl/classes.h"
#include "tests/platform/fmx/fmx_test.h"

// Classes of the tests, with one published property of every kind.
enum TProbeStyle { psBold, psItalic, psUnderline };
// The unnamed argument serves just to select this overload by type. The table is a local static,
// so it is built once and the returned reference stays valid.
inline const TEnumInfo &EnumNames(TProbeStyle)
{
    // These spellings are used when a value is written back. Reading ignores case: PSUNDERLINE in
    // the resource comes back as psUnderline.
    static const TEnumInfo names =
        EnumTable<TProbeStyle>("TProbeStyle", {{psBold, "psBold"}, {psItalic, "psItalic"}, {psUnderline, "psUnderline"}});
    return names;
}

// Element type of the probe's Items. It inherits the base constructors so that the collection can
// create it for an item block.
class TProbeItem : public TCollectionItem {
    FMX_CLASS(TProbeItem)

public:
    using TCollectionItem::TCollectionItem;
    const String &Caption() const { return FCaption; }
    void SetCaption(const String &caption) { FCaption = caption; }

private:
    String FCaption;
};
FMX_REGISTER_CLASS(TProbeItem, TCollectionItem,
                   [](TPublisher<TProbeItem> &p) { p.Property("Caption", &TProbeItem::Caption, &TProbeItem::SetCaption); });

// The setters store their value and do nothing more, except SetCaption, which also logs and may
// raise OnChange.
class TReaderProbe : public TControl {
    FMX_CLASS(TReaderProbe)

public:
    // Both containers must exist before reading starts, because Lines and Items have no setters
    // and the reader fills the existing objects.
    explicit TReaderProbe(TComponent *owner)
        : TControl(owner), FLines(std::make_unique<TStringList>()),
          FItems(std::make_unique<TCollection>(TCollection::ItemsOf<TProbeItem>()))
    {
    }

    // The 16-bit type sets the range the reader must enforce: -3 fits, while 40000 lies above
    // 32767 and is one of the error cases.
    int16 Small() const { return FSmall; }
    void SetSmall(int16 value) { FSmall = value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double value) { FRatio = value; }
    TSet<TProbeStyle> Styles() const { return FStyles; }
    void SetStyles(TSet<TProbeStyle> styles) { FStyles = styles; }
    TAlphaColor Color() const { return FColor; }
    void SetColor(TAlphaColor color) { FColor = color; }
    TControl *Buddy() const { return FBuddy; }
    void SetBuddy(TControl *buddy) { FBuddy = buddy; }
    // The probe keeps ownership; callers may change the list but must not delete it.
    TStringList *Lines() const { return FLines.get(); }
    TCollection *Items() const { return FItems.get(); }
    const String &Caption() const { return FCaption; }
    // A change event, silent while loading as the framework's are.
    void SetCaption(const String &caption)
    {
        // The value is stored before the event is raised, so a handler sees the new caption. Equal
        // values aren't filtered out, and each call adds a log entry.
        FCaption = caption;
        Log.push_back(caption + (IsLoading() ? " while loading" : ""));
        // The resource binds OnChange before it sets Caption, so without this check both
        // assignments would call the form's handler in the middle of reading.
        if (!IsLoading())
            OnChange(this);
    }

    TNotifyEvent OnChange;
    std::vector<String> Log;

protected:
    void Loaded() override
    {
        // Writes down the buddy as it is at this moment. Since pLater comes after the probe in the
        // text, its name here proves that forward references are settled before Loaded runs.
        Log.push_back("Loaded, buddy " + (FBuddy ? FBuddy->Name() : String("none")));
        TControl::Loaded();
    }

private:
    int16 FSmall = 0;
    double FRatio = 0;
    TSet<TProbeStyle> FStyles;
    TAlphaColor FColor = claNull;
    // A plain reference to another component, which the probe doesn't own or delete.
    TControl *FBuddy = nullptr;
    String FCaption;
    std::unique_ptr<TStringList> FLines;
    std::unique_ptr<TCollection> FItems;
};
FMX_REGISTER_CLASS(TReaderProbe, TControl, [](TPublisher<TReaderProbe> &p) {
    p.Property("Small", &TReaderProbe::Small, &TReaderProbe::SetSmall);
    p.Property("Ratio", &TReaderProbe::Ratio, &TReaderProbe::SetRatio);
    p.Property("Styles", &TReaderProbe::Styles, &TReaderProbe::SetStyles);
    // Registered as a colour and not as an ordinary property, so that the text form is xFF112233
    // or a colour name.
    p.Color("Color", &TReaderProbe::Color, &TReaderProbe::SetColor);
    p.Property("Buddy", &TReaderProbe::Buddy, &TReaderProbe::SetBuddy);
    // Lines and Items are published without a setter. Their contents come from Lines.Strings and
    // from the item blocks.
    p.Property("Lines", &TReaderProbe::Lines);
    p.Property("Items", &TReaderProbe::Items);
    p.Property("Caption", &TReaderProbe::Caption, &TReaderProbe::SetCaption);
    p.Event("OnChange", &TReaderProbe::OnChange);
});

// Unlike a form that reads its resource in the constructor, this one stays empty until a test
// calls ReadComponentText, so each test can choose its own text.
class TReaderForm : public TForm {
    FMX_CLASS(TReaderForm)

public:
    using TForm::TForm;
    TControl *pPanel = nullptr;
    TReaderProbe *pProbe = nullptr;
    TControl *pLater = nullptr;
    std::vector<String> Calls;

    // The cast is unchecked, so this handler may be bound only to events whose sender is a
    // component.
    void ProbeClick(TObject *sender) { Calls.push_back("click " + static_cast<TComponent *>(sender)->Name()); }
    void ProbeChange(TObject *) { Calls.push_back("change"); }
    // Its parameters differ from those of a notify event. An error case relies on that by binding
    // it to OnClick.
    void FormKey(TObject *, Word &key, WideChar &, TShiftState) { Calls.push_back(QString("key %1").arg(key)); }
};
// A field's type is also a limit: an object named pProbe must be a TReaderProbe, and a plain
// TControl of that name is refused.
FMX_REGISTER_CLASS(TReaderForm, TForm, [](TPublisher<TReaderForm> &p) {
    p.Field("pPanel", &TReaderForm::pPanel);
    p.Field("pProbe", &TReaderForm::pProbe);
    p.Field("pLater", &TReaderForm::pLater);
    p.Method("ProbeClick", &TReaderForm::ProbeClick);
    p.Method("ProbeChange", &TReaderForm::ProbeChange);
    p.Method("FormKey", &TReaderForm::FormKey);
});

namespace {
// Packs the special forms of the syntax into one text. A doubled quote and #39 both give an
// apostrophe and + joins strings across lines, so the caption becomes It's 'here' now. The
// property name clientheight is in lower case, Caption is set twice, $FF is hexadecimal for 255,
// Buddy names an object that appears later, and pExtra has no field in the form.
const char *const fullResource = R"(object Form1: TReaderForm
  Caption = 'It''s '#39'here'#39 +
    ' now'
  ClientWidth = 400
  clientheight = 300
  Position = ScreenCenter
  BorderStyle = Single
  OnKeyDown = FormKey
  object pPanel: TControl
    Align = Top
    Height = 40.5
    Margins.Left = 6
    object pProbe: TReaderProbe
      OnChange = ProbeChange
      Caption = 'first'
      Caption = 'second'
      Small = -3
      Ratio = 1.5e2
      Styles = [psBold, PSUNDERLINE]
      Color = xFF112233
      Buddy = pLater
      Hint = 'Line one'#13#10'line two'
      Lines.Strings = (
        'alpha'
        'beta'#9'tab')
      Items = <
        item
          Caption = 'one'
        end
        item
          Caption = 'two'
        end>
      OnClick = ProbeClick
    end
  end
  object pLater: TControl
    Position.X = 10
    Position.Y = 20.25
    Enabled = False
    Tag = $FF
  end
  object pExtra: TComponent
  end
end
)";

TEST(FormReader, SetsEveryKindOfPropertyInTheOrderWritten)
{
    TReaderForm form(nullptr);
    ReadComponentText(form, fullResource, "test.fmx");
    // The table must be built after reading, since the form's pointers are null until then. Values
    // are compared as text, which lets one loop cover all types: 1.5e2 comes back as 150, and the
    // panel's width is 400 less its left margin of 6, so 394.
    const std::pair<const TObject *, std::pair<const char *, const char *>> expected[] = {
        {&form, {"Caption", "It's 'here' now"}},
        {&form, {"ClientWidth", "400"}},
        {&form, {"ClientHeight", "300"}},
        {&form, {"Position", "ScreenCenter"}},
        {&form, {"BorderStyle", "Single"}},
        {form.pPanel, {"Align", "Top"}},
        {form.pPanel, {"Height", "40.5"}},
        {form.pPanel, {"Margins.Left", "6"}},
        {form.pPanel, {"Width", "394"}}, // laid out by Align Top inside the form
        {form.pProbe, {"Caption", "second"}},
        {form.pProbe, {"Small", "-3"}},
        {form.pProbe, {"Ratio", "150"}},
        {form.pProbe, {"Styles", "[psBold, psUnderline]"}},
        {form.pProbe, {"Color", "xFF112233"}},
        {form.pProbe, {"Buddy", "pLater"}},
        {form.pProbe, {"Hint", "Line one\r\nline two"}},
        {form.pLater, {"Position.Y", "20.25"}},
        {form.pLater, {"Enabled", "False"}},
        {form.pLater, {"Tag", "255"}},
    };
    for (const auto &[object, property] : expected)
        EXPECT_EQ(GetPropText(*object, property.first), property.second) << property.first;
    // Text ends each line with a carriage return and line feed, the last one included, and #9 has
    // become a tab.
    EXPECT_EQ(form.pProbe->Lines()->Text(), "alpha\r\nbeta\ttab\r\n");
    // A fatal check, because the next line takes the item at index 1.
    ASSERT_EQ(form.pProbe->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TProbeItem *>(form.pProbe->Items()->Items(1))->Caption(), "two");
}

TEST(FormReader, OwnsEveryComponentByTheRootAndParentsThemByNesting)
{
    TReaderForm form(nullptr);
    ReadComponentText(form, fullResource, "test.fmx");
    EXPECT_EQ(form.Name(), "Form1");
    // Owner and parent are separate: pProbe sits inside pPanel but is counted here with pPanel,
    // pLater and pExtra, as the form owns all four.
    EXPECT_EQ(form.ComponentCount(), 4);
    for (const char *name : {"pPanel", "pProbe", "pLater", "pExtra"})
        EXPECT_EQ(form.FindComponent(name)->Owner(), &form) << name;
    EXPECT_EQ(form.pProbe->Parent(), form.pPanel);
    EXPECT_EQ(form.pPanel->Parent(), &form);
    EXPECT_EQ(form.pLater, form.FindComponent("pLater"));
    // An object that has no field and isn't a control is still created, and can be found by name.
    EXPECT_EQ(form.FindComponent("pExtra")->ClassName(), "TComponent");
}

TEST(FormReader, BindsEventsToThePublishedMethodsOfTheRoot)
{
    TReaderForm form(nullptr);
    ReadComponentText(form, fullResource, "test.fmx");
    form.pProbe->Click();
    // The key and its character are passed by reference, so they need variables of their own and
    // can't be literals.
    Word key = 13;
    WideChar keyChar = 0;
    form.DispatchKeyDown(nullptr, key, keyChar, {});
    // No change entry appears, although Caption was set twice, because both settings happened
    // while loading.
    EXPECT_EQ(form.Calls, (std::vector<String>{"click pProbe", "key 13"}));
    // The bound object is the root form, not the panel that holds the probe.
    EXPECT_EQ(form.pProbe->OnClick.Data(), &form);
}

TEST(FormReader, RaisesNoChangeEventWhileLoadingAndCallsLoadedLast)
{
    TReaderForm form(nullptr);
    ReadComponentText(form, fullResource, "test.fmx");
    // Both captions are logged in the order written, so a repeated property is set again and not
    // skipped. Loaded comes after them, with the buddy already in place.
    EXPECT_EQ(form.pProbe->Log,
              (std::vector<String>{"first while loading", "second while loading", "Loaded, buddy pLater"}));
    EXPECT_TRUE(form.Calls.empty());
    EXPECT_FALSE(form.pProbe->IsLoading());
    EXPECT_FALSE(form.IsLoading());
    // The same setter now raises the event, which shows that OnChange was bound all along and
    // merely held back.
    form.pProbe->SetCaption("by code");
    EXPECT_EQ(form.Calls, std::vector<String>{"change"});
}

struct ErrorCase {
    const char *text;
    const char *message;
};

// Each text gets a fresh form, so components left from one failed read can't clash with the next.
// The fallback text equals none of the expected messages, so a read that wrongly succeeds fails
// its case. Other exception types aren't caught and fail the test.
String readError(const char *text)
{
    TReaderForm form(nullptr);
    try {
        ReadComponentText(form, text, "test.fmx");
    } catch (const EResourceError &e) {
        return e.Message();
    }
    return "no error";
}

TEST(FormReader, ReportsFileLineColumnPathAndWord)
{
    // Messages have the form file:line:column: path: reason, with lines and columns counted from
    // 1. In "    Align = Topp" the value starts at column 13, so a bad value is reported there,
    // while an unknown property is reported at its name. For Margins.Lft the column is that of the
    // whole dotted name, though the message quotes Lft. A duplicate name points at the word
    // object. Items add their index to the path, as in Items[0], and once the root has ended the
    // path is a dash.
    const ErrorCase cases[] = {
        {"object Form1: TReaderForm\n  Captoin = 'x'\nend\n", "test.fmx:2:3: Form1: unknown property 'Captoin'"},
        {"object Form1: TReaderForm\n  object pX: TNoSuch\n  end\nend\n",
         "test.fmx:2:14: Form1.pX: unknown class 'TNoSuch'"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    Margins.Lft = 1\n  end\nend\n",
         "test.fmx:3:5: Form1.pPanel: unknown property 'Lft'"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    Align = Topp\n  end\nend\n",
         "test.fmx:3:13: Form1.pPanel: unknown value 'Topp' for TAlignLayout"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    Width = 'wide'\n  end\nend\n",
         "test.fmx:3:13: Form1.pPanel: 'wide' does not fit Width (a number expected)"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    Enabled = 1\n  end\nend\n",
         "test.fmx:3:15: Form1.pPanel: '1' does not fit Enabled (True or False expected)"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    OnClick = NoSuch\n  end\nend\n",
         "test.fmx:3:15: Form1.pPanel: unknown method 'NoSuch' (no published method of TReaderForm)"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    OnClick = FormKey\n  end\nend\n",
         "test.fmx:3:15: Form1.pPanel: method 'FormKey' does not fit the event OnClick"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Buddy = pNobody\n  end\nend\n",
         "test.fmx:3:13: Form1.pProbe: unknown component 'pNobody'"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    PopupMenu = pPanel\n  end\nend\n",
         "test.fmx:3:17: Form1.pPanel: component 'pPanel' is a TControl, not a TCustomPopupMenu as PopupMenu needs"},
        {"object Form1: TReaderForm\n  object pProbe: TControl\n  end\nend\n",
         "test.fmx:2:18: Form1.pProbe: class 'TControl' does not fit the field pProbe of class TReaderProbe"},
        {"object Form1: TReaderForm\n  object pA: TControl\n  end\n  object pA: TControl\n  end\nend\n",
         "test.fmx:4:3: Form1.pA: A component named pA already exists"},
        {"object Form1: TReaderForm\n  object pPanel: TControl\n    object pThing: TComponent\n    end\n  end\nend\n",
         "test.fmx:3:5: Form1.pPanel.pThing: TComponent cannot be placed in TControl"},
        {"object Form1: TOtherForm\nend\n", "test.fmx:1:15: Form1: the resource is for 'TOtherForm', not for TReaderForm"},
        {"object Form1: TReaderForm\n  Caption 'x'\nend\n", "test.fmx:2:11: Form1: expected '=', found 'x'"},
        {"object Form1: TReaderForm\n  Caption = 'abc\nend\n", "test.fmx:2:13: Form1: unterminated string 'abc"},
        {"object Form1: TReaderForm\n  Tag = @\nend\n", "test.fmx:2:9: Form1: unexpected character '@'"},
        {"object Form1: TReaderForm\n  Caption = 'x'\n",
         "test.fmx:3:1: Form1: expected a property name, found the end of the text"},
        {"object Form1: TReaderForm\nend\nend\n", "test.fmx:3:1: -: expected the end of the text, found 'end'"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Small = 40000\n  end\nend\n",
         "test.fmx:3:13: Form1.pProbe: '40000' does not fit Small: value out of range"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Styles = [psBold, psHuge]\n  end\nend\n",
         "test.fmx:3:23: Form1.pProbe: unknown value 'psHuge' for TProbeStyle"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Color = claPurple\n  end\nend\n",
         "test.fmx:3:13: Form1.pProbe: unknown colour 'claPurple'"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Lines = ('a')\n  end\nend\n",
         "test.fmx:3:13: Form1.pProbe: property 'Lines' takes its lines as Lines.Strings = (...)"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Lines.Strings = ('a' 5)\n  end\nend\n",
         "test.fmx:3:26: Form1.pProbe: '5' in Lines is not a string"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Items = <item Nme = 'x' end>\n  end\nend\n",
         "test.fmx:3:19: Form1.pProbe.Items[0]: unknown property 'Nme'"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Margins = 5\n  end\nend\n",
         "test.fmx:3:15: Form1.pProbe: property 'Margins' takes its properties one by one"},
        {"object Form1: TReaderForm\n  object pProbe: TReaderProbe\n    Hint.Length = 5\n  end\nend\n",
         "test.fmx:3:5: Form1.pProbe: property 'Hint' has no properties"},
        {"object Form1: TReaderForm\n  object pPanel: TCustomPopupMenu\n  end\nend\n",
         "test.fmx:2:18: Form1.pPanel: class 'TCustomPopupMenu' cannot be created"},
    };
    // The checks aren't fatal, so one wrong message doesn't hide the others.
    for (const ErrorCase &c : cases)
        EXPECT_EQ(readError(c.text), c.message);
}

TEST(FormReader, ErrorCarriesItsPartsApart)
{
    TReaderForm form(nullptr);
    try {
        ReadComponentText(form, "object Form1: TReaderForm\n  object pPanel: TControl\n    Align = Topp\n  end\nend\n",
                          "unit1.fmx");
        // Without this line the test would pass if no exception were thrown.
        FAIL();
    } catch (const EResourceError &e) {
        // The parts are available separately, so a caller needn't take the message apart. Word
        // holds the bare text, without the quotes that the message puts around it.
        EXPECT_EQ(e.File(), "unit1.fmx");
        EXPECT_EQ(e.Line(), 3);
        EXPECT_EQ(e.Column(), 13);
        EXPECT_EQ(e.Path(), "Form1.pPanel");
        EXPECT_EQ(e.Word(), "Topp");
    }
}

// A class that reads its resource in its constructor, as the program's forms do.
class TResourceForm : public TForm {
    FMX_CLASS(TResourceForm)

public:
    explicit TResourceForm(TComponent *owner) : TForm(owner)
    {
        ReadFormResource();
        // Records, while still in the constructor, that the field was filled by the time the call
        // returned. Later constructor code may therefore use the components.
        ConstructedAfterReading = pPanel != nullptr;
    }
    TControl *pPanel = nullptr;
    bool ConstructedAfterReading = false;
    // Counts the OnCreate calls, which must come to one although the constructor raises none
    // itself.
    int Created = 0;
    void FormCreate(TObject *) { ++Created; }
};
FMX_REGISTER_CLASS(TResourceForm, TForm, [](TPublisher<TResourceForm> &p) {
    p.Field("pPanel", &TResourceForm::pPanel);
    p.Method("FormCreate", &TResourceForm::FormCreate);
});

TEST(FormReader, FormsFindTheirResourceByClassName)
{
    // Neither the file name nor the object name Form2 matches the class name. The class after the
    // colon is what links this text to TResourceForm.
    RegisterFormResource("resourceform.fmx", "object Form2: TResourceForm\n  OnCreate = FormCreate\n"
                                             "  object pPanel: TControl\n  end\nend\n");
    TResourceForm *form = TForm::Create<TResourceForm>(nullptr);
    EXPECT_TRUE(form->ConstructedAfterReading);
    EXPECT_EQ(form->Created, 1);
    delete form;
    // This class has no registered resource and its constructor doesn't ask for one, so the
    // failure comes from the explicit call below. The message gives the class name in capitals.
    TReaderForm plain(nullptr);
    try {
        ReadComponentResource(plain);
        FAIL();
    } catch (const EReadError &e) {
        EXPECT_EQ(e.Message(), "Resource TREADERFORM not found");
    }
}

TEST(FormReader, ResourceErrorInTheConstructorFreesWhatWasBuilt)
{
    // Uses the same file name and class as the earlier test, so when both run in one process this
    // text has to replace the earlier one. The bad value sits two levels down, which means that
    // pPanel and pInner already exist when reading fails.
    RegisterFormResource("resourceform.fmx", "object Form2: TResourceForm\n  object pPanel: TControl\n"
                                             "    object pInner: TControl\n      Align = Nowhere\n"
                                             "    end\n  end\nend\n");
    // An exception leaving the constructor means that TResourceForm's own destructor doesn't run.
    // The destructor of its TForm base does, and it has to free the components created so far.
    EXPECT_THROW(TForm::Create<TResourceForm>(nullptr), EResourceError); // LeakSanitizer checks the rest
}
} // namespace
