/*
 * Checks that the fake kit links and that loading assets draws nothing.
 */
#include <gtest/gtest.h>

#include "fake/harness.h"

TEST(Smoke, FakeKitLinks) {
    loadFakeAssets();
    EXPECT_TRUE(fake::draws().empty());
}
