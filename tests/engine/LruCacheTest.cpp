#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/LruCache.h"

// Bytes bound the cache like the count does: the least recently used go first, a replaced entry
// gives its bytes back, and the newest stays however large it is.
TEST(LruCache, KeepsItsBytesWithinTheBudget) {
    engine::LruCache<int, std::string> cache(10, 100);
    cache.insert(1, "a", 40);
    cache.insert(2, "b", 40);
    ASSERT_NE(cache.find(1), nullptr);  // 1 is now the most recent
    cache.insert(3, "c", 40);
    EXPECT_EQ(cache.find(2), nullptr);
    EXPECT_NE(cache.find(1), nullptr);
    EXPECT_EQ(cache.bytes(), 80u);

    cache.insert(1, "a2", 10);
    EXPECT_EQ(cache.bytes(), 50u);
    EXPECT_EQ(*cache.find(1), "a2");

    cache.insert(4, "huge", 500);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find(4), "huge");
    EXPECT_EQ(cache.bytes(), 500u);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
}
