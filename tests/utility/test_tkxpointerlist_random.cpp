// Long random operation sequences on two lists, each step checked against a
// reference model: a string of letters with the cached position, whose every
// access by position is the node at that position, as a walk from a correct
// cache reaches it. After every step the results, both lists' contents, their
// cached indexes and their invariants must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kxlist_support.h"

using kxtest::holds;
using kxtest::item;
using kxtest::letterOf;

namespace {
struct Model {
    std::string items;
    int32 cache = -1;

    int32 n() const { return int32(items.size()); }
    bool valid(int32 i) const { return i >= 0 && i < n(); }
    char at(int32 i) const { return valid(i) ? items[size_t(i)] : '_'; }

    void clear()
    {
        items.clear();
        cache = -1;
    }
    void append(const std::string &more)
    {
        if (items.empty() && !more.empty())
            cache = 0;
        items += more;
    }
    // Removes m items from a; a cache among them goes to the item that
    // followed them, else to fallback.
    void removeRun(int32 a, int32 m, int32 fallback)
    {
        items.erase(size_t(a), size_t(m));
        if (items.empty())
            cache = -1;
        else if (cache >= a + m)
            cache -= m;
        else if (cache >= a)
            cache = a < n() ? a : fallback;
    }
    void removeAt(int32 i) { removeRun(i, 1, i - 1); }
    std::string take()
    {
        std::string taken = items;
        clear();
        return taken;
    }
};

// One step: what the list does, and what the model expects of it.
struct Step {
    TKxPointerList &list;
    TKxPointerList &other;
    Model &model;
    Model &otherModel;
    int32 a, b, c, e;
    char x;
};

// A list made by an operation against the expected contents and cache.
int32 madeList(const std::unique_ptr<TKxPointerList> &made, const Model &expected)
{
    if (!made)
        return expected.items == "<null>" ? 1 : -100;
    EXPECT_TRUE(holds(*made, expected.items, expected.cache));
    return 1;
}

struct Operation {
    const char *name;
    std::function<int32(Step &)> real;
    std::function<int32(Step &)> model;
};

int32 letterResult(Pointer p) { return letterOf(p); }

// ExtractRange makes a list and changes this one: both checked here.
int32 extractRange(Step &s)
{
    Model &m = s.model;
    Model made;
    if (s.a >= 0 && s.b >= s.a && s.b < m.n()) {
        const int32 moved = s.b - s.a + 1;
        made.append(m.items.substr(size_t(s.a), size_t(moved)));
        const bool cacheMoves = m.cache >= s.a && m.cache <= s.b;
        if (cacheMoves)
            made.cache = m.cache - s.a;
        m.items.erase(size_t(s.a), size_t(moved));
        if (m.items.empty())
            m.cache = -1;
        else if (cacheMoves)
            m.cache = 0;
        else if (m.cache > s.b)
            m.cache -= moved;
    }
    return madeList(s.list.ExtractRange(s.a, s.b), made);
}

const std::vector<Operation> &operations()
{
    static const std::vector<Operation> table = {
        {"Clear", [](Step &s) { return s.list.Clear(); }, [](Step &s) { s.model.clear(); return 0; }},
        {"Add", [](Step &s) { return s.list.Add(item(s.x)); },
         [](Step &s) { s.model.append(std::string(1, s.x)); return 0; }},
        {"AddLast", [](Step &s) { return s.list.AddLast(item(s.x)); },
         [](Step &s) { s.model.append(std::string(1, s.x)); return 0; }},
        {"AddEmpty", [](Step &s) { return s.list.AddEmpty(); }, [](Step &s) { s.model.append("_"); return 0; }},
        {"AddFirst", [](Step &s) { return s.list.AddFirst(item(s.x)); },
         [](Step &s) {
             Model &m = s.model;
             m.items.insert(m.items.begin(), s.x);
             m.cache = m.n() == 1 || m.cache == 0 ? 0 : m.cache + 1;
             return 0;
         }},
        {"AppendList", [](Step &s) { return s.list.AppendList(s.other); },
         [](Step &s) {
             if (s.otherModel.n() == 0)
                 return 0;
             if (s.model.n() == 0)
                 s.model = s.otherModel;
             else
                 s.model.items += s.otherModel.items;
             s.otherModel.clear();
             return 0;
         }},
        {"PrependList", [](Step &s) { return s.list.PrependList(s.other); },
         [](Step &s) {
             if (s.otherModel.n() == 0)
                 return 0;
             if (s.model.n() == 0)
                 s.model = s.otherModel;
             else {
                 s.model.cache += s.otherModel.n();
                 s.model.items = s.otherModel.items + s.model.items;
             }
             s.otherModel.clear();
             return 0;
         }},
        {"AppendItemsOf", [](Step &s) { return s.list.AppendItemsOf(s.other); },
         [](Step &s) { s.model.append(s.otherModel.items); return 0; }},
        {"Insert", [](Step &s) { return s.list.Insert(s.a, item(s.x)); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a))
                 return -1;
             m.items.insert(size_t(s.a), 1, s.x);
             if (s.a < m.cache)
                 ++m.cache;
             return 0;
         }},
        {"ItemByPos", [](Step &s) { return letterResult(s.list.ItemByPos(s.a)); },
         [](Step &s) { return int32(s.model.at(s.a)); }},
        {"NodeByPos", [](Step &s) {
             const TKxListNode *node = s.list.NodeByPos(s.a);
             return node ? letterResult(node->Item) : -1;
         },
         [](Step &s) { return s.model.valid(s.a) ? int32(s.model.at(s.a)) : -1; }},
        {"ReadRun", [](Step &s) {
             std::string read;
             for (int32 i = s.a; i < s.a + 40; ++i)
                 read += letterOf(s.list.ItemByPos(i));
             return int32(std::hash<std::string>()(read) & 0x7FFFFFFF);
         },
         [](Step &s) {
             std::string read;
             for (int32 i = s.a; i < s.a + 40; ++i)
                 read += s.model.at(i);
             return int32(std::hash<std::string>()(read) & 0x7FFFFFFF);
         }},
        {"SetItemByPos", [](Step &s) { return s.list.SetItemByPos(s.a, item(s.x)); },
         [](Step &s) {
             if (!s.model.valid(s.a))
                 return -1;
             s.model.items[size_t(s.a)] = s.x;
             return 0;
         }},
        {"First", [](Step &s) { return letterResult(s.list.First()); }, [](Step &s) { return int32(s.model.at(0)); }},
        {"Last", [](Step &s) { return letterResult(s.list.Last()); },
         [](Step &s) { return int32(s.model.at(s.model.n() - 1)); }},
        {"ExtractFirst", [](Step &s) { return letterResult(s.list.ExtractFirst()); },
         [](Step &s) {
             const char first = s.model.at(0);
             if (s.model.n() > 0)
                 s.model.removeAt(0);
             return int32(first);
         }},
        {"ExtractLast", [](Step &s) { return letterResult(s.list.ExtractLast()); },
         [](Step &s) {
             const char last = s.model.at(s.model.n() - 1);
             if (s.model.n() > 0)
                 s.model.removeAt(s.model.n() - 1);
             return int32(last);
         }},
        {"DeleteFirst", [](Step &s) { return s.list.DeleteFirst(); },
         [](Step &s) {
             if (s.model.n() == 0)
                 return -1;
             s.model.removeAt(0);
             return 0;
         }},
        {"DeleteLast", [](Step &s) { return s.list.DeleteLast(); },
         [](Step &s) {
             if (s.model.n() == 0)
                 return -1;
             s.model.removeAt(s.model.n() - 1);
             return 0;
         }},
        {"Delete", [](Step &s) { return s.list.Delete(s.a); },
         [](Step &s) {
             if (!s.model.valid(s.a))
                 return -1;
             s.model.removeAt(s.a);
             return 0;
         }},
        {"DeleteFrom", [](Step &s) { return s.list.DeleteFrom(s.a); },
         [](Step &s) {
             if (!s.model.valid(s.a))
                 return -1;
             s.model.removeRun(s.a, s.model.n() - s.a, s.a - 1);
             return 0;
         }},
        {"SetCount", [](Step &s) { return s.list.SetCount(s.a); },
         [](Step &s) {
             Model &m = s.model;
             if (s.a <= 0)
                 m.clear();
             else if (s.a > m.n())
                 m.append(std::string(size_t(s.a - m.n()), '_'));
             else if (s.a < m.n())
                 m.removeRun(s.a, m.n() - s.a, s.a - 1);
             return 0;
         }},
        {"Pack", [](Step &s) { return s.list.Pack(); },
         [](Step &s) {
             bool removed = false;
             for (int32 p = 0; p < s.model.n();)
                 if (s.model.at(p) == '_') {
                     s.model.removeAt(p);
                     removed = true;
                 } else
                     ++p;
             return removed ? 0 : 1;
         }},
        {"IndexOf", [](Step &s) { return s.list.IndexOf(item(s.x)); },
         [](Step &s) {
             const Model &m = s.model;
             if (m.n() == 0)
                 return -1;
             if (m.at(m.cache) == s.x)
                 return m.cache;
             const size_t at = m.items.find(s.x);
             return at == std::string::npos ? -1 : int32(at);
         }},
        {"CountNodes", [](Step &s) { return s.list.CountNodes(); }, [](Step &s) { return s.model.n(); }},
        {"CountNodesBetween",
         [](Step &s) { return TKxPointerList::CountNodesBetween(s.list.NodeByPos(s.a), s.list.NodeByPos(s.b)); },
         [](Step &s) {
             const Model &m = s.model;
             if (!m.valid(s.a))
                 return 0;
             return m.valid(s.b) && s.b >= s.a ? s.b - s.a + 1 : m.n() - s.a;
         }},
        {"InsertList", [](Step &s) { return s.list.InsertList(s.a, s.other); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a))
                 return -1;
             if (s.otherModel.n() == 0)
                 return 0;
             const int32 moved = s.otherModel.n();
             m.items.insert(size_t(s.a), s.otherModel.take());
             if (m.cache >= s.a)
                 m.cache += moved;
             return 0;
         }},
        {"MoveRangeFrom", [](Step &s) { return s.list.MoveRangeFrom(s.a, s.other, s.b, s.c); },
         [](Step &s) {
             Model &m = s.model;
             Model &o = s.otherModel;
             if (!m.valid(s.a))
                 return -1;
             if (s.b < 0 || s.c >= o.n())
                 return -2;
             if (s.c < s.b)
                 return -3;
             const int32 moved = s.c - s.b + 1;
             m.items.insert(size_t(s.a), o.items.substr(size_t(s.b), size_t(moved)));
             if (m.cache >= s.a)
                 m.cache += moved;
             o.removeRun(s.b, moved, s.b - 1);
             return 0;
         }},
        {"MoveFrom", [](Step &s) { return s.list.MoveFrom(s.other); },
         [](Step &s) {
             s.model = s.otherModel;
             s.otherModel.clear();
             return 0;
         }},
        {"ExtractRange", extractRange, [](Step &) { return 1; }},
        {"CopyItem", [](Step &s) {
             Model expected;
             if (s.model.valid(s.a))
                 expected.append(std::string(1, s.model.at(s.a)));
             return madeList(s.list.CopyItem(s.a), expected);
         },
         [](Step &) { return 1; }},
        {"CopyRange", [](Step &s) {
             Model expected;
             const Model &m = s.model;
             if (!m.valid(s.a) || !m.valid(s.b) || s.b < s.a)
                 expected.items = "<null>";
             else
                 expected.append(m.items.substr(size_t(s.a), size_t(s.b - s.a + 1)));
             return madeList(s.list.CopyRange(s.a, s.b), expected);
         },
         [](Step &) { return 1; }},
        {"Clone", [](Step &s) { return madeList(s.list.Clone(), s.model); }, [](Step &) { return 1; }},
        {"Move", [](Step &s) { return s.list.Move(s.a, s.b); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a))
                 return -1;
             if (s.a == s.b)
                 return -2;
             if (!m.valid(s.b))
                 return -3;
             const char moved = m.items[size_t(s.a)];
             m.items.erase(size_t(s.a), 1);
             m.items.insert(size_t(s.b), 1, moved);
             if (s.a < m.cache && m.cache < s.b)
                 --m.cache;
             else if (s.b < m.cache && m.cache < s.a)
                 ++m.cache;
             return 0;
         }},
        {"MoveRange", [](Step &s) { return s.list.MoveRange(s.a, s.b, s.c); },
         [](Step &s) {
             Model &m = s.model;
             const int32 a = s.a, b = s.b, c = s.c, k = m.cache;
             if (!m.valid(a) || !m.valid(b))
                 return -1;
             if (b < a)
                 return -2;
             if (!m.valid(c))
                 return -3;
             if (a <= c && c <= b)
                 return -4;
             if (c == b + 1)
                 return 0;
             const int32 moved = b - a + 1;
             const std::string range = m.items.substr(size_t(a), size_t(moved));
             if (c > b) {
                 m.items.insert(size_t(c), range);
                 m.items.erase(size_t(a), size_t(moved));
                 if (a <= k && k <= b)
                     m.cache = k + (c - b - 1);
                 else if (b < k && k < c)
                     m.cache = k - moved;
             } else {
                 m.items.erase(size_t(a), size_t(moved));
                 m.items.insert(size_t(c), range);
                 if (a <= k && k <= b)
                     m.cache = k + (c - a);
                 else if (c < k && k < a)
                     m.cache = k + moved;
             }
             return 0;
         }},
        {"Exchange", [](Step &s) { return s.list.Exchange(s.a, s.b); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a) || !m.valid(s.b))
                 return -1;
             if (s.a == s.b)
                 return -2;
             std::swap(m.items[size_t(s.a)], m.items[size_t(s.b)]);
             return 0;
         }},
        {"ExchangeRanges", [](Step &s) { return s.list.ExchangeRanges(s.a, s.b, s.c, s.e); },
         [](Step &s) {
             Model &m = s.model;
             const int32 a = s.a, b = s.b, c = s.c, e = s.e;
             if (a < 0 || e >= m.n() || c < 0 || b >= m.n() || (c <= b && e >= a) || a > b || c > e)
                 return -1;
             const int32 p1 = b < c ? a : c, p2 = b < c ? b : e, q1 = b < c ? c : a, q2 = b < c ? e : b;
             const std::string &t = m.items;
             const auto part = [&t](int32 from, int32 to) { return t.substr(size_t(from), size_t(to - from + 1)); };
             m.items = t.substr(0, size_t(p1)) + part(q1, q2) + part(p2 + 1, q1 - 1) + part(p1, p2) +
                       t.substr(size_t(q2 + 1));
             return 0;
         }},
        {"Reverse", [](Step &s) { return s.list.Reverse(); },
         [](Step &s) {
             if (s.model.n() == 0)
                 return -1;
             std::reverse(s.model.items.begin(), s.model.items.end());
             return 0;
         }},
        {"DeleteRange", [](Step &s) { return s.list.DeleteRange(s.a, s.b); },
         [](Step &s) {
             Model &m = s.model;
             if (s.a > s.b)
                 return -1;
             if (s.a == s.b) {
                 if (!m.valid(s.b))
                     return -2;
                 m.removeAt(s.b);
                 return 0;
             }
             if (!m.valid(s.a) || s.b >= m.n())
                 return -3;
             m.removeRun(s.a, s.b - s.a + 1, 0);
             return 0;
         }},
        {"DeleteCount", [](Step &s) { return s.list.DeleteCount(s.a, s.b); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a) || s.b < 1)
                 return -1;
             if (s.b > m.n()) {
                 m.clear();
                 return -1;
             }
             if (s.b > m.n() - s.a)
                 return -1;
             m.removeRun(s.a, s.b, s.a - 1);
             return 0;
         }},
        {"DeleteAtMost", [](Step &s) { return s.list.DeleteAtMost(s.a, s.b); },
         [](Step &s) {
             Model &m = s.model;
             if (!m.valid(s.a) || s.b < 1)
                 return -1;
             m.removeRun(s.a, std::min(s.b, m.n() - s.a), s.a - 1);
             return 0;
         }},
        {"DeleteUpTo", [](Step &s) { return s.list.DeleteUpTo(s.a); },
         [](Step &s) {
             if (!s.model.valid(s.a))
                 return -1;
             s.model.removeRun(0, s.a + 1, -1);
             return 0;
         }},
    };
    return table;
}

