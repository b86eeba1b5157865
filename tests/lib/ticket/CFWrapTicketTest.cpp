// Tests of the dictionary ticket: creation, the look-up rule, conversions, sub-tickets and the
// raw XML form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CFWrapTicket.h"
#include "TicketTestSupport.h"
#include "VOK_Errors.h"
#include "VOK_Value.h"

using namespace tickettest;

namespace {

// These three entries are what the rest of the code builds on: the type is matched when
// sub-tickets are looked up or replaced, and the array is where they are kept.
TEST(CFWrapTicket, NewTicketHoldsExactlyTheThreeFixedEntries) {
    Owned t = ticket("com.apple.print.JobTicket");
    ASSERT_EQ(VOK_ValGetKind(t), VOK_kValueKindDictionary);
    EXPECT_EQ(VOK_ValDictGetCount(t), 3);
    EXPECT_EQ(typeOf(t), "com.apple.print.JobTicket");
    EXPECT_STREQ(VOK_ValStringGetUTF8(VOK_ValDictGet(t, "com.apple.print.ticket.APIVersion")),
                 "00.20");
    VOK_ValueRef subs = VOK_ValDictGet(t, "cfwrappmticket.subtickets");
    EXPECT_EQ(VOK_ValGetKind(subs), VOK_kValueKindArray);
    EXPECT_EQ(VOK_ValArrayGetCount(subs), 0);

    // The address of the variable itself serves as a value that is surely not null, so the null
    // found after the failed call must have been written by it.
    VOK_ValueRef out = reinterpret_cast<VOK_ValueRef>(&out);
    EXPECT_EQ(CFWrapTicketCreate(nullptr, nullptr, &out), VOK_kErrTicketFailed);
    EXPECT_EQ(out, nullptr) << "a failed create clears its out argument";
    // A type of the wrong kind is refused just like a missing one: only a string can name a
    // ticket's type.
    Owned number(VOK_ValNumberCreateSInt32(1));
    out = reinterpret_cast<VOK_ValueRef>(&out);
    EXPECT_EQ(CFWrapTicketCreate(nullptr, number, &out), VOK_kErrTicketFailed);
    EXPECT_EQ(out, nullptr);
    Owned type = str("x");
    EXPECT_EQ(CFWrapTicketCreate(nullptr, type, nullptr), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketRelease(nullptr), 0);
}

// A job ticket with two sub-tickets; the first has a sub-ticket of its own.
//   job: top
//     settings (PrintSettingsTicket): shared=settings
//       format (PageFormatTicket): deep=format, shared=format, order=format
//     paper (PaperInfoTicket): order=paper, paperOnly=paper
struct Tree {
    // The test keeps its own reference to each of the four tickets, so a case can change an inner
    // one directly and look at the effect through the job ticket.
    Owned job = ticket("com.apple.print.JobTicket");
    Owned settings = ticket("com.apple.print.PrintSettingsTicket");
    Owned format = ticket("com.apple.print.PageFormatTicket");
    Owned paper = ticket("com.apple.print.PaperInfoTicket");
    // Settings is added before paper, and the search visits sub-tickets in that order, so swapping
    // those two lines would change the answer for "order". The checks are EXPECT because ASSERT
    // returns from the function, which GoogleTest does not allow in a constructor.
    Tree() {
        setString(job, "top", "job");
        setString(settings, "shared", "settings");
        setString(format, "deep", "format");
        setString(format, "shared", "format");
        setString(format, "order", "format");
        setString(paper, "order", "paper");
        setString(paper, "paperOnly", "paper");
        EXPECT_EQ(CFWrapTicketSetTicket(settings, format, 0), 0);
        EXPECT_EQ(CFWrapTicketSetTicket(job, settings, 0), 0);
        EXPECT_EQ(CFWrapTicketSetTicket(job, paper, 0), 0);
    }
};

// For "order" the search finds nothing in the job ticket or in settings, goes down into format and
// stops there with "format". The paper ticket has the key too and lies nearer to the top, but it
// is not reached.
TEST(CFWrapTicket, LookUpRuleSearchesSubTicketsDepthFirst) {
    Tree tree;
    const struct {
        const char *key;
        int32_t code;
        const char *value;
    } cases[] = {
        {"top", 0, "job"},         // own entry
        {"deep", 0, "format"},     // only in a sub-ticket of a sub-ticket
        {"shared", 0, "settings"}, // the nearer sub-ticket wins over its own child
        {"order", 0, "format"},    // depth first: the first sub-ticket's child before paper
        {"paperOnly", 0, "paper"}, // found in the second sub-ticket
        {"missing", VOK_kErrKeyNotFound, ""}, // nowhere
        {"TOP", VOK_kErrKeyNotFound, ""},     // look-ups by key are exact
    };
    for (const auto &c : cases) {
        // The start value is neither 0 nor the error code expected below, so a code left unwritten
        // would fail the check.
        int32_t code = 1;
        EXPECT_EQ(getString(tree.job, c.key, &code), c.value) << c.key;
        EXPECT_EQ(code, c.code) << c.key;
    }
    // Without a sub-ticket array, a missing key is not found either.
    Owned bare(VOK_ValDictCreate());
    int32_t code = 0;
    getString(bare, "x", &code);
    EXPECT_EQ(code, VOK_kErrKeyNotFound);
}

// A missing key is the hard case, since it ends only when every level has been examined. The
// search has to remember which tickets it has seen, so that the second entry of each level costs
// nothing more.
TEST(CFWrapTicket, SharedSubTicketsAreSearchedOnce) {
    // Sixty levels, each holding the next ticket twice: searched naively, a missing key would
    // take 2^60 steps.
    std::vector<Owned> levels;
    for (int i = 0; i < 60; ++i)
        levels.push_back(ticket("vendor.Level" + std::to_string(i)));
    for (int i = 0; i + 1 < 60; ++i) {
        VOK_ValueRef subs =
            VOK_ValDictGet(levels[static_cast<size_t>(i)], "cfwrappmticket.subtickets");
        // The tickets are appended to the array directly. CFWrapTicketSetTicket replaces a
        // sub-ticket of the same type, so a second call would leave one entry instead of two.
        VOK_ValArrayAppend(subs, levels[static_cast<size_t>(i) + 1]);
        VOK_ValArrayAppend(subs, levels[static_cast<size_t>(i) + 1]);
    }
    // Only the last ticket has this entry, 59 steps below the first. Finding it also shows that
    // the depth limit on look-ups is not reached by 60 levels.
    setString(levels.back(), "bottom", "found");
    int32_t code = 1;
    EXPECT_EQ(getString(levels.front(), "bottom", &code), "found");
    EXPECT_EQ(code, 0);
    getString(levels.front(), "missing", &code);
    EXPECT_EQ(code, VOK_kErrKeyNotFound);
    Owned extra = ticket("vendor.Extra");
    // Before adding, the setter has to find out whether the container lies somewhere inside the
    // new sub-ticket. That walk meets the same doubled levels, so it too has to visit each ticket
    // once to finish.
    EXPECT_EQ(CFWrapTicketSetTicket(levels.back(), levels.front(), 0), VOK_kErrCannotAddSubTicket)
        << "the first level is reachable from itself through the last";
    // The unrelated ticket is accepted, so the refusal before it was about the loop and not about
    // the size of the structure.
    EXPECT_EQ(CFWrapTicketSetTicket(levels.front(), extra, 0), 0);
}

// The five getters share one signature and one rule: they return whatever object is stored under
// the key. Asked for a dictionary or a string, they give the data object here with code 0, so a
// caller must check the kind before using it.
TEST(CFWrapTicket, ObjectGettersHandOutTheStoredObjectWhateverItsKind) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("k");
    Owned data(VOK_ValDataCreate("xy", 2));
    ASSERT_EQ(CFWrapTicketSetCFData(t, nullptr, k, data, 0), 0);
    using Getter = int32_t (*)(CFWrapTicketRef, uint32_t, uint32_t, VOK_ValueRef, VOK_ValueRef *);
    for (Getter g : {&CFWrapTicketGetCFDictionary, &CFWrapTicketGetCFArray, &CFWrapTicketGetCFData,
                     &CFWrapTicketGetCFNumber, &CFWrapTicketGetCFString}) {
        // The indices 7 and 9 have no meaning for this entry and do not disturb the look-up. A
        // null ticket, key or out argument is an error and not a missing key.
        VOK_ValueRef v = nullptr;
        EXPECT_EQ(g(t, 7, 9, k, &v), 0);
        EXPECT_EQ(v, data.get()) << "the indices are ignored and the object is not copied";
        EXPECT_EQ(g(t, 0, 0, k, nullptr), VOK_kErrTicketFailed);
        EXPECT_EQ(g(nullptr, 0, 0, k, &v), VOK_kErrTicketFailed);
        EXPECT_EQ(g(t, 0, 0, nullptr, &v), VOK_kErrTicketFailed);
    }
}

