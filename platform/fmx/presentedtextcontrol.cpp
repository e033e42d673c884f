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

String TPresentedTextControl::ExchangeText(String text)
{
    if (text == FText)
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
    if (FAutoSize)
        Size()->SetSize(AutoSizeOf(ShownText(), *FTextSettings, Size()->Size()));
}
