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

// A frame that draws more than the budget keeps its pictures past the budget while they are drawn
// frame after frame (each one pushing out the next it needs would make every picture again every
// frame); once frames stop drawing one, it goes at the next insertion.
TEST(LruCache, KeepsWhatTheLastFramesUsedPastTheBudget) {
    engine::LruCache<int, std::string> cache(10, 100);
    cache.nextFrame();  // a cache that counts frames from its first
    const auto drawAll = [&cache](std::initializer_list<int> keys) {
        int made = 0;
        for (int key : keys)
            if (!cache.find(key)) {
                cache.insert(key, "picture", 40);
                ++made;
            }
        cache.nextFrame();
        return made;
    };
    EXPECT_EQ(drawAll({1, 2, 3, 4}), 4);
    EXPECT_EQ(drawAll({1, 2, 3, 4}), 0) << "held past 100 bytes while every frame draws them";
    EXPECT_EQ(cache.bytes(), 160u);

    EXPECT_EQ(drawAll({1, 2}), 0);
    EXPECT_EQ(drawAll({1, 2}), 0);
    EXPECT_EQ(drawAll({1, 2, 5}), 1);
    EXPECT_EQ(cache.find(3), nullptr) << "not drawn for two frames: gone when 5 came";
    EXPECT_EQ(cache.find(4), nullptr);
    EXPECT_EQ(cache.bytes(), 120u);
    EXPECT_EQ(cache.size(), 3u);
}