// Getting a number out has three outcomes: it fits and the code is 0; it is a number that does not
// fit, which is written cut down along with an error; or it is not a number, and nothing is
// written.
TEST(CFWrapTicket, NumberConversions) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("n");
    // 1LL << 33 has 32 zero bits at its lower end, which is why 0 is written for it. 2.75 and
    // -2.75 lose their fraction towards zero and give 2 and -2. 8.0 converts without loss and so
    // counts as a success.
    const struct {
        const char *name;
        VOK_ValueRef stored;
        int32_t code;
        int32_t value;
    } cases[] = {
        {"int32", VOK_ValNumberCreateSInt32(-12), 0, -12},
        {"int64 in range", VOK_ValNumberCreateSInt64(70000), 0, 70000},
        {"int64 out of range", VOK_ValNumberCreateSInt64(1LL << 33), VOK_kErrTicketFailed, 0},
        {"whole double", VOK_ValNumberCreateDouble(8.0), 0, 8},
        {"fraction", VOK_ValNumberCreateDouble(2.75), VOK_kErrTicketFailed, 2},
        {"negative fraction", VOK_ValNumberCreateDouble(-2.75), VOK_kErrTicketFailed, -2},
    };
    for (const auto &c : cases) {
        // The table holds bare references made when it was built. Each is taken over here and
        // released at the end of its round; the ticket keeps its own until the next round replaces
        // the entry.
        Owned stored(c.stored);
        ASSERT_EQ(CFWrapTicketSetCFNumber(t, nullptr, k, stored, 0), 0);
        int32_t v = 12345;
        EXPECT_EQ(CFWrapTicketGetSInt32(t, 0, 0, k, &v), c.code) << c.name;
        EXPECT_EQ(v, c.value) << c.name << ": the value is written also when it does not convert";
        // Every number in the table can be read as a double, also those that did not convert to 32
        // bits: a double holds 2^33 and 2.75 exactly.
        double d = 0;
        EXPECT_EQ(CFWrapTicketGetDouble(t, 0, 0, k, &d), 0) << c.name;
    }
    // The unsigned setter stores a signed 32-bit number that reads back as the same bits.
    ASSERT_EQ(CFWrapTicketSetUInt32(t, nullptr, k, 0xFFFFFFFFu, 0), 0);
    VOK_ValueRef n = nullptr;
    ASSERT_EQ(CFWrapTicketGetCFNumber(t, 0, 0, k, &n), 0);
    EXPECT_EQ(VOK_ValNumberGetType(n), VOK_kNumberTypeSInt32);
    int64_t raw = 0;
    VOK_ValNumberGetSInt64(n, &raw);
    EXPECT_EQ(raw, -1);
    uint32_t u = 0;
    EXPECT_EQ(CFWrapTicketGetUInt32(t, 0, 0, k, &u), 0);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    // The stored number takes the type of the setter that wrote it. This one replaces the signed
    // integer under the same key by a double.
    ASSERT_EQ(CFWrapTicketSetDouble(t, nullptr, k, 0.5, 0), 0);
    ASSERT_EQ(CFWrapTicketGetCFNumber(t, 0, 0, k, &n), 0);
    EXPECT_EQ(VOK_ValNumberGetType(n), VOK_kNumberTypeDouble);
    // Entries of another kind do not convert and leave the out argument alone.
    setString(t, "s", "12");
    Owned s = str("s");
    // The string "12" is not parsed as a number. Here 99 stays, in contrast to the fractions
    // above, so a caller cannot tell from the code alone whether the variable was changed.
    int32_t v = 99;
    EXPECT_EQ(CFWrapTicketGetSInt32(t, 0, 0, s, &v), VOK_kErrTicketFailed);
    EXPECT_EQ(v, 99);
    double d = 1.5;
    EXPECT_EQ(CFWrapTicketGetDouble(t, 0, 0, s, &d), VOK_kErrTicketFailed);
    EXPECT_EQ(d, 1.5);
}

