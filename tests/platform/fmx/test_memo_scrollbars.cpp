/*
 * Checks that a memo's one switch for scroll bars sets the policy of both bars of its text editor,
 * as needed at first and always off once cleared.
 */
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/fmx/memo.h"

namespace {
TEST(Memo, ShowsScrollBarsAsNeededUnlessTurnedOff)
{
    TMemo memo(nullptr);
    EXPECT_TRUE(memo.ShowScrollBars());
    auto *editor = qobject_cast<QPlainTextEdit *>(memo.Presentation());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    memo.SetShowScrollBars(false);
    EXPECT_EQ(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo.SetShowScrollBars(true);
    EXPECT_EQ(editor->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}
} // namespace
