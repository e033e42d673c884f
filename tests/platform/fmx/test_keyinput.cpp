#include <QKeyEvent>
#include <gtest/gtest.h>

#include "platform/fmx/presentation.h"

// X11 reports a modifier key's press without the modifier and its release
// with it; the controls see it held from its press to its release.
TEST(KeyInputOf, AModifierKeyIsHeldFromItsPressToItsRelease)
{
    const std::pair<Qt::Key, TShiftStateItem> keys[] = {
        {Qt::Key_Shift, ssShift}, {Qt::Key_Control, ssCtrl}, {Qt::Key_Alt, ssAlt}};
    for (const auto &[key, item] : keys) {
        const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        const QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(KeyInputOf(press).Shift.Contains(item)) << key;
        EXPECT_FALSE(KeyInputOf(release).Shift.Contains(item)) << key;
        EXPECT_EQ(KeyInputOf(release).Shift.Bits() & ~TShiftState{item}.Bits(),
                  (TShiftState{ssShift, ssCtrl, ssAlt} - TShiftState{item}).Bits());
    }
    const QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(KeyInputOf(letter).Shift.Empty());
}