// The setter compares with 1 and does not test for "not zero", so 2 and 255 are stored as false. A
// caller with a C truth value has to turn it into 0 or 1 first.
TEST(CFWrapTicket, BooleansStoreTrueOnlyForTheByteOne) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("b");
    const struct {
        VOK_Boolean stored;
        VOK_Boolean read;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {255, 0}};
    for (const auto &c : cases) {
        ASSERT_EQ(CFWrapTicketSetBoolean(t, nullptr, k, c.stored, 1), 0);
        // The entry has the boolean kind, not a number, and the raw form keeps that difference.
        EXPECT_EQ(VOK_ValGetKind(VOK_ValDictGet(t, "b")), VOK_kValueKindBoolean);
        // 7 is neither of the two answers, so a getter that wrote nothing would be noticed.
        VOK_Boolean b = 7;
        EXPECT_EQ(CFWrapTicketGetBoolean(t, 0, 0, k, &b), 0);
        EXPECT_EQ(b, c.read) << int(c.stored);
    }
    setString(t, "s", "true");
    Owned s = str("s");
    // The text "true" is not read as a boolean. The getter refuses the entry by its kind and
    // leaves the variable alone.
    VOK_Boolean b = 7;
    EXPECT_EQ(CFWrapTicketGetBoolean(t, 0, 0, s, &b), VOK_kErrTicketFailed);
    EXPECT_EQ(b, 7);
}

