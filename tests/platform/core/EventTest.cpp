#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

namespace {

TEST(Event, RaisesInSubscriptionOrderWithArgument) {
    sf::Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int v) { seen.push_back(v * 10 + 1); });
    e += [&](int v) { seen.push_back(v * 10 + 2); };
    e.Invoke(3);
    EXPECT_EQ(seen, (std::vector<int>{31, 32}));
    sf::Event<> none;
    none.Invoke();  // no listeners: nothing happens
}

TEST(Event, RemovalAndNestedChangesDuringRaise) {
    sf::Event<> e;
    std::vector<int> seen;
    sf::ListenerId second = 0, late = 0;
    e.AddListener([&] {
        seen.push_back(1);
        e.RemoveListener(second);                            // skipped at once
        late = e.AddListener([&] { seen.push_back(9); });    // runs from the next raise
    });
    second = e.AddListener([&] { seen.push_back(2); });
    sf::ListenerId self = 0;
    self = e.AddListener([&] {
        seen.push_back(3);
        e.RemoveListener(self);  // a listener may remove itself
    });
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    seen.clear();
    EXPECT_TRUE(e.RemoveListener(late));
    EXPECT_FALSE(e.RemoveListener(late));
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(e.ListenerCount(), 2u);  // the first one and the one it added this time
}

}  // namespace
