/*
 * Binds events to methods and closures and checks when they count as assigned, whether arguments
 * travel by reference, and whether a saved copy survives reassignment. The handlers append to a
 * shared list of calls, which the tests compare in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fmx/events.h"
#include "platform/fmx/object.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
struct Recorder {
    std::vector<String> Calls;
    void Base(TObject *) { Calls.push_back("base"); }
};

struct Handler : Recorder {
    void OnKey(TObject *, Word &key, WideChar &keyChar, TShiftState shift)
    {
        Calls.push_back(QString("key %1 %2 %3").arg(key).arg(QChar(keyChar)).arg(shift.Contains(ssAlt)));
        key = 0;
    }
};

TEST(TMethod, IsSetWhenItHoldsAMethodOrAClosure)
{
    Handler handler;
    TNotifyEvent none;
    // The cast gives the null a member pointer type. An object without a method must not count as
    // assigned.
    TNotifyEvent nullMethod(&handler, static_cast<void (Recorder::*)(TObject *)>(nullptr));
    TNotifyEvent method(&handler, &Recorder::Base);
    TNotifyEvent closure = [](TObject *) {};
    EXPECT_FALSE(none.Assigned());
    EXPECT_FALSE(nullMethod.Assigned());
    EXPECT_TRUE(method.Assigned());
    EXPECT_TRUE(closure.Assigned());
    EXPECT_EQ(method.Data(), &handler);
    EXPECT_EQ(closure.Data(), nullptr);
    none(nullptr); // calling an unset event does nothing
    EXPECT_TRUE(handler.Calls.empty());
}

TEST(TMethod, CallsThroughReferencesSoHandlersCanChangeArguments)
{
    Handler handler;
    TKeyEvent event(&handler, &Handler::OnKey);
    Word key = 65;
    WideChar keyChar = u'r';
    event(nullptr, key, keyChar, TShiftState{ssAlt});
    // The last 1 is the result of the ssAlt test; the handler then clears the caller's key.
    EXPECT_EQ(handler.Calls, std::vector<String>{"key 65 r 1"});
    EXPECT_EQ(key, 0);
}

TEST(TMethod, CopiesCanBeSavedAndChained)
{
    Handler handler;
    TNotifyEvent event(&handler, &Recorder::Base);
    // The copy must precede the reassignment: a closure calling event itself would recurse without
    // end.
    const TNotifyEvent saved = event;
    event = [&](TObject *sender) {
        handler.Calls.push_back("new");
        saved(sender);
    };
    event(nullptr);
    EXPECT_EQ(handler.Calls, (std::vector<String>{"new", "base"}));
}
} // namespace