// The text takes five bytes in UTF-8, so with the closing null it needs six. Size 6 therefore just
// fits and size 5 gives an empty string. In the two single-byte encodings the last letter is one
// byte, 0xE9 or 0x8E.
TEST(CFWrapTicket, CStringConvertsIntoTheBuffer) {
    Owned t = ticket("com.apple.print.JobTicket");
    setString(t, "s", "caf\xC3\xA9");
    Owned k = str("s");
    const struct {
        uint32_t size;
        VOK_StringEncoding encoding;
        std::string expected;
    } cases[] = {
        {32, VOK_kStringEncodingUTF8, "caf\xC3\xA9"},
        {32, VOK_kStringEncodingISOLatin1, "caf\xE9"},
        {32, VOK_kStringEncodingMacRoman, "caf\x8E"},
        {6, VOK_kStringEncodingUTF8, "caf\xC3\xA9"},
        {5, VOK_kStringEncodingUTF8, ""},   // too small: not reported, the buffer left empty
        {32, VOK_kStringEncodingASCII, ""}, // no form in ASCII: not reported either
    };
    for (const auto &c : cases) {
        char buf[32];
        // The buffer is filled with a letter first, so the null that ends each result, the empty
        // ones included, must have been written by the getter.
        std::memset(buf, 'Z', sizeof buf);
        // The code is 0 in all six cases, also in the two where the text could not be delivered. A
        // caller that needs the text has to look at the buffer as well, and an empty one may also
        // mean that the stored string is empty.
        EXPECT_EQ(CFWrapTicketGetCString(t, 0, 0, k, c.size, c.encoding, buf), 0);
        EXPECT_EQ(std::string(buf), c.expected) << c.size << " " << c.encoding;
    }
    char buf[8];
    Owned missing = str("missing");
    EXPECT_EQ(CFWrapTicketGetCString(t, 0, 0, missing, 8, VOK_kStringEncodingUTF8, buf),
              VOK_kErrKeyNotFound);
    // Only a missing buffer is an error of the call itself. Note the order of the two failures:
    // the missing key has its own code, which the other getters use as well.
    EXPECT_EQ(CFWrapTicketGetCString(t, 0, 0, k, 8, VOK_kStringEncodingUTF8, nullptr),
              VOK_kErrTicketFailed);
}

// The rectangle getter follows the depth-first rule but leaves out paper-information tickets and
// sub-tickets without a type. The test puts the rectangle in those places first, where it must
// stay unseen, and last in the page-format ticket.
TEST(CFWrapTicket, RectanglesSkipPaperInformation) {
    Tree tree;
    Owned k = str("rect");
    // The members are given in the order top, left, bottom, right, which is also the order of the
    // four numbers in the stored array.
    VOK_PMRect paperRect{1, 2, 3, 4};
    ASSERT_EQ(CFWrapTicketSetPMRect(tree.paper, nullptr, k, &paperRect, 0), 0);
    VOK_PMRect r{};
    EXPECT_EQ(CFWrapTicketGetPMRect(tree.job, 0, 0, k, &r), VOK_kErrKeyNotFound)
        << "a rectangle only in a paper-information sub-ticket is not seen";
    // An untyped sub-ticket is skipped too, with everything below it.
    Owned untyped(VOK_ValDictCreate());
    // The array is put into the dictionary empty and filled afterwards through this reference.
    // That works because the dictionary holds the array itself and not a copy.
    Owned subs(VOK_ValArrayCreate());
    VOK_ValDictSet(untyped, "cfwrappmticket.subtickets", subs);
    Owned below = ticket("com.apple.print.PageFormatTicket");
    ASSERT_EQ(CFWrapTicketSetPMRect(below, nullptr, k, &paperRect, 0), 0);
    VOK_ValArrayAppend(subs, below);
    // Now the key exists in the untyped ticket and in the typed one below it. Both must stay
    // hidden: the search does not go through a skipped ticket to reach its children.
    ASSERT_EQ(CFWrapTicketSetPMRect(untyped, nullptr, k, &paperRect, 0), 0);
    // Appended directly, because CFWrapTicketSetTicket refuses a sub-ticket without a type.
    VOK_ValArrayAppend(VOK_ValDictGet(tree.job, "cfwrappmticket.subtickets"), untyped);
    EXPECT_EQ(CFWrapTicketGetPMRect(tree.job, 0, 0, k, &r), VOK_kErrKeyNotFound);
    // The same rectangle in the page-format sub-ticket is found; other getters see all.
    VOK_PMRect formatRect{-1.5, 0, 842.25, 595};
    // The search goes from the job ticket through settings to format and finds this rectangle. The
    // skipped tickets still hold theirs, so the values also show which one was taken.
    ASSERT_EQ(CFWrapTicketSetPMRect(tree.format, nullptr, k, &formatRect, 0), 0);
    ASSERT_EQ(CFWrapTicketGetPMRect(tree.job, 0, 0, k, &r), 0);
    EXPECT_EQ(r.top, -1.5);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 842.25);
    EXPECT_EQ(r.right, 595);

    // The getter needs at least four elements, and the first four must be numbers. Integers
    // convert as well as doubles, and a fifth element is ignored: with 1 to 5, right is 4.
    const struct {
        const char *name;
        std::vector<VOK_ValueRef> items;
        int32_t code;
    } cases[] = {
        {"three numbers",
         {VOK_ValNumberCreateDouble(1), VOK_ValNumberCreateDouble(2), VOK_ValNumberCreateDouble(3)},
         VOK_kErrTicketFailed},
        {"a string element",
         {VOK_ValNumberCreateDouble(1), VOK_ValStringCreate("2"), VOK_ValNumberCreateDouble(3),
          VOK_ValNumberCreateDouble(4)},
         VOK_kErrTicketFailed},
        {"integers and five elements",
         {VOK_ValNumberCreateSInt32(1), VOK_ValNumberCreateSInt32(2), VOK_ValNumberCreateSInt32(3),
          VOK_ValNumberCreateSInt32(4), VOK_ValNumberCreateSInt32(5)},
         0},
    };
    for (const auto &c : cases) {
        Owned array(VOK_ValArrayCreate());
        for (VOK_ValueRef item : c.items) {
            VOK_ValArrayAppend(array, item);
            // The array took a reference of its own when the item was appended, so the one from
            // the table is given back here. The array then frees the items when it goes.
            VOK_ValRelease(item);
        }
        Owned t = ticket("com.apple.print.JobTicket");
        ASSERT_EQ(CFWrapTicketSetCFArray(t, nullptr, k, array, 0), 0);
        // The nines mark all four fields. A string in second place must not leave the first number
        // behind in top, so the getter has to check the whole array before it writes.
        VOK_PMRect out{9, 9, 9, 9};
        EXPECT_EQ(CFWrapTicketGetPMRect(t, 0, 0, k, &out), c.code) << c.name;
        if (c.code != 0) {
            EXPECT_EQ(out.top, 9) << c.name << ": nothing written on failure";
        } else {
            EXPECT_EQ(out.right, 4) << c.name;
        }
    }
}

