/*
 * Keeps a date edit and a time edit in step with one stored TDateTime, each shown by a Qt widget
 * registered under a presentation name. Changes by code and by the user both end in SetDateTime,
 * which stores the value, mirrors it into the widget with signals blocked and then raises
 * OnChange. User input gets there from the widget's signal through SetDate or SetTime, which
 * replace one half of the value. Display formats are translated from FormatDateTime letters to
 * Qt's before they reach a widget.
 */
#include "platform/fmx/dateedit.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimeEdit>

#include <algorithm>
#include <cmath>

#include "platform/fmx/presentation.h"
#include "platform/rtl/datetime.h"

FMX_REGISTER_CLASS(TCustomDateTimeEdit, TStyledControl, [](TPublisher<TCustomDateTimeEdit> &p) {
    p.Property("DateTime", &TCustomDateTimeEdit::DateTime, &TCustomDateTimeEdit::SetDateTime);
    p.Event("OnChange", &TCustomDateTimeEdit::OnChange);
});

FMX_REGISTER_CLASS(TDateEdit, TCustomDateTimeEdit, [](TPublisher<TDateEdit> &p) {
    p.Property("Date", &TDateEdit::Date, &TDateEdit::SetDate);
});

FMX_REGISTER_CLASS(TTimeEdit, TCustomDateTimeEdit, [](TPublisher<TTimeEdit> &p) {
    p.Property("Format", &TTimeEdit::Format, &TTimeEdit::SetFormat);
    p.Property("Time", &TTimeEdit::Time, &TTimeEdit::SetTime);
});

