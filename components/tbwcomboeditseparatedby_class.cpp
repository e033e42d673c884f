/*
 * Keeps the values in the edit's text alone: each lookup scans that text for separators, while the
 * two counts are cached for quick reading. The change-tracking hook and a new separator both lead
 * to Recount, which refreshes the cache. The drop-down entries hold the history and are
 * independent of the values in the text.
 */
#include "components/tbwcomboeditseparatedby_class.h"

#include "platform/rtl/compare.h"

FMX_REGISTER_CLASS(TbwComboEditSeparatedBy, TbwComboEdit, [](TPublisher<TbwComboEditSeparatedBy> &p) {
    p.Property("SeparatedBy", &TbwComboEditSeparatedBy::SeparatedBy, &TbwComboEditSeparatedBy::SetSeparatedBy);
    p.Property("ItemsToRemember", &TbwComboEditSeparatedBy::ItemsToRemember,
               &TbwComboEditSeparatedBy::SetItemsToRemember);
});

TbwComboEditSeparatedBy::TbwComboEditSeparatedBy(TComponent *owner)
    : TbwComboEdit(owner)
{
    // The handler found here is kept so that DoChangeTracking can pass calls on. Assigning
    // OnChangeTracking later would replace the hook and end the automatic recounts.
    FSavedChangeTracking = OnChangeTracking;
    OnChangeTracking = TNotifyEvent(this, &TbwComboEditSeparatedBy::DoChangeTracking);
    FItemsToRemember = 10;
    SetSeparatedBy(";");
    Recount();
}

// Putting the saved handler back removes the hook.
TbwComboEditSeparatedBy::~TbwComboEditSeparatedBy()
{
    OnChangeTracking = FSavedChangeTracking;
}

void TbwComboEditSeparatedBy::SetSeparatedBy(const String &value)
{
    FSeparator = value;
    Recount();
}

int32 TbwComboEditSeparatedBy::ChangeSeparatedBy(const String &value)
{
    if (AnsiCompareStr(value, FSeparator) != 0) {
        SetSeparatedBy(value);
        Recount();
    }
    return 0;
}

bool TbwComboEditSeparatedBy::IsSeparatorAt(const String &text, int32 position) const
{
    // Positions count from 1 but mid counts from 0, hence the subtraction.
    return AnsiCompareStr(text.mid(position - 1, 1), FSeparator) == 0;
}

int32 TbwComboEditSeparatedBy::CountSeparators() const
{
    const String text = Text();
    int32 count = 0;
    for (int32 i = 1; i <= int32(text.size()); ++i)
        count += IsSeparatorAt(text, i) ? 1 : 0;
    return count;
}

int32 TbwComboEditSeparatedBy::CountValues() const
{
    const String text = Text();
    if (FSeparatorCount == 0)
        return text.isEmpty() ? 0 : 1;
    // 'a;b;' has two separators and two values; 'a;b' has one separator and also two values.
    return text.right(1) == FSeparator ? FSeparatorCount : FSeparatorCount + 1;
}

String TbwComboEditSeparatedBy::GetValue(int32 index) const
{
    const String text = Text();
    const int32 length = int32(text.size());
    if (length <= 0 || index < 0)
        return String();
    int32 start = 1;
    if (index > 0) {
        const int32 p = SeparatorPosition(index - 1);
        // A separator at the very end opens no further value, so index 2 of 'a;b;' gives an empty
        // text.
        if (p < 0 || p >= length)
            return String();
        start = p + 1;
    }
    // Stops on the next separator or one past the text. In 'a;;b' index 1 starts at 3, already a
    // separator, and so gives an empty value.
    int32 end = start;
    while (end <= length && !IsSeparatorAt(text, end))
        ++end;
    return text.mid(start - 1, end - start);
}

int32 TbwComboEditSeparatedBy::SeparatorPosition(int32 n) const
{
    const String text = Text();
    if (n < 0)
        return -1;
    // Starting at -1 makes the first separator found number 0.
    int32 counter = -1;
    for (int32 i = 1; i <= int32(text.size()); ++i)
        if (IsSeparatorAt(text, i) && ++counter == n)
            return i;
    return -1;
}

int32 TbwComboEditSeparatedBy::FindSeparator(int32 n) const
{
    return SeparatorPosition(n);
}

int32 TbwComboEditSeparatedBy::ValueStartPosition(int32 index) const
{
    const int32 length = int32(Text().size());
    if (length <= 0 || index < 0)
        return -1;
    // 0 marks the first value; DeleteValue turns it into position 1.
    if (index == 0)
        return 0;
    const int32 p = SeparatorPosition(index - 1);
    if (p == -1)
        return -1;
    // In 'a;b;' index 1 gives 3, while index 2 gives 4, the closing separator itself.
    return p < length ? p + 1 : length;
}

int32 TbwComboEditSeparatedBy::IndexOfValue(const String &value) const
{
    // The cached count is the bound, so it has to match the current text.
    for (int32 k = 0; k < FValueCount; ++k)
        if (AnsiCompareStr(GetValue(k), value) == 0)
            return k;
    return -1;
}

int32 TbwComboEditSeparatedBy::AppendValue(const String &value)
{
    // An empty text takes the value alone; a leading separator would open an empty first value.
    SetText(Text().isEmpty() ? value : Text() + FSeparator + value);
    return 0;
}

int32 TbwComboEditSeparatedBy::SetSeparatedText(const String &text)
{
    SetText(text);
    return 0;
}

int32 TbwComboEditSeparatedBy::AddToHistory(const String &value)
{
    const int32 known = Items()->IndexOf(value);
    if (known != -1) {
        SetItemIndex(known);
        return 0;
    }
    // With the history off new values are dropped, though a known entry has already been chosen
    // above.
    if (FItemsToRemember <= 0)
        return 0;
    // At most one entry goes per call, so lowering the limit stops a longer list from growing but
    // doesn't shorten it.
    if (Count() >= FItemsToRemember && Count() > 0)
        Items()->Delete(Count() - 1);
    Items()->Insert(0, value);
    SetItemIndex(0);
    return 0;
}

// The value's characters go up to and including the separator that ends
// it; a last value leaves the separator before it, which ends the value
// that is now last.
int32 TbwComboEditSeparatedBy::DeleteValue(int32 index)
{
    const int32 start = ValueStartPosition(index);
    if (Text().isEmpty() || start == -1)
        return -1;
    String text = Text();
    const int32 position = start == 0 ? 1 : start;
    // The position stays put because each removal moves the next character into it. In 'a;b;c'
    // index 1 starts at 3: 'b' and then ';' go, leaving 'a;c'.
    while (position <= int32(text.size())) {
        const bool separator = IsSeparatorAt(text, position);
        text.remove(position - 1, 1);
        if (separator)
            break;
    }
    SetText(text);
    Recount();
    return 0;
}

void TbwComboEditSeparatedBy::DoChangeTracking(TObject *)
{
    // Recounting first lets the saved handler read counts that fit the new text.
    Recount();
    if (FSavedChangeTracking.Assigned())
        FSavedChangeTracking(this);
}

void TbwComboEditSeparatedBy::Recount()
{
    // The separators must be counted first, because CountValues reads the cached number.
    FSeparatorCount = CountSeparators();
    FValueCount = CountValues();
}
