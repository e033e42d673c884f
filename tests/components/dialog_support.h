#pragma once
// Answers the modal windows that the dialogs build: a timer finds the form
// whose modal loop runs, lets the test look at it, then presses one of its
// buttons or its close box with real input.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/fmx/forms.h"
#include "support/modal_closer.h"
#include "tests/platform/fmx/fmx_test.h"

namespace dialogtest {

// The controls of a window in the order they were added.
inline std::vector<TControl *> ControlsOf(const TCommonCustomForm &window)
{
    std::vector<TControl *> controls;
    for (int i = 0; i < window.ChildrenCount(); ++i)
        if (auto *control = dynamic_cast<TControl *>(window.Children(i)))
            controls.push_back(control);
    return controls;
}

// The first control of class T whose text is text, or null.
template <class T>
T *FindByText(const TCommonCustomForm &window, const String &text)
{
    for (TControl *control : ControlsOf(window))
        if (auto *found = dynamic_cast<T *>(control); found && found->Text() == text)
            return found;
    return nullptr;
}

// Waits until the window is active, so that its activation has been handled.
inline void WaitActive(TCommonCustomForm &window)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.Presentation()));
}

inline void Click(TControl &control)
{
    QWidget *widget = control.Presentation();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

inline void PressCloseBox(TCommonCustomForm &window)
{
    window.Presentation()->close();
}

// Runs show while the next modal window is handed to answer once it is
// active; a window left open by a failed check is closed with its close box.
template <class Show>
auto WithModalAnswer(std::function<void(TCommonCustomForm &)> answer, Show show)
{
    bool answered = false;
    TModalCloser closer([&](QWidget *) {
        TCommonCustomForm *window = TCommonCustomForm::ActiveModalForm();
        ASSERT_NE(window, nullptr);
        answered = true;
        WaitActive(*window);
        if (!::testing::Test::HasFatalFailure())
            answer(*window);
        if (::testing::Test::HasFatalFailure())
            PressCloseBox(*window);
    });
    auto result = show();
    EXPECT_TRUE(answered);
    return result;
}

} // namespace dialogtest