namespace {
QDate qDateOf(TDateTime value)
{
    uint16 year, month, day;
    DecodeDate(value, year, month, day);
    return QDate(year, month, day);
}

// Carries whole milliseconds; anything finer stays only in the control's own value.
QTime qTimeOf(TDateTime value)
{
    uint16 hour, minute, second, millisecond;
    DecodeTime(value, hour, minute, second, millisecond);
    return QTime(hour, minute, second, millisecond);
}

// A day before day 0 carries its time of day as a negative fraction.
TDateTime dateTimeOf(TDateTime day, TDateTime timeOfDay)
{
    // Day -2 with time 0.25 gives -2.25, from which Date and Time take back -2 and 0.25. Adding
    // would give -1.75, which is another day.
    return day < 0 ? day - timeOfDay : day + timeOfDay;
}

bool isQuote(QChar c)
{
    return c == '\'' || c == '"';
}

// Where the text quoted at i ends: its closing quote, or the end.
qsizetype closingQuote(const String &format, qsizetype i)
{
    const qsizetype close = format.indexOf(format[i], i + 1);
    // For an unclosed quote the callers go on at size + 1, so their loops must test i < size, not
    // inequality.
    return close < 0 ? format.size() : close;
}

// The length of the half-day marker at i, or 0.
qsizetype halfDayMarkerAt(const String &lower, qsizetype i)
{
    for (const char *marker : {"am/pm", "ampm", "a/p"})
        if (QStringView(lower).mid(i).startsWith(QLatin1String(marker)))
            return qsizetype(qstrlen(marker));
    return 0;
}

bool hasHalfDayMarker(const String &lower)
{
    for (qsizetype i = 0; i < lower.size();) {
        // A marker inside quotes is plain text: hh 'a/p' stays a 24-hour format.
        if (isQuote(lower[i]))
            i = closingQuote(lower, i) + 1;
        else if (halfDayMarkerAt(lower, i))
            return true;
        else
            ++i;
    }
    return false;
}

// The Qt display format of a FormatDateTime format: d, m (month), y, h, n
// (minute), s, z, the half-day markers ("a/p" shows as "am/pm"), "/" and ":"
// and quoted text.
String qtDisplayFormat(const String &format)
{
    const String lower = format.toLower();
    // The marker may follow the hours but decides their letter, so it is looked for ahead: "hh:nn"
    // gives HH, "hh:nn am/pm" gives hh.
    const bool halfDay = hasHalfDayMarker(lower);
    String result;
    String literal;
    // Plain text gathers in literal and is written, quoted, just before the next field, so Qt
    // doesn't read its letters as fields. The format h "o'clock" becomes H' o''clock'.
    const auto field = [&](const String &qtField) {
        if (!literal.isEmpty())
            result += "'" + literal.replace("'", "''") + "'";
        literal.clear();
        result += qtField;
    };
    for (qsizetype i = 0; i < format.size();) {
        if (isQuote(format[i])) {
            const qsizetype close = closingQuote(format, i);
            literal += format.mid(i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (const qsizetype marker = halfDayMarkerAt(lower, i)) {
            field(format[i].isUpper() ? "AP" : "ap");
            i += marker;
            continue;
        }
        // Runs are counted in the lowered text, so "Hh" is one field of two letters.
        const QChar c = lower[i];
        qsizetype run = 1;
        while (i + run < format.size() && lower[i + run] == c)
            ++run;
        const int n = int(run);
        // Lengths are fitted to fields Qt knows: "ddddd" shrinks to dddd, which Qt would otherwise
        // read as two fields, and "yyy" grows to yyyy.
        switch (c.unicode()) {
        case 'd': field(String(std::min(n, 4), 'd')); break;
        case 'm': field(String(std::min(n, 4), 'M')); break;
        case 'y': field(n <= 2 ? "yy" : "yyyy"); break;
        case 'h': field(String(std::min(n, 2), halfDay ? 'h' : 'H')); break;
        case 'n': field(String(std::min(n, 2), 'm')); break;
        case 's': field(String(std::min(n, 2), 's')); break;
        case 'z': field(n >= 3 ? "zzz" : "z"); break;
        case '/': literal += String(run, QChar(FormatSettings.DateSeparator)); break;
        case ':': literal += String(run, QChar(FormatSettings.TimeSeparator)); break;
        default: literal += format.mid(i, run); break;
        }
        i += run;
    }
    // An empty field writes out the text left after the last real one.
    field(String());
    return result;
}

// Tab and Shift+Tab leave the edit as they leave any other control; the
// arrow keys step through its parts (day, month, year, hour, ...), which Qt
// steps through with Tab.
template <class Edit>
class TPartsByArrows : public Edit {
protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    void keyPressEvent(QKeyEvent *event) override
    {
        const bool right = event->key() == Qt::Key_Right;
        if (!right && event->key() != Qt::Key_Left)
            return Edit::keyPressEvent(event);
        event->accept();
        const int part = this->currentSectionIndex() + (right ? 1 : -1);
        // Qt's own step would leave the edit at either end. With three parts, Right on index 2
        // gives 3 and the key does nothing.
        if (part >= 0 && part < this->sectionCount())
            Edit::focusNextPrevChild(right); // selects the next part
    }
};

// The C and POSIX locales put the day first in their short date, while the
// results grid shows dates month first; there the edits show them as the
// grid does.
String dateEditFormat()
{
    return QLocale().language() == QLocale::C ? QStringLiteral("mm/dd/yyyy") : FormatSettings.ShortDateFormat;
}

QWidget *newDateEdit()
{
    auto *edit = new TPartsByArrows<QDateEdit>;
    edit->setCalendarPopup(true);
    // Qt's default minimum is later than year 1, and the widget would move earlier dates up to it.
    edit->setMinimumDate(QDate(1, 1, 1));
    edit->setDisplayFormat(qtDisplayFormat(dateEditFormat()));
    return edit;
}

// Initialising this constant does the registering. The names must match what
// ChoosePresentationName builds: TDateEdit gives "DateEdit-style".
const bool registered = RegisterPresentation("DateEdit-style", newDateEdit) &&
                        RegisterPresentation("TimeEdit-style", [] { return new TPartsByArrows<QTimeEdit>; });
} // namespace

TCustomDateTimeEdit::TCustomDateTimeEdit(TComponent *owner)
    : TStyledControl(owner), FDateTime(Now())
{
    SetCanFocus(true);
}

void TCustomDateTimeEdit::SetDateTime(TDateTime value)
{
    // NaN needs its own test, since it never equals anything, itself included.
    if (std::isnan(value) || value == FDateTime)
        return;
    FDateTime = value;
    // The mirror reads FDateTime, so it comes after the store; OnChange comes last, so a handler
    // finds value and widget in agreement.
    MirrorDateTime();
    if (!IsLoading() && !IsDestroying())
        OnChange(this);
}

TDateTime TCustomDateTimeEdit::Date() const
{
    return TDateTime(Trunc(FDateTime));
}

TDateTime TCustomDateTimeEdit::Time() const
{
    return std::abs(Frac(FDateTime));
}

void TCustomDateTimeEdit::SetDate(TDateTime date)
{
    // Only the whole days of the argument count: 100.75 set to date 200.5 becomes 200.75.
    if (!std::isnan(date))
        SetDateTime(dateTimeOf(TDateTime(Trunc(date)), Time()));
}

void TCustomDateTimeEdit::SetTime(TDateTime time)
{
    // Whole days in the argument are dropped: 100.75 set to time 3.25 becomes 100.25.
    if (!std::isnan(time))
        SetDateTime(dateTimeOf(Date(), std::abs(Frac(time))));
}

void TCustomDateTimeEdit::PresentationCreated()
{
    TStyledControl::PresentationCreated();
    QWidget *widget = Presentation();
    if (auto *edit = qobject_cast<QDateTimeEdit *>(widget))
        // A date typed in counts once the user is done with it, as a step does at once.
        edit->setKeyboardTracking(false);
    // Both edits are a QDateTimeEdit, so the exact class picks the signal, and with it the half of
    // the value that input may change.
    if (auto *edit = qobject_cast<QDateEdit *>(widget))
        QObject::connect(edit, &QDateEdit::dateChanged, edit, [this](QDate date) {
            GuardEvent([&] { SetDate(EncodeDate(uint16(date.year()), uint16(date.month()), uint16(date.day()))); });
        });
    else if (auto *edit = qobject_cast<QTimeEdit *>(widget))
        QObject::connect(edit, &QTimeEdit::timeChanged, edit, [this](QTime time) {
            GuardEvent([&] {
                SetTime(EncodeTime(uint16(time.hour()), uint16(time.minute()), uint16(time.second()), uint16(time.msec())));
            });
        });
}

void TCustomDateTimeEdit::UpdatePresentation()
{
    TStyledControl::UpdatePresentation();
    MirrorDateTime();
}

void TCustomDateTimeEdit::MirrorDateTime()
{
    // Presentation() would make the widget, and setting a value must not do that.
    if (!HasPresentation())
        return;
    QWidget *widget = Presentation();
    // Unblocked, the widget's signal would come back through SetDate or SetTime with its own
    // limited or rounded value, overwrite FDateTime and raise OnChange again.
    const QSignalBlocker blocker(widget);
    if (auto *edit = qobject_cast<QDateEdit *>(widget))
        edit->setDate(qDateOf(FDateTime));
    else if (auto *edit = qobject_cast<QTimeEdit *>(widget))
        edit->setTime(qTimeOf(FDateTime));
}

void TTimeEdit::SetFormat(const String &format)
{
    FFormat = format;
    // Without a widget the format just waits in FFormat, as UpdatePresentation would make one.
    if (HasPresentation())
        UpdatePresentation();
}

void TTimeEdit::UpdatePresentation()
{
    // With ":" as time separator, the default "HH:nn:ss" reaches Qt as HH':'mm':'ss.
    if (auto *edit = qobject_cast<QTimeEdit *>(Presentation()))
        edit->setDisplayFormat(qtDisplayFormat(FFormat));
    TCustomDateTimeEdit::UpdatePresentation();
}