// As with single numbers, an unsigned value keeps its bits and changes its meaning: 0x80000000 is
// stored as -2147483648.
TEST(CFWrapTicket, IntegerArraysAreSigned32BitNumbers) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("list");
    const uint32_t unsignedValues[] = {1, 0x80000000u};
    ASSERT_EQ(CFWrapTicketSetUInt32Array(t, nullptr, k, unsignedValues, 2, 0), 0);
    // This reference is lent by the ticket. The next setter replaces the entry and may free the
    // array, so the later checks look the list up again instead of using this pointer.
    VOK_ValueRef a = VOK_ValDictGet(t, "list");
    ASSERT_EQ(VOK_ValArrayGetCount(a), 2);
    int64_t v = 0;
    VOK_ValNumberGetSInt64(VOK_ValArrayGetAt(a, 1), &v);
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_EQ(VOK_ValNumberGetType(VOK_ValArrayGetAt(a, 0)), VOK_kNumberTypeSInt32);
    const int32_t signedValues[] = {-3, 4, 5};
    ASSERT_EQ(CFWrapTicketSetSInt32Array(t, nullptr, k, signedValues, 3, 0), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(VOK_ValDictGet(t, "list")), 3) << "setters replace";
    // A null pointer is accepted together with a count of 0 and stores an empty array. With a
    // count of 2 there would be values to read, so the last call is refused.
    ASSERT_EQ(CFWrapTicketSetSInt32Array(t, nullptr, k, nullptr, 0, 0), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(VOK_ValDictGet(t, "list")), 0);
    EXPECT_EQ(CFWrapTicketSetSInt32Array(t, nullptr, k, nullptr, 2, 0), VOK_kErrTicketFailed);
}

// Each call breaks one rule, and all of them answer the same general code. The setters look at the
// kind of the ticket and of the key, not only for null.
TEST(CFWrapTicket, SettersCheckTheirArguments) {
    Owned t = ticket("com.apple.print.JobTicket");
    Owned k = str("k"), v = str("v"), number(VOK_ValNumberCreateSInt32(1));
    EXPECT_EQ(CFWrapTicketSetCFString(nullptr, nullptr, k, v, 0), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketSetCFString(t, nullptr, nullptr, v, 0), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketSetCFString(t, nullptr, number, v, 0), VOK_kErrTicketFailed)
        << "a key is a string";
    EXPECT_EQ(CFWrapTicketSetCFString(t, nullptr, k, nullptr, 0), VOK_kErrTicketFailed);
    // The value would make the ticket an entry of itself. Such a loop would keep its reference
    // count above zero for good.
    EXPECT_EQ(CFWrapTicketSetCFDictionary(t, nullptr, k, t, 0), VOK_kErrTicketFailed)
        << "not into itself";
    EXPECT_EQ(CFWrapTicketSetPMRect(t, nullptr, k, nullptr, 0), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketSetSInt32(number, nullptr, k, 1, 0), VOK_kErrTicketFailed)
        << "not a ticket";
    // Only the entries from creation are there, so none of the refused calls stored anything
    // first.
    EXPECT_EQ(VOK_ValDictGetCount(t), 3);
}

