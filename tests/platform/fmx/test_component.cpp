/*
 * Tests the ownership rules of components: owners free what they own, names are unique within an
 * owner, and a component can ask to hear when another is freed. A probe class writes its
 * destruction and the removals it hears into a log that the test holds, so the order of events can
 * be compared as a list of strings. The log has to outlive the probes, which is why tests declare
 * it before the owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fmx/component.h"
#include "tests/platform/fmx/fmx_test.h"

namespace {
// Records its own destruction, whether its owner was marked destroying by
// then, and the free notifications it hears.
class TProbe : public TComponent {
public:
    TProbe(TComponent *owner, const String &name, std::vector<String> *log) : TComponent(owner), FLog(log)
    {
        SetName(name);
    }
    ~TProbe() override
    {
        // The base class part is still intact while this body runs, so Owner() and Name() can be
        // read here.
        const bool ownerDestroying = Owner() && Owner()->IsDestroying();
        FLog->push_back(Name() + (ownerDestroying ? " freed, owner destroying" : " freed"));
    }

protected:
    void Notification(TComponent *component, TOperation operation) override
    {
        if (operation == opRemove)
            FLog->push_back(Name() + " heard " + component->Name());
    }

private:
    std::vector<String> *FLog;
};

TEST(TComponent, OwnerFreesItsComponentsLastFirstWhileMarkedDestroying)
{
    std::vector<String> log;
    auto *owner = new TComponent(nullptr);
    new TProbe(owner, "a", &log);
    auto *b = new TProbe(owner, "b", &log);
    new TProbe(b, "b1", &log);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    // Children go last first, so b precedes a. The destructor body of b logs before its base class
    // frees b1, so b1 comes after b and finds its own owner b marked as destroying.
    EXPECT_EQ(log, (std::vector<String>{"b freed, owner destroying", "b1 freed, owner destroying",
                                        "a freed, owner destroying"}));
}

TEST(TComponent, FreedComponentLeavesItsOwner)
{
    std::vector<String> log;
    TComponent owner(nullptr);
    auto *a = new TProbe(&owner, "a", &log);
    delete a;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("a"), nullptr);
}

TEST(TComponent, FindsComponentsByNameIgnoringCase)
{
    std::vector<String> log;
    TComponent owner(nullptr);
    auto *paths = new TProbe(&owner, "pPaths", &log);
    EXPECT_EQ(owner.FindComponent("PPATHS"), paths);
    // A name that is merely the beginning of another does not match.
    EXPECT_EQ(owner.FindComponent("pPath"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(TComponent, RefusesBadAndDuplicateNames)
{
    std::vector<String> log;
    TComponent owner(nullptr);
    new TProbe(&owner, "pBtnOk", &log);
    auto *other = new TComponent(&owner);
    // The first case differs from the existing pBtnOk in case alone and still counts as a
    // duplicate.
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"pBtnOK", "A component named pBtnOK already exists"},
        {"1st", "'1st' is not a valid component name"},
        {"p Btn", "'p Btn' is not a valid component name"},
    };
    for (const Case &c : cases) {
        try {
            other->SetName(c.name);
            ADD_FAILURE() << c.name;
        } catch (const EComponentError &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The refused names leave the component usable: it accepts a valid name afterwards.
    other->SetName("pBtnNo");
    EXPECT_EQ(owner.FindComponent("pbtnno"), other);
}

TEST(TComponent, InsertComponentMovesOwnership)
{
    std::vector<String> log;
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto *probe = new TProbe(&first, "x", &log);
    // No removal from the first owner is needed beforehand; inserting takes the component out of
    // it.
    second.InsertComponent(probe);
    EXPECT_EQ(probe->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("x"), probe);
}

TEST(TComponent, FreeNotificationReachesThePartnerOnce)
{
    std::vector<String> log;
    auto *watcher = new TProbe(nullptr, "watcher", &log);
    auto *watched = new TProbe(nullptr, "watched", &log);
    watcher->FreeNotification(watched);
    watcher->FreeNotification(watched);
    delete watched;
    delete watcher; // no notification about a partner already gone
    // Although asked for twice, the notification arrives once. It follows "watched freed" because
    // the probe's own destructor body runs first, and the name can still be read at that point.
    EXPECT_EQ(log, (std::vector<String>{"watched freed", "watcher heard watched", "watcher freed"}));
}

TEST(TComponent, RemovedFreeNotificationIsSilent)
{
    std::vector<String> log;
    TProbe watcher(nullptr, "watcher", &log);
    auto *watched = new TProbe(nullptr, "watched", &log);
    watcher.FreeNotification(watched);
    watcher.RemoveFreeNotification(watched);
    delete watched;
    EXPECT_EQ(log, std::vector<String>{"watched freed"});
}
} // namespace
