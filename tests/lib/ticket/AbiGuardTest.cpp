// The C ABI's exception barrier: guard itself, and exported functions that run out of memory
// half way, which must answer their documented failure result instead of letting
// std::bad_alloc reach a C caller. This program replaces operator new so that allocations can
// be made to fail on demand.
#include "platform/AbiGuard.h"
#include "CFWrapTicket.h"
#include "VOK_Errors.h"
#include "VOK_Utl_PMTicket.h"
#include "VOK_Value.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace {
std::atomic<bool> failAllocations{false};
} // namespace

void *operator new(std::size_t size) {
    if (failAllocations.load()) {
        throw std::bad_alloc();
    }
    if (void *p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Allocations fail from construction to destruction of this holder.
struct FailingAllocations {
    FailingAllocations() { failAllocations = true; }
    ~FailingAllocations() { failAllocations = false; }
};

TEST(AbiGuardTest, PassesTheBodysResultThrough) {
    EXPECT_EQ(brivo::guard(-1, [] { return 7; }), 7);
    int value = 0;
    EXPECT_EQ(brivo::guard(nullptr, [&]() -> int * { return &value; }), &value);
}

TEST(AbiGuardTest, AnExceptionBecomesTheFallback) {
    EXPECT_EQ(brivo::guard(VOK_kErrMemFull, []() -> int { throw std::bad_alloc(); }),
              VOK_kErrMemFull);
    EXPECT_EQ(brivo::guard(-1, []() -> int { throw std::runtime_error("any"); }), -1);
    EXPECT_EQ(brivo::guard(nullptr, []() -> const char * { throw 3; }), nullptr);
}

TEST(AbiGuardTest, WithoutAResultTheBodyStopsAtTheException) {
    int reached = 0;
    brivo::guard([&] {
        reached = 1;
        throw std::bad_alloc();
    });
    EXPECT_EQ(reached, 1);
}

TEST(AbiGuardTest, ExportedFunctionsOutOfMemoryAnswerTheirFailureResult) {
    VOK_ValueRef type = VOK_ValStringCreate("ostrel.test.ticket");
    VOK_ValueRef key = VOK_ValStringCreate("ostrel.test.key");
    VOK_ValueRef array = VOK_ValArrayCreate();
    VOK_ValueRef item = VOK_ValStringCreate("item");
    VOK_PMTicketRef source = nullptr;
    VOK_PMTicketRef destination = nullptr;
    ASSERT_EQ(VOK_Utl_PMTicketCreate(nullptr, type, &source), 0);
    ASSERT_EQ(VOK_Utl_PMTicketCreate(nullptr, type, &destination), 0);
    ASSERT_EQ(VOK_Utl_PMTicketSetCString(source, key, key, "text", 0), 0);

    // Each function works while memory is there; with none, it answers the failure of its family.
    struct Case {
        const char *name;
        std::function<long()> call;
        long works;
        long failure;
    };
    CFWrapTicketRef made = nullptr;
    const Case cases[] = {
        {"VOK_ValStringCreate",
         [] {
             VOK_ValueRef s = VOK_ValStringCreate("a text long enough to need the heap anyway");
             VOK_ValRelease(s);
             return s != nullptr ? 1L : 0L;
         },
         1, 0},
        {"VOK_ValArrayAppend", [&] { return long{VOK_ValArrayAppend(array, item)}; }, 0, -1},
        {"CFWrapTicketCreate",
         [&] {
             const VOK_Status r = CFWrapTicketCreate(nullptr, type, &made);
             if (made != nullptr) {
                 CFWrapTicketRelease(made);
                 made = nullptr;
             }
             return long{r};
         },
         0, VOK_kErrTicketFailed},
        {"VOK_Utl_PMTicketMergeNoCopy",
         [&] { return long{VOK_Utl_PMTicketMergeNoCopy(destination, source)}; }, 0,
         VOK_kErrMergeEmpty},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.call(), c.works) << c.name;
        long failed = 0;
        {
            FailingAllocations noMemory;
            failed = c.call();
        }
        EXPECT_EQ(failed, c.failure) << c.name;
    }

    VOK_Utl_PMTicketRelease(source);
    VOK_Utl_PMTicketRelease(destination);
    VOK_ValRelease(item);
    VOK_ValRelease(array);
    VOK_ValRelease(key);
    VOK_ValRelease(type);
}

} // namespace