// Removing works on the ticket's own entries, while reading also searches the sub-tickets. So a
// key can still be readable after it was removed, as "deep" shows.
TEST(CFWrapTicket, ReleaseItemRemovesTopLevelEntriesOnly) {
    Tree tree;
    Owned top = str("top"), deep = str("deep"), missing = str("missing");
    EXPECT_EQ(CFWrapTicketReleaseItem(tree.job, top), 0);
    EXPECT_EQ(VOK_ValDictGet(tree.job, "top"), nullptr);
    EXPECT_EQ(CFWrapTicketReleaseItem(tree.job, deep), 0);
    EXPECT_EQ(getString(tree.job, "deep"), "format") << "sub-ticket entries stay";
    // Nothing to remove is not an error, and neither is a null ticket, which the setters refuse.
    // The 0 means that the ticket has no such entry of its own now.
    EXPECT_EQ(CFWrapTicketReleaseItem(tree.job, missing), 0);
    EXPECT_EQ(CFWrapTicketReleaseItem(nullptr, missing), 0);
}

// Unlike the look-up by key, this does not go down the tree: the page-format ticket inside
// settings is not found from the job ticket. Types are compared without regard to case, while keys
// are exact.
TEST(CFWrapTicket, GetTicketExaminesDirectSubTicketsOnly) {
    Tree tree;
    const struct {
        const char *type;
        int32_t code;
        VOK_ValueRef expected;
    } cases[] = {
        {"com.apple.print.PrintSettingsTicket", 0, tree.settings},
        {"COM.APPLE.PRINT.paperinfoticket", 0, tree.paper},
        {"com.apple.print.PageFormatTicket", VOK_kErrNoSubTicket,
         nullptr}, // only below a sub-ticket
        {"com.apple.print.Other", VOK_kErrNoSubTicket, nullptr},
    };
    for (const auto &c : cases) {
        Owned type = str(c.type);
        VOK_ValueRef sub = reinterpret_cast<VOK_ValueRef>(1);
        // The position 5 lies beyond both sub-tickets and makes no difference. The result is lent,
        // so the test does not release it.
        EXPECT_EQ(CFWrapTicketGetTicket(tree.job, type, 5, &sub), c.code) << c.type;
        if (c.code == 0) {
            EXPECT_EQ(sub, c.expected) << c.type << ": borrowed, not copied";
        }
    }
    Owned bare(VOK_ValDictCreate());
    Owned type = str("com.apple.print.PrintSettingsTicket");
    VOK_ValueRef sub = nullptr;
    // A dictionary without a sub-ticket array is treated like one with an empty array. The general
    // failure code is kept for a bad argument, such as the null type below.
    EXPECT_EQ(CFWrapTicketGetTicket(bare, type, 0, &sub), VOK_kErrNoSubTicket);
    EXPECT_EQ(CFWrapTicketGetTicket(tree.job, nullptr, 0, &sub), VOK_kErrTicketFailed);
}

// A ticket holds at most one sub-ticket of a type when they are added through this call, and case
// does not count: "vendor.one" and "vendor.One" are the same type.
TEST(CFWrapTicket, SetTicketReplacesASubTicketOfTheSameType) {
    const struct {
        const char *first, *second;
        int64_t count; // sub-tickets afterwards
        bool replaced;
    } cases[] = {
        {"com.apple.print.PrintSettingsTicket", "com.apple.print.PrintSettingsTicket", 1, true},
        {"com.apple.print.PrintSettingsTicket", "COM.apple.print.printsettingsTICKET", 1, true},
        {"com.apple.print.PrintSettingsTicket", "com.apple.print.PageFormatTicket", 2, false},
        {"vendor.one", "vendor.One", 1, true},
    };
    for (const auto &c : cases) {
        Owned job = ticket("com.apple.print.JobTicket");
        Owned a = ticket(c.first), b = ticket(c.second);
        ASSERT_EQ(CFWrapTicketSetTicket(job, a, 0), 0);
        ASSERT_EQ(CFWrapTicketSetTicket(job, b, 0), 0);
        VOK_ValueRef subs = VOK_ValDictGet(job, "cfwrappmticket.subtickets");
        ASSERT_EQ(VOK_ValArrayGetCount(subs), c.count) << c.second;
        // After a replacement the new ticket is in the array and the old one is not. For a
        // different type the first ticket keeps its place in front, so the order of adding is the
        // order in which look-ups search.
        EXPECT_EQ(VOK_ValArrayGetAt(subs, 0), c.replaced ? b.get() : a.get()) << c.second;
    }
}

