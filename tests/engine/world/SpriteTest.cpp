#include <gtest/gtest.h>

#include "engine/world/World.h"

using namespace engine;

namespace {

std::vector<std::string> Arts(const std::vector<Sprite*>& list) {
    std::vector<std::string> out;
    for (const Sprite* s : list) out.push_back(s->art);
    return out;
}

}  // namespace

TEST(World, DrawListBySortingOrderThenCreation) {
    World world;
    Sprite& a = world.CreateSprite("a");
    Sprite& b = world.CreateSprite("b");
    Sprite& c = world.CreateSprite("c");
    Sprite& d = world.CreateSprite("d");
    a.sortingOrder = 5;
    b.sortingOrder = -2;
    c.sortingOrder = 5;
    d.sortingOrder = -2;
    EXPECT_EQ(Arts(world.DrawList()), (std::vector<std::string>{"b", "d", "a", "c"}));
    // Changing a field is enough; the next list follows it.
    a.sortingOrder = -10;
    d.active = false;
    EXPECT_EQ(Arts(world.DrawList()), (std::vector<std::string>{"a", "b", "c"}));
    // Destroying swaps storage around, but ties still follow creation.
    world.DestroySprite(b);
    Sprite& e = world.CreateSprite("e");
    e.sortingOrder = 5;
    d.active = true;
    EXPECT_EQ(Arts(world.DrawList()), (std::vector<std::string>{"a", "d", "c", "e"}));
    EXPECT_EQ(world.SpriteCount(), 4u);
}

TEST(World, BuildingOrderDrawsRowsAboveBehind) {
    // Buildings at x - width * (y + 1): a higher row draws first, along a row x grows to the front.
    World world;
    const int w = 25;
    for (int y = 2; y >= 0; --y)
        for (int x = 0; x < 2; ++x) {
            Sprite& s = world.CreateSprite(std::to_string(x) + "," + std::to_string(y));
            s.sortingOrder = x - w * (y + 1);
        }
    EXPECT_EQ(Arts(world.DrawList()), (std::vector<std::string>{"0,2", "1,2", "0,1", "1,1", "0,0", "1,0"}));
}

TEST(World, PointQueryByLayer) {
    World world;
    Sprite& house = world.CreateSprite("house");
    house.position = {1.0f, 1.0f};
    world.SetCollider(house, "Building", {1.0f, 1.0f});
    Sprite& big = world.CreateSprite("big");
    big.position = {0.0f, 0.0f};
    world.SetCollider(big, "Building", {4.0f, 2.0f}, {1.0f, 0.0f});  // covers x -1..3, y -1..1
    Sprite& cloud = world.CreateSprite("cloud");
    cloud.position = {1.0f, 1.0f};
    world.SetCollider(cloud, "Decor", {1.0f, 1.0f});
    world.CreateSprite("no collider").position = {1.0f, 1.0f};

    EXPECT_EQ(Arts(world.QueryPoint("Building", {1.0f, 1.0f})), (std::vector<std::string>{"house", "big"}));
    EXPECT_EQ(Arts(world.QueryPoint("Building", {1.5f, 1.5f})), (std::vector<std::string>{"house"}));  // edge
    EXPECT_EQ(Arts(world.QueryPoint("Building", {-0.9f, -0.5f})), (std::vector<std::string>{"big"}));
    EXPECT_TRUE(world.QueryPoint("Building", {1.6f, 1.0f + 0.6f}).empty());
    EXPECT_EQ(Arts(world.QueryPoint("Decor", {1.0f, 1.0f})), (std::vector<std::string>{"cloud"}));
    EXPECT_TRUE(world.QueryPoint("Unknown", {1.0f, 1.0f}).empty());

    // Inactive sprites, disabled colliders and destroyed sprites are not found.
    house.active = false;
    big.collider->enabled = false;
    EXPECT_TRUE(world.QueryPoint("Building", {1.0f, 1.0f}).empty());
    house.active = true;
    world.DestroySprite(house);
    EXPECT_TRUE(world.QueryPoint("Building", {1.0f, 1.0f}).empty());
    // Destroying a sprite twice (or one of another world) is harmless.
    World other;
    world.DestroySprite(other.CreateSprite("stranger"));
    EXPECT_EQ(other.SpriteCount(), 1u);
}

TEST(SpriteAnimation, PlayAndClock) {
    World world;
    Sprite& s = world.CreateSprite("mine");
    s.animation.cycleSeconds = 2.0f;
    s.Play("stand", 0.75f);
    EXPECT_EQ(s.animation.state, "stand");
    EXPECT_FLOAT_EQ(s.animation.normalizedTime, 0.75f);
    world.Update(1.0f);  // half a cycle later it has wrapped to 0.25
    EXPECT_FLOAT_EQ(s.animation.normalizedTime, 0.25f);
    EXPECT_EQ(s.animation.Frame(4), 1);
    s.Play("stand", 1.0f);  // the end of a looping cycle is its start
    EXPECT_FLOAT_EQ(s.animation.normalizedTime, 0.0f);

    s.active = false;  // inactive sprites hold still
    world.Update(0.5f);
    EXPECT_FLOAT_EQ(s.animation.normalizedTime, 0.0f);

    s.active = true;
    s.animation.loop = false;
    s.Play("build", 0.5f);
    world.Update(5.0f);
    EXPECT_TRUE(s.animation.Finished());
    EXPECT_EQ(s.animation.Frame(4), 3);
    EXPECT_EQ(s.animation.Frame(0), 0);
}

TEST(Sprite, BoundsFollowPivot) {
    Sprite s;
    s.position = {2.0f, 3.0f};
    s.size = {2.0f, 4.0f};
    s.pivot = {0.5f, 0.0f};  // standing on its bottom edge
    EXPECT_EQ(s.Bounds(), (WorldRect{{1.0f, 3.0f}, {3.0f, 7.0f}}));
}
