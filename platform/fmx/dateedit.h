#pragma once
// Date and time edits. Both keep one full TDateTime: a date edit shows and
// changes its date, a time edit its time of day, and each leaves the other
// part as it is. OnChange follows every change of the value, by code or by
// the user, but not while the component is loading or being destroyed.
#include "platform/fmx/controls.h"

class TCustomDateTimeEdit : public TStyledControl {
    FMX_CLASS(TCustomDateTimeEdit)

public:
    // Starts at the moment it is made.
    explicit TCustomDateTimeEdit(TComponent *owner);

    TDateTime DateTime() const { return FDateTime; }
    void SetDateTime(TDateTime value);
    // The whole days, and the time of day as a fraction of a day.
    TDateTime Date() const;
    TDateTime Time() const;
    void SetDate(TDateTime date);
    void SetTime(TDateTime time);

    TNotifyEvent OnChange;

protected:
    void PresentationCreated() override;
    void UpdatePresentation() override;
    void MirrorDateTime();

private:
    TDateTime FDateTime;
};

// Shows the date in the short date format of FormatSettings, with a calendar.
class TDateEdit : public TCustomDateTimeEdit {
    FMX_CLASS(TDateEdit)

public:
    using TCustomDateTimeEdit::TCustomDateTimeEdit;
};

class TTimeEdit : public TCustomDateTimeEdit {
    FMX_CLASS(TTimeEdit)

public:
    using TCustomDateTimeEdit::TCustomDateTimeEdit;

    // In the letters of FormatDateTime; "HH:nn:ss" unless set.
    const String &Format() const { return FFormat; }
    void SetFormat(const String &format);

protected:
    void UpdatePresentation() override;

private:
    String FFormat = "HH:nn:ss";
};