// Sharing by reference is what makes loops possible, so the same call that keeps the reference
// also has to refuse a ticket that would end up inside itself.
TEST(CFWrapTicket, SetTicketHoldsByReferenceAndRefusesWhatCannotBeAdded) {
    Owned job = ticket("com.apple.print.JobTicket");
    Owned sub = ticket("com.apple.print.PrintSettingsTicket");
    ASSERT_EQ(CFWrapTicketSetTicket(job, sub, 0), 0);
    // The entry is set after the ticket was added. A copy taken while adding would not have it.
    setString(sub, "later", "seen");
    EXPECT_EQ(getString(job, "later"), "seen") << "the sub-ticket is not copied";

    Owned untyped(VOK_ValDictCreate());
    // The sub-ticket has no type entry, so there is nothing to compare with those already held. A
    // container without an array is refused with the same code, as it has no place for the
    // sub-ticket.
    EXPECT_EQ(CFWrapTicketSetTicket(job, untyped, 0), VOK_kErrCannotAddSubTicket);
    Owned noArray(VOK_ValDictCreate());
    EXPECT_EQ(CFWrapTicketSetTicket(noArray, sub, 0), VOK_kErrCannotAddSubTicket);
    EXPECT_EQ(CFWrapTicketSetTicket(nullptr, sub, 0), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketSetTicket(job, nullptr, 0), VOK_kErrTicketFailed);
    // A ticket may not end up inside itself.
    EXPECT_EQ(CFWrapTicketSetTicket(job, job, 0), VOK_kErrCannotAddSubTicket);
    // The sub-ticket is already inside the job ticket, so adding the job ticket to it would close
    // a loop over two steps. The check has to look through the levels below and not only compare
    // the two arguments.
    EXPECT_EQ(CFWrapTicketSetTicket(sub, job, 0), VOK_kErrCannotAddSubTicket);
    // The refusal comes before any change, so the array is still empty.
    EXPECT_EQ(VOK_ValArrayGetCount(VOK_ValDictGet(sub, "cfwrappmticket.subtickets")), 0);
    // A container without its own array uses the first array the look-up rule finds.
    Owned outer(VOK_ValDictCreate());
    // This container has an array but no type, and it is accepted. The type is asked of the ticket
    // that is added, the array of the one that receives it.
    Owned outerSubs(VOK_ValArrayCreate());
    VOK_ValDictSet(outer, "cfwrappmticket.subtickets", outerSubs);
    Owned page = ticket("com.apple.print.PageFormatTicket");
    EXPECT_EQ(CFWrapTicketSetTicket(outer, page, 0), 0);
    EXPECT_EQ(VOK_ValArrayGetCount(outerSubs), 1);
}

// A deep copy equals the original in content but shares none of the changed parts with it. The
// test changes a copied sub-ticket and reads the key through both job tickets, so sharing at the
// second level would show.
TEST(CFWrapTicket, CopyIsDeepAndMutable) {
    Tree tree;
    VOK_ValueRef copy = nullptr;
    ASSERT_EQ(CFWrapTicketCopy(nullptr, tree.job, &copy), 0);
    Owned owned(copy);
    EXPECT_EQ(VOK_ValEqual(copy, tree.job), 1);
    EXPECT_NE(copy, tree.job.get());
    Owned type = str("com.apple.print.PrintSettingsTicket");
    VOK_ValueRef copiedSettings = nullptr;
    ASSERT_EQ(CFWrapTicketGetTicket(copy, type, 0, &copiedSettings), 0);
    EXPECT_NE(copiedSettings, tree.settings.get());
    setString(copiedSettings, "shared", "changed");
    EXPECT_EQ(getString(tree.job, "shared"), "settings") << "the original is untouched";
    EXPECT_EQ(getString(copy, "shared"), "changed");
    VOK_ValueRef out = nullptr;
    EXPECT_EQ(CFWrapTicketCopy(nullptr, nullptr, &out), VOK_kErrTicketFailed);
    // A ticket made to hold itself through the value functions cannot be copied.
    Owned looped = ticket("com.apple.print.JobTicket");
    // Done through the array because CFWrapTicketSetTicket would refuse it. The ticket is now its
    // own sub-ticket, and a deep copy of it would have no end.
    VOK_ValArrayAppend(VOK_ValDictGet(looped, "cfwrappmticket.subtickets"), looped);
    out = reinterpret_cast<VOK_ValueRef>(6);
    EXPECT_EQ(CFWrapTicketCopy(nullptr, looped, &out), VOK_kErrTicketFailed);
    // The marker is unchanged: a failed copy does not write its out argument, so a caller must not
    // release what it finds there.
    EXPECT_EQ(out, reinterpret_cast<VOK_ValueRef>(6));
    int32_t code = 0;
    getString(looped, "nowhere", &code);
    EXPECT_EQ(code, VOK_kErrKeyNotFound) << "look-ups end at the depth limit";
    // Takes the ticket out of its own array again. As long as it is there, the ticket holds a
    // reference to itself, and it would not be freed when the Owned lets go.
    VOK_ValArrayRemoveAt(VOK_ValDictGet(looped, "cfwrappmticket.subtickets"), 0);
    EXPECT_EQ(CFWrapTicketCopy(nullptr, tree.job, nullptr), VOK_kErrTicketFailed);
}

