/*
 * Checks how a watched value reaches its listeners: a call at subscription with the current value,
 * then one per real change, in the order they subscribed. A subscription ends by being disposed or
 * with the component that owns it, and both may happen while listeners are being called. The last
 * cases stack a first-time-only filter on the same value.
 */
#include "engine/core/World.h"
#include "engine/reactive/Distinct.h"
#include "engine/reactive/Observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Has no behaviour of its own; it gives a subscription an owner whose life can end.
struct Host : nh::Component {};

TEST(Observable, NotifiesInSubscriptionOrderOnlyOnChange) {
    nh::Observable<int> v(0);
    std::vector<std::string> calls;
    v.subscribe([&](int x) { calls.push_back("a" + std::to_string(x)); });
    v.subscribe([&](int x) { calls.push_back("b" + std::to_string(x)); });
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0"}));  // current value at once
    v.setValue(0);
    EXPECT_EQ(calls.size(), 2u);
    v.setValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

TEST(Observable, ListenerOfDestroyedObjectIsNeverCalledAgain) {
    nh::World world;
    auto& o = world.createObject("O");
    auto& h = o.addComponent<Host>();
    nh::Observable<int> v(0);
    int calls = 0;
    // Subscribing makes the one call counted below, so a total of 1 after setValue(5) means the
    // dead owner's listener stayed silent.
    v.subscribe(&h, [&](int) { ++calls; });
    world.destroy(o);
    world.stepFrame();
    v.setValue(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(v.listenerCount(), 0u);
}

TEST(Observable, ListenerMayUnsubscribeAndSetAgainWhileNotified) {
    nh::Observable<int> v(0);
    std::vector<int> seenByB;
    nh::Subscription a;
    // Declared beforehand so the listener can capture it. The first call, with 0, comes before
    // subscribe has returned and filled it, which is why disposal waits for 1.
    a = v.subscribe([&](int x) {
        if (x == 1) {
            a.dispose();
            v.setValue(2);  // nested change
        }
    });
    v.subscribe([&](int x) { seenByB.push_back(x); });
    v.setValue(1);
    // b saw 0 (subscribe), then 2 (nested change), then the outer pass's 1.
    EXPECT_EQ(seenByB, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(v.value(), 2);
    EXPECT_EQ(v.listenerCount(), 1u);
}

TEST(Distinct, PassesEachValueOnlyTheFirstTimeThatSubscriptionSeesIt) {
    nh::Observable<int> v(-1);
    std::vector<int> passed;
    // Of -1, 0, 2, 0, 2, 3 the second 0 and 2 are dropped, though each was a change of the value.
    nh::distinct(v).subscribe(nullptr, [&](int x) { passed.push_back(x); });
    for (int x : {0, 2, 0, 2, 3}) v.setValue(x);
    EXPECT_EQ(passed, (std::vector<int>{-1, 0, 2, 3}));
    std::vector<int> second;
    nh::distinct(v).subscribe(nullptr, [&](int x) { second.push_back(x); });
    EXPECT_EQ(second, (std::vector<int>{3}));  // its own memory
}

}  // namespace

namespace {

TEST(Observable, ListenerMayDestroyAnotherListenersObjectWhileNotified) {
    nh::World world;
    auto& killerObj = world.createObject("Killer");
    auto& victimObj = world.createObject("Victim");
    auto& killer = killerObj.addComponent<Host>();
    auto& victim = victimObj.addComponent<Host>();
    nh::Observable<int> v(0);
    std::vector<int> victimSaw;
    v.subscribe(&killer, [&](int x) {
        if (x == 1) world.destroy(victimObj);
    });
    v.subscribe(&victim, [&](int x) { victimSaw.push_back(x); });
    v.setValue(1);  // the victim is freed at the end of the frame, so it still hears this change
    world.stepFrame();
    v.setValue(2);
    EXPECT_EQ(victimSaw, (std::vector<int>{0, 1}));
    EXPECT_EQ(v.listenerCount(), 1u);
}

}  // namespace
