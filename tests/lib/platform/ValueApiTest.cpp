// Tests of the value layer's C API: kinds, strings, numbers, containers, reference counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "VOK_Value.h"
#include "platform/Value.h"

namespace {

// Exercises the C functions that create, read, change, compare and copy reference-counted values.
// Create and copy calls hand the caller a reference, which Owned takes over and releases at the
// end of the scope; it cannot be copied, since a second release of the same reference would
// follow. Getters on containers return borrowed values that are not released here. Wrong kinds,
// null values and bad indexes are answered with -1, null or 0 rather than a crash.
struct Owned {
    VOK_ValueRef v;
    explicit Owned(VOK_ValueRef value) : v(value) {}
    ~Owned() { VOK_ValRelease(v); }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
};

TEST(ValueApi, KindsOfEveryConstructor) {
    // Lambdas without captures convert to function pointers, so each value is created inside the
    // loop, where Owned can release it. The three number constructors share kind 2, while booleans
    // have a kind of their own.
    const struct {
        VOK_ValueRef (*make)();
        int32_t kind;
    } cases[] = {
        {[] { return VOK_ValStringCreate("x"); }, 1},
        {[] { return VOK_ValNumberCreateSInt32(1); }, 2},
        {[] { return VOK_ValNumberCreateSInt64(1); }, 2},
        {[] { return VOK_ValNumberCreateDouble(1); }, 2},
        {[] { return VOK_ValBooleanCreate(1); }, 3},
        {[] { return VOK_ValDataCreate("ab", 2); }, 4},
        {[] { return VOK_ValArrayCreate(); }, 5},
        {[] { return VOK_ValDictCreate(); }, 6},
        {[] { return VOK_ValDateCreate(0); }, 7},
    };
    for (const auto &c : cases) {
        Owned v(c.make());
        ASSERT_NE(v.v, nullptr);
        EXPECT_EQ(VOK_ValGetKind(v.v), c.kind);
    }
    EXPECT_EQ(VOK_ValGetKind(nullptr), 0);
}

TEST(ValueApi, StringCopyCutsAndReportsFullLength) {
    Owned s(VOK_ValStringCreate("h\xC3\xA9llo")); // 6 bytes of UTF-8
    // The size includes the terminating zero: 7 just fits the 6 bytes of text, 4 leaves room for
    // "h" and the two-byte letter, and 1 holds the terminator alone. The result is the full length
    // 6 in each case, so a caller can detect a cut.
    const struct {
        int32_t size;
        const char *expected;
    } cases[] = {{100, "h\xC3\xA9llo"}, {7, "h\xC3\xA9llo"}, {4, "h\xC3\xA9"}, {1, ""}};
    for (const auto &c : cases) {
        char buf[100];
        // Filled with a non-zero byte so that a missing terminator shows as trailing Z characters
        // in the comparison.
        std::memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(VOK_ValStringCopyUTF8(s.v, buf, c.size), 6);
        EXPECT_STREQ(buf, c.expected) << "size " << c.size;
    }
    // With no buffer and size 0 the call just measures, which lets a caller allocate 6 + 1 bytes
    // first.
    EXPECT_EQ(VOK_ValStringCopyUTF8(s.v, nullptr, 0), 6);
    Owned n(VOK_ValNumberCreateSInt32(3));
    char buf[8] = "keep";
    EXPECT_EQ(VOK_ValStringCopyUTF8(n.v, buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(VOK_ValStringCreate("\xC3"), nullptr) << "truncated UTF-8 is refused";
    EXPECT_EQ(VOK_ValStringCreate(nullptr), nullptr);
}

TEST(ValueApi, NumbersRememberTheirType) {
    // 1 << 40 does not fit in 32 bits, so it would be damaged if the value went through a 32-bit
    // integer on the way.
    Owned a(VOK_ValNumberCreateSInt32(-7)), b(VOK_ValNumberCreateSInt64(1LL << 40)),
        c(VOK_ValNumberCreateDouble(-2.75));
    EXPECT_EQ(VOK_ValNumberGetType(a.v), VOK_kNumberTypeSInt32);
    EXPECT_EQ(VOK_ValNumberGetType(b.v), VOK_kNumberTypeSInt64);
    EXPECT_EQ(VOK_ValNumberGetType(c.v), VOK_kNumberTypeDouble);
    int64_t i = 0;
    double d = 0;
    EXPECT_EQ(VOK_ValNumberGetSInt64(b.v, &i), 0);
    EXPECT_EQ(i, 1LL << 40);
    EXPECT_EQ(VOK_ValNumberGetSInt64(c.v, &i), 0);
    EXPECT_EQ(i, -2) << "a double is cut toward zero";
    EXPECT_EQ(VOK_ValNumberGetDouble(a.v, &d), 0);
    EXPECT_EQ(d, -7.0);
    Owned s(VOK_ValStringCreate("1"));
    // A string is not parsed as a number, even when its text is one.
    EXPECT_EQ(VOK_ValNumberGetSInt64(s.v, &i), -1);
    EXPECT_EQ(VOK_ValNumberGetDouble(nullptr, &d), -1);
}

TEST(ValueApi, BooleansAndData) {
    // Any non-zero argument should read back as 1, which the 2 checks. A string holding "true" is
    // not a boolean and gives -1, distinct from false.
    Owned t(VOK_ValBooleanCreate(2)), f(VOK_ValBooleanCreate(0)), s(VOK_ValStringCreate("true"));
    EXPECT_EQ(VOK_ValBooleanGet(t.v), 1);
    EXPECT_EQ(VOK_ValBooleanGet(f.v), 0);
    EXPECT_EQ(VOK_ValBooleanGet(s.v), -1);
    // The zero byte in the middle shows that data is measured by its given length and not by a
    // terminator.
    const char bytes[] = {'a', '\0', 'b'};
    Owned d(VOK_ValDataCreate(bytes, 3));
    ASSERT_EQ(VOK_ValDataGetLength(d.v), 3);
    EXPECT_EQ(std::memcmp(VOK_ValDataGetBytes(d.v), bytes, 3), 0);
    EXPECT_EQ(VOK_ValDataGetLength(s.v), -1);
    EXPECT_EQ(VOK_ValDataGetBytes(s.v), nullptr);
    EXPECT_EQ(VOK_ValDataCreate(bytes, -1), nullptr);
    // A null pointer is fine when the length is 0 and gives a real, empty data value, whereas a
    // negative length gives null.
    Owned empty(VOK_ValDataCreate(nullptr, 0));
    EXPECT_EQ(VOK_ValDataGetLength(empty.v), 0);
}

TEST(ValueApi, ArraysHoldReferencesAndCheckIndexes) {
    Owned a(VOK_ValArrayCreate());
    VOK_ValueRef s = VOK_ValStringCreate("x");
    EXPECT_EQ(VOK_ValArrayAppend(a.v, s), 0);
    VOK_ValRelease(s); // the array keeps it alive
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValArrayGetAt(a.v, 0)), "x");
    EXPECT_EQ(VOK_ValArrayGetCount(a.v), 1);
    EXPECT_EQ(VOK_ValArrayGetAt(a.v, 1), nullptr);
    EXPECT_EQ(VOK_ValArrayGetAt(a.v, -1), nullptr);
    // Refuses direct self-containment. A longer loop, through a dictionary for example, is
    // accepted on insertion, as the last test of the file shows.
    EXPECT_EQ(VOK_ValArrayAppend(a.v, a.v), -1) << "an array cannot hold itself";
    EXPECT_EQ(VOK_ValArrayAppend(a.v, nullptr), -1);
    Owned n(VOK_ValNumberCreateSInt32(5));
    // Inserting at 0 moves "x" to index 1. The check below compares pointers: the array holds the
    // same object, not a copy.
    EXPECT_EQ(VOK_ValArrayInsertAt(a.v, 0, n.v), 0);
    EXPECT_EQ(VOK_ValArrayGetAt(a.v, 0), n.v);
    // The array has two items now, so index 5 lies past the end and the call changes nothing.
    EXPECT_EQ(VOK_ValArrayInsertAt(a.v, 5, n.v), -1);
    EXPECT_EQ(VOK_ValArrayRemoveAt(a.v, 0), 0);
    EXPECT_EQ(VOK_ValArrayRemoveAt(a.v, 3), -1);
    EXPECT_EQ(VOK_ValArrayGetCount(a.v), 1);
    EXPECT_EQ(VOK_ValArrayGetCount(n.v), -1);
}

TEST(ValueApi, DictionariesReplaceRemoveAndWalkInKeyOrder) {
    Owned d(VOK_ValDictCreate());
    Owned one(VOK_ValNumberCreateSInt32(1)), two(VOK_ValNumberCreateSInt32(2));
    EXPECT_EQ(VOK_ValDictSet(d.v, "b", one.v), 0);
    EXPECT_EQ(VOK_ValDictSet(d.v, "a", one.v), 0);
    // Setting an existing key replaces its value, so the count stays at 2 and index 1, the place
    // of "b" in key order, gives the new value.
    EXPECT_EQ(VOK_ValDictSet(d.v, "b", two.v), 0);
    EXPECT_EQ(VOK_ValDictGetCount(d.v), 2);
    EXPECT_EQ(VOK_ValDictGet(d.v, "b"), two.v);
    EXPECT_STREQ(VOK_ValDictGetKeyAt(d.v, 0), "a");
    EXPECT_EQ(VOK_ValDictGetValueAt(d.v, 1), two.v);
    EXPECT_EQ(VOK_ValDictGet(d.v, "B"), nullptr) << "look-ups by key are exact";
    // Removing a key that is not there counts as success, so callers need not look it up first.
    EXPECT_EQ(VOK_ValDictRemove(d.v, "missing"), 0);
    EXPECT_EQ(VOK_ValDictRemove(d.v, "a"), 0);
    EXPECT_EQ(VOK_ValDictGetCount(d.v), 1);
    EXPECT_EQ(VOK_ValDictSet(d.v, nullptr, one.v), -1);
    EXPECT_EQ(VOK_ValDictSet(d.v, "x", nullptr), -1);
    EXPECT_EQ(VOK_ValDictSet(one.v, "x", two.v), -1);
    EXPECT_EQ(VOK_ValDictGetCount(one.v), -1);
}

TEST(ValueApi, DeepCopyMakesNewContainersAndEqualCompares) {
    Owned d(VOK_ValDictCreate()), inner(VOK_ValArrayCreate()), s(VOK_ValStringCreate("v"));
    VOK_ValArrayAppend(inner.v, s.v);
    VOK_ValDictSet(d.v, "k", inner.v);
    Owned copy(VOK_ValCopyDeep(d.v));
    EXPECT_EQ(VOK_ValEqual(copy.v, d.v), 1);
    // Borrowed from the copy, which stays its owner, so it is neither wrapped in Owned nor
    // released.
    VOK_ValueRef copiedInner = VOK_ValDictGet(copy.v, "k");
    EXPECT_NE(copiedInner, inner.v);
    VOK_ValArrayAppend(copiedInner, s.v);
    EXPECT_EQ(VOK_ValArrayGetCount(inner.v), 1) << "changing the copy leaves the original";
    EXPECT_EQ(VOK_ValEqual(copy.v, d.v), 0);
    // Numbers compare by value: integer 3 equals double 3.0 although their types differ.
    Owned i(VOK_ValNumberCreateSInt32(3)), r(VOK_ValNumberCreateDouble(3.0));
    EXPECT_EQ(VOK_ValEqual(i.v, r.v), 1);
}

TEST(ValueApi, AllocatorTokenIsStableAndSurvivesRelease) {
    VOK_ValueRef token = VOK_ValAllocatorDefault();
    ASSERT_NE(token, nullptr);
    // Released twice without a matching retain: the token has to outlast such calls, so code may
    // release it like an ordinary value.
    VOK_ValRelease(token);
    VOK_ValRelease(token);
    EXPECT_EQ(VOK_ValAllocatorDefault(), token);
    EXPECT_NE(VOK_ValGetKind(token), 0);
}

TEST(ValueApi, ReferenceCountsAreThreadSafe) {
    VOK_ValueRef shared = VOK_ValStringCreate("shared");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([shared] {
            // Each thread retains before it releases, so the count never drops below the creator's
            // own reference. An update lost between threads would leave a final count other than
            // 1, or free the string too early.
            for (int i = 0; i < 100000; ++i) {
                VOK_ValRetain(shared);
                VOK_ValRelease(shared);
            }
        });
    }
    for (auto &t : threads)
        t.join();
    // Meaningful after all threads are joined; until then the count may be higher for a moment.
    EXPECT_EQ(shared->refCount(), 1);
    VOK_ValRelease(shared);
}

} // namespace

