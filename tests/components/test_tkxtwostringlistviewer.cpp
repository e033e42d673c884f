// The string-pair list viewer: its window and memo, one line per pair.
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "components/tbwmemo_class.h"
#include "components/tkxtwostringlistviewer.h"
#include "tests/components/dialog_support.h"
#include "utility/tkxtwostringlist.h"

using namespace dialogtest;

namespace {
// The memo's lines while the viewer shows list; the window is closed with its close box.
std::vector<String> ShownLines(const TKxTwoStringList &list)
{
    std::vector<String> lines;
    // The first function runs while the window is modal, the second opens it. ShowDebugViewer
    // returns only once the window is closed, so the lines are copied out before that; after the
    // close box it returns 0.
    const int32 result = WithModalAnswer(
        [&](TCommonCustomForm &window) {
            auto *memo = dynamic_cast<TbwMemo *>(window.FindComponent("MemoInfo"));
            ASSERT_NE(memo, nullptr);
            for (int32 i = 0; i < memo->Lines()->Count(); ++i)
                lines.push_back(memo->Lines()->Strings(i));
            PressCloseBox(window);
        },
        [&] { return ShowDebugViewer(list); });
    EXPECT_EQ(result, 0);
    return lines;
}

TEST(ShowDebugViewer, ShowsOneLinePerPairInIndexOrder)
{
    // Pairs keep the order they were added in, with b before a. The separator is written even
    // between empty texts and is not escaped, so the last line of the fourth case could be split
    // in two ways.
    const struct {
        std::vector<std::pair<String, String>> Pairs;
        std::vector<String> Lines;
    } cases[] = {
        {{}, {}},
        {{{"", "x"}}, {" | x"}},
        {{{"", ""}}, {" | "}},
        {{{"b", "1"}, {"a", "2"}, {"c=d", "e | f"}}, {"b | 1", "a | 2", "c=d | e | f"}},
    };
    for (const auto &c : cases) {
        TKxTwoStringList list;
        for (const auto &[first, second] : c.Pairs)
            list.Add(first, second);
        EXPECT_EQ(ShownLines(list), c.Lines);
        // Showing the list must leave it unchanged.
        EXPECT_EQ(list.Count(), int32(c.Pairs.size()));
    }
}

TEST(ShowDebugViewer, ShowsALargeMemoInItsWindow)
{
    TKxTwoStringList list;
    list.AddNumberPairs(3);
    // The window is owned by Application, so an equal count afterwards shows that it has been
    // freed.
    const int before = Application->ComponentCount();
    WithModalAnswer(
        [&](TCommonCustomForm &window) {
            EXPECT_EQ(window.Name(), "_Form1_1");
            EXPECT_EQ(window.Caption(), "TKxTwoStringList");
            EXPECT_EQ(window.Width(), 800);
            EXPECT_EQ(window.Height(), 600);
            EXPECT_EQ(window.Position(), TFormPosition::ScreenCenter);
            EXPECT_EQ(window.BorderStyle(), TFmxFormBorderStyle::Sizeable);
            EXPECT_EQ(window.Owner(), Application);
            // ASSERT guards the call to front(), which is undefined on an empty list.
            ASSERT_EQ(ControlsOf(window).size(), 1u);
            auto *memo = dynamic_cast<TbwMemo *>(ControlsOf(window).front());
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->Name(), "MemoInfo");
            EXPECT_EQ(memo->Owner(), &window);
            // The rectangle is given by its edges: the memo is 780 wide and 570 high.
            EXPECT_EQ(memo->BoundsRect(), (TRectF{6, 10, 786, 580}));
            EXPECT_TRUE(memo->ShowScrollBars());
            EXPECT_EQ(memo->ControlType(), TControlType::Platform);
            auto *editor = qobject_cast<QPlainTextEdit *>(memo->Presentation());
            ASSERT_NE(editor, nullptr);
            // AddNumberPairs(3) gives the pairs 0 to 2; no line break follows the last.
            EXPECT_EQ(editor->toPlainText(), "0 | 0\n1 | 1\n2 | 2");
            PressCloseBox(window);
        },
        [&] { return ShowDebugViewer(list); });
    EXPECT_EQ(Application->ComponentCount(), before);
}
} // namespace
