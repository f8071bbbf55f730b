// The screen designs at landscape and portrait shapes: every fixture of the table and every
// button of the start screen lies inside the screen, none covers another, the human's row is at
// the bottom with his partner at the top, and the cards keep their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/match_controller.hpp"
#include "screens/screens.hpp"

namespace pelvaro {
namespace {

struct Box {
    float left, bottom, right, top;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// What the object and its shown descendants draw, in screen coordinates (a square image draws
// a square inside its rectangle).
Box bounds(const Runtime& rt, ObjectHandle h) {
    const SceneObject& o = rt.scene.at(h);
    const Vec3 p = rt.scene.worldPosition(h), s = rt.scene.worldScale(h);
    const float side = std::min(o.width, o.height);
    const float w = (o.squareImage ? side : o.width) * s.x / 2, hh = (o.squareImage ? side : o.height) * s.y / 2;
    Box b{p.x - w, p.y - hh, p.x + w, p.y + hh};
    for (ObjectHandle c : o.children) {
        if (!rt.scene.at(c).active || rt.scene.at(c).width <= 0) continue;
        const Box cb = bounds(rt, c);
        b = {std::min(b.left, cb.left), std::min(b.bottom, cb.bottom), std::max(b.right, cb.right),
             std::max(b.top, cb.top)};
    }
    return b;
}

ObjectHandle named(const Runtime& rt, ObjectHandle h, const std::string& name) {
    if (rt.scene.at(h).name == name) return h;
    for (ObjectHandle c : rt.scene.at(h).children)
        if (ObjectHandle found = named(rt, c, name)) return found;
    return {};
}

struct Shape {
    int width, height;
};
const Shape kShapes[] = {{1280, 720}, {1600, 720}, {1280, 960}, {720, 1600}, {960, 1280}, {720, 1280}};

void expectLaidOut(const Runtime& rt, const std::vector<std::string>& names, const std::string& where) {
    std::vector<Box> boxes;
    for (const std::string& n : names) {
        const ObjectHandle h = named(rt, rt.canvas(), n);
        ASSERT_TRUE(h) << where << ": no " << n;
        const Box b = bounds(rt, h);
        EXPECT_TRUE(b.left >= 0 && b.bottom >= 0 && b.right <= float(rt.width) && b.top <= float(rt.height))
            << where << ": " << n << " spills off the screen (" << b.left << ", " << b.bottom << ") to ("
            << b.right << ", " << b.top << ")";
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_FALSE(b.overlaps(boxes[i])) << where << ": " << n << " covers " << names[i];
        boxes.push_back(b);
    }
}

TEST(ScreenLayout, TheTableFitsEveryShapeWithTheRowAtTheBottomAndThePartnerAtTheTop) {
    for (const Shape& shape : kShapes)
        for (int screen : {1, 2}) {
            LocalPlatform platform{Random(3)};
            Runtime rt{platform, buildScreen, shape.width, shape.height};
            rt.loadScreen(screen);
            const std::string where = std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                      " screen " + std::to_string(screen);
            // The row waits below the screen until the deal brings it up to where it rests.
            const GameTable& t = rt.find<MatchController>()->table();
            const Vec3 row = rt.scene.worldPosition(t.userCardHolderPanel);
            const float rowY = rt.find<MatchController>()->rowY();
            rt.scene.setWorldPosition(t.userCardHolderPanel, {row.x, rowY, row.z});
            std::vector<std::string> fixtures = {"userSeat",       "user1Seat",          "user2Seat",
                                                 "user3Seat",      "userScorePlate",     "opponentScorePlate",
                                                 "hukamDisplayView", "btnBack",          "userCardHolderPanel"};
            if (screen == 2) fixtures.push_back("unAssignCardContainer");
            expectLaidOut(rt, fixtures, where);

            for (ObjectHandle seat : {t.userSeat, t.user1Seat, t.user3Seat, t.user2Seat})
                EXPECT_LT(rowY, rt.scene.worldPosition(seat).y) << where;
            for (ObjectHandle seat : {t.userSeat, t.user1Seat, t.user3Seat})
                EXPECT_LT(rt.scene.worldPosition(seat).y, rt.scene.worldPosition(t.user2Seat).y) << where;
            // Laid out for the shape, not shrunk into it: the long side measured against 1280 and the
            // short one against 720 whichever way the screen is turned, a card keeps its size.
            const float longSide = float(std::max(shape.width, shape.height)),
                        shortSide = float(std::min(shape.width, shape.height));
            EXPECT_GE(rt.scene.at(t.cardTemplate).width, 0.99f * 84 * std::min(longSide / 1280, shortSide / 720))
                << where;
        }
}

TEST(ScreenLayout, TheStartScreenFitsEveryShape) {
    for (const Shape& shape : kShapes) {
        LocalPlatform platform{Random(3)};
        Runtime rt{platform, buildScreen, shape.width, shape.height};
        rt.loadScreen(0);
        expectLaidOut(rt,
                      {"oneDeckCircleImage", "twoDeckCircleImage", "threeDeckCircleImage", "btnHowToPlay",
                       "btnRateUs", "btnShare", "leftFan", "rightFan"},
                      std::to_string(shape.width) + "x" + std::to_string(shape.height) + " start screen");
    }
}

}  // namespace
}  // namespace pelvaro