// The tree gets one more entry of each kind that the setters can store, so the comparison at the
// end covers data, doubles, booleans, integers, text and nested tickets in one document.
TEST(CFWrapTicket, RawFormRoundTripsEveryEntryAndSubTicket) {
    Tree tree;
    Owned k = str("bytes"), n = str("num"), b = str("flag"), list = str("list");
    // The first 256 bytes run from 0 to 255. The next block is combined with 1 and starts 1, 0, 3,
    // 2, so every byte value occurs and neighbouring blocks differ. A lost or swapped block would
    // not go unnoticed.
    std::vector<uint8_t> bytes(32768);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i ^ (i >> 8));
    Owned data(VOK_ValDataCreate(bytes.data(), static_cast<int64_t>(bytes.size())));
    ASSERT_EQ(CFWrapTicketSetCFData(tree.job, nullptr, k, data, 0), 0);
    // -0.125 is a power of two with a sign and has a short exact decimal form, so the comparison
    // does not depend on rounding in the text.
    ASSERT_EQ(CFWrapTicketSetDouble(tree.job, nullptr, n, -0.125, 0), 0);
    ASSERT_EQ(CFWrapTicketSetBoolean(tree.job, nullptr, b, 1, 0), 0);
    const int32_t values[] = {1, -2, 3};
    ASSERT_EQ(CFWrapTicketSetSInt32Array(tree.job, nullptr, list, values, 3, 0), 0);
    setString(tree.job, "\xE6\x97\xA5\xE6\x9C\xAC",
              "\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF");

    VOK_ValueRef xml = nullptr;
    ASSERT_EQ(CFWrapTicketToXML(tree.job, &xml), 0);
    Owned ownedXml(xml);
    ASSERT_EQ(VOK_ValGetKind(xml), VOK_kValueKindData);
    // Built with an explicit length, because a data object is a count of bytes and need not end
    // with a null.
    std::string text(reinterpret_cast<const char *>(VOK_ValDataGetBytes(xml)),
                     static_cast<size_t>(VOK_ValDataGetLength(xml)));
    EXPECT_NE(text.find("<key>cfwrappmticket.subtickets</key>"), std::string::npos);
    EXPECT_NE(text.find("<!DOCTYPE plist"), std::string::npos);

    VOK_ValueRef back = nullptr;
    // Starts as something other than null, so the check below shows that a successful parse clears
    // it.
    VOK_ValueRef error = reinterpret_cast<VOK_ValueRef>(1);
    ASSERT_EQ(CFWrapXMLToTicket(nullptr, xml, &back, &error), 0);
    Owned ownedBack(back);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(VOK_ValEqual(back, tree.job), 1) << "nothing is converted either way";
    // The parsed ticket is fully usable: its sub-ticket array takes new sub-tickets.
    Owned extra = ticket("com.apple.print.ConverterSetupTicket");
    // Adding works on the array that came out of the document, so parsing must give containers
    // that can still be changed.
    EXPECT_EQ(CFWrapTicketSetTicket(back, extra, 0), 0);
}

// Well-formed XML is not enough: the top element has to be a dictionary, and an element the parser
// does not know makes the whole document fail instead of being left out.
TEST(CFWrapTicket, RawFormRefusesWhatIsNotATicketDocument) {
    const struct {
        const char *name;
        std::string xml;
    } cases[] = {
        {"not XML", "garbage"},
        {"array at the top", "<plist version=\"1.0\"><array><string>x</string></array></plist>"},
        {"string at the top", "<plist version=\"1.0\"><string>x</string></plist>"},
        {"unknown element", "<plist version=\"1.0\"><dict><key>k</key><blob/></dict></plist>"},
        {"empty", ""},
    };
    for (const auto &c : cases) {
        Owned data(VOK_ValDataCreate(c.xml.data(), static_cast<int64_t>(c.xml.size())));
        VOK_ValueRef out = reinterpret_cast<VOK_ValueRef>(2);
        // The two outs behave differently on failure: the ticket argument keeps its value, while
        // the error argument is set to null. No error object describes the failure, so the
        // returned code is all a caller has.
        VOK_ValueRef error = reinterpret_cast<VOK_ValueRef>(1);
        EXPECT_EQ(CFWrapXMLToTicket(nullptr, data, &out, &error), VOK_kErrTicketFailed) << c.name;
        EXPECT_EQ(out, reinterpret_cast<VOK_ValueRef>(2)) << c.name << ": out left alone";
        EXPECT_EQ(error, nullptr) << c.name;
    }
    VOK_ValueRef out = nullptr;
    Owned notData = str("<plist/>");
    // The text would be XML, but it comes in a string and not in a data object, and that alone is
    // refused. The error argument may be null when a caller does not want it.
    EXPECT_EQ(CFWrapXMLToTicket(nullptr, notData, &out, nullptr), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapXMLToTicket(nullptr, nullptr, &out, nullptr), VOK_kErrTicketFailed);
    EXPECT_EQ(CFWrapTicketToXML(nullptr, &out), VOK_kErrTicketFailed);
    Owned t = ticket("com.apple.print.JobTicket");
    EXPECT_EQ(CFWrapTicketToXML(t, nullptr), VOK_kErrTicketFailed);
    // A string XML cannot carry makes the raw form fail instead of writing a broken document.
    setString(t, "bad", std::string("a\x02") + "b");
    out = nullptr;
    // The stored string is joined from two literals because a hex escape takes every hex digit
    // after it: "\x02b" would be one character, '+', which XML can carry.
    EXPECT_EQ(CFWrapTicketToXML(t, &out), VOK_kErrTicketFailed);
    EXPECT_EQ(out, nullptr);
}

} // namespace