namespace {

TEST(ValueApi, DeepCopyAndEqualStopAtAValueThatHoldsItself) {
    // Two separate loops of the same shape: a -> d -> a.
    VOK_ValueRef a[2], d[2];
    for (int i = 0; i < 2; ++i) {
        a[i] = VOK_ValArrayCreate();
        d[i] = VOK_ValDictCreate();
        ASSERT_EQ(VOK_ValArrayAppend(a[i], d[i]), 0);
        ASSERT_EQ(VOK_ValDictSet(d[i], "loop", a[i]), 0);
    }
    // Copying a loop gives null instead of a partial copy. Comparing two loops gives 0, although
    // they have the same shape.
    EXPECT_EQ(VOK_ValCopyDeep(a[0]), nullptr);
    EXPECT_EQ(VOK_ValEqual(a[0], a[1]), 0) << "answers instead of recursing for ever";
    for (int i = 0; i < 2; ++i)
        VOK_ValDictRemove(d[i], "loop"); // break the loops so that everything is freed
    // Without the loops both values are an array holding an empty dictionary, so they compare
    // equal and can be copied. That shows the loop itself caused the earlier answers.
    EXPECT_EQ(VOK_ValEqual(a[0], a[1]), 1);
    VOK_ValueRef copy = VOK_ValCopyDeep(a[0]);
    EXPECT_EQ(VOK_ValEqual(copy, a[0]), 1);
    VOK_ValRelease(copy);
    for (int i = 0; i < 2; ++i) {
        // Drops the test's own reference to the dictionary; the array still holds another, which
        // goes when the array is released on the next line.
        VOK_ValRelease(d[i]);
        VOK_ValRelease(a[i]);
    }
}

} // namespace