class Sequence {
public:
    explicit Sequence(unsigned seed) : FRandom(seed) {}

    void Run(int steps)
    {
        const std::vector<Operation> &table = operations();
        for (int i = 0; i < steps; ++i) {
            const bool swapLists = Chance(0.3);
            TKxPointerList &list = swapLists ? FOther : FList;
            TKxPointerList &other = swapLists ? FList : FOther;
            Model &model = swapLists ? FOtherModel : FModel;
            Model &otherModel = swapLists ? FModel : FOtherModel;
            const Operation &op = PickOperation(table, model.n());
            Step step{list, other, model, otherModel, Position(model.n()), Position(model.n()),
                      Position(std::max(model.n(), otherModel.n())), Position(model.n()), Letter()};
            if (op.name == std::string("MoveRangeFrom")) {
                step.b = Position(otherModel.n());
                step.c = Position(otherModel.n());
            }
            if (op.name == std::string("DeleteCount") || op.name == std::string("DeleteAtMost"))
                step.b = int32(FRandom() % 12) - 1;
            const int32 result = op.real(step);
            const int32 expected = op.model(step);
            ASSERT_EQ(result, expected) << "step " << i << ": " << op.name << "(" << step.a << ", " << step.b
                                        << ", " << step.c << ", " << step.e << ")";
            ASSERT_TRUE(holds(FList, FModel.items, FModel.cache)) << "step " << i << ": " << op.name;
            ASSERT_TRUE(holds(FOther, FOtherModel.items, FOtherModel.cache)) << "step " << i << ": " << op.name;
        }
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRandom) < p; }

    // Mostly inside the list, sometimes just outside it.
    int32 Position(int32 n) { return int32(FRandom() % unsigned(n + 4)) - 2; }

    char Letter() { return Chance(0.1) ? '_' : char('a' + FRandom() % 26); }

    // Short lists grow, long ones shrink, so walks go far from the cache.
    const Operation &PickOperation(const std::vector<Operation> &table, int32 n)
    {
        if (n < 250 && Chance(0.7))
            return table[1 + FRandom() % 4]; // one of the appends or AddFirst
        if (n > 600 && Chance(0.5))
            return table[size_t(std::find_if(table.begin(), table.end(),
                                             [](const Operation &op) { return op.name == std::string("DeleteUpTo"); }) -
                                table.begin())];
        return table[FRandom() % table.size()];
    }

    std::mt19937 FRandom;
    TKxPointerList FList;
    TKxPointerList FOther;
    Model FModel;
    Model FOtherModel;
};

TEST(TKxPointerListRandom, LongSequencesMatchTheModel)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Sequence(seed).Run(4000);
        if (HasFatalFailure())
            return;
    }
}
} // namespace
