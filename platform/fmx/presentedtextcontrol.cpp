#include "platform/fmx/presentation.h"
#include "platform/fmx/stdctrls.h"

FMX_REGISTER_CLASS(TPresentedTextControl, TStyledControl, [](TPublisher<TPresentedTextControl> &p) {
    p.Property("Text", &TPresentedTextControl::Text, &TPresentedTextControl::SetText);
    p.Property("TextSettings", &TPresentedTextControl::TextSettings);
});

TPresentedTextControl::TPresentedTextControl(TComponent *owner)
    : TStyledControl(owner), FTextSettings(std::make_unique<TTextSettings>())
{
    FTextSettings->OnChange = [this](TObject *) { TextChanged(); };
}

namespace {
// Texts that come one after another, such as the paths of a folder's files,
// often share their length and their start: the ends tell them apart with
// the least of either read.
bool sameText(const String &a, const String &b)
{
    return a.size() == b.size() && (a.isEmpty() || a.back() == b.back()) && a == b;
}
} // namespace

String TPresentedTextControl::ExchangeText(String text)
{
    if (sameText(text, FText))
        return text;
    std::swap(FText, text);
    TextChanged();
    return text;
}

void TPresentedTextControl::SetAutoSize(bool autoSize)
{
    FAutoSize = autoSize;
    AdjustSize();
}

void TPresentedTextControl::TextChanged()
{
    AdjustSize();
    if (HasPresentation())
        UpdatePresentation();
}

void TPresentedTextControl::Resize()
{
    TStyledControl::Resize();
    // A wrapped text needs a new height for a new width.
    if (FAutoSize && FTextSettings->WordWrap())
        AdjustSize();
}

void TPresentedTextControl::AdjustSize()
{
    // With word wrap AutoSizeOf returns the width it was given, so a call from Resize changes only
    // the height.
    if (FAutoSize)
        Size()->SetSize(AutoSizeOf(ShownText(), *FTextSettings, Size()->Size()));
}
