// Rect transforms: where anchors, pivot, anchored position and size put an element, and how the
// two views of its position (anchored and local) stay one.
#include <gtest/gtest.h>

#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// Tolerance in screen units. Floats near 1000 are about 6e-5 apart, so 1e-3 leaves room for
// several roundings while still catching a real offset.
constexpr float kEps = 1e-3f;

// Both arguments are expanded twice, so pass expressions without side effects. The inner
// parentheses let a sum such as c.worldMin + c.rect.size() be used whole, and do/while makes the
// pair of checks one statement. As a macro it reports a failure at the line of the calling test.
#define EXPECT_VEC2(a, b)                \
    do {                                 \
        EXPECT_NEAR((a).x, (b).x, kEps); \
        EXPECT_NEAR((a).y, (b).y, kEps); \
    } while (0)

// Inputs first, then the results worked out by hand. Size is the anchor span times the parent's
// size plus sizeDelta: for "stretched with insets" that is 400 - 40 = 360 by 300 - 60 = 240.
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Its x and y are minus pivot times size, so that the pivot is the origin: a 360 x 240 rect
    // with a centred pivot starts at (-180, -120).
    Rect rect;              // in the child's own space
    // The pivot's place between the anchors, plus anchoredPosition. For "top-right corner" the
    // anchor is (200, 150) from the parent's centre, and (-5, -5) makes it (195, 145).
    Vector2 localPosition;  // from the parent's pivot
    // Parent's centre plus localPosition plus the rect's own x and y; for "top-right corner", 540
    // + 195 - 80 = 655 and 960 + 145 - 60 = 1045.
    Vector2 worldMin;       // bottom-left corner on screen
};

// The parent is a 400 x 300 rect centred at (540, 960) on a 1080 x 1920 screen.
const LayoutCase kCases[] = {
    {"centre point anchor",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {0, 0},
     {490, 935}},
    {"bottom-left anchor and pivot",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {0, 0, 100, 50},
     {-190, -130},
     {350, 830}},
    {"stretched over the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {-200, -150, 400, 300},
     {0, 0},
     {340, 810}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-10, -10},
     {-40, -60},
     {-180, -120, 360, 240},
     {-10, -10},
     {350, 830}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {80, 60},
     {-80, -60, 80, 60},
     {195, 145},
     {655, 1045}},
    {"horizontal band, pivot at its foot",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0},
     {0, 30},
     {-20, 40},
     {-190, 0, 380, 40},
     {0, 30},
     {350, 990}},
    {"anchor area, pivot top-left",
     {0.25f, 0},
     {0.75f, 0.5f},
     {0, 1},
     {0, 0},
     {0, 0},
     {0, -150, 200, 150},
     {-100, 0},
     {440, 810}},
};

TEST(RectLayout, AnchorsPivotAndOffsetsPlaceTheRect) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        GameObject* parent = s.Add("Parent", 540, 960, 400, 300);
        GameObject* child = s.world().CreateGameObject<RectTransform>("Child", parent->transform());
        auto* rt = static_cast<RectTransform*>(child->transform());
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);

        // No frame has run yet, so these reads must give the placement straight from the values
        // just set.
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, kEps);
        EXPECT_NEAR(r.y, c.rect.y, kEps);
        EXPECT_NEAR(r.width, c.rect.width, kEps);
        EXPECT_NEAR(r.height, c.rect.height, kEps);
        EXPECT_VEC2(Vector2(rt->localPosition()), c.localPosition);
        std::array<Vector3, 4> corners;
        rt->GetWorldCorners(corners);
        EXPECT_VEC2(Vector2(corners[0]), c.worldMin);
        // Corner 2 is the top-right one, opposite corner 0. Adding the plain size is enough
        // because nothing here is scaled or rotated.
        EXPECT_VEC2(Vector2(corners[2]), c.worldMin + c.rect.size());
        // The transform's own world position agrees with the layout: it is the pivot on screen.
        Vector2 pivotOnScreen = c.worldMin + Vector2(c.rect.width * c.pivot.x, c.rect.height * c.pivot.y);
        EXPECT_VEC2(Vector2(rt->position()), pivotOnScreen);

        // The frame's layout pass arrives at the same place.
        s.Frame();
        EXPECT_VEC2(Vector2(rt->localPosition()), c.localPosition);
        // The pass must also leave the input as written; a drift here would add up from frame to
        // frame.
        EXPECT_VEC2(rt->anchoredPosition(), c.anchoredPosition);
    }
}

TEST(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
    UiScene s;
    GameObject* parent = s.Add("Parent", 540, 960, 400, 300);
    GameObject* child = s.AddFull("Child", parent);
    auto* rt = static_cast<RectTransform*>(child->transform());
    // Moving the lower-left corner in by (10, 20) has to shrink the rect as well as shift it. A
    // shift alone would carry the upper-right corner along, and offsetMax would no longer be zero.
    rt->SetOffsetMin({10, 20});
    EXPECT_VEC2(rt->offsetMax(), Vector2(0, 0));
    rt->SetOffsetMax({-30, -40});
    EXPECT_VEC2(rt->offsetMin(), Vector2(10, 20));
    EXPECT_VEC2(rt->offsetMax(), Vector2(-30, -40));
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    EXPECT_VEC2(Vector2(c[0]), Vector2(350, 830));   // parent's bottom-left + (10, 20)
    EXPECT_VEC2(Vector2(c[2]), Vector2(710, 1070));  // parent's top-right + (-30, -40)
}

TEST(RectLayout, AnAnchoredElementFollowsItsParentWhenTheParentResizes) {
    UiScene s;
    GameObject* parent = s.Add("Parent", 540, 960, 400, 300);
    GameObject* badge = s.world().CreateGameObject<RectTransform>("Badge", parent->transform());
    auto* rt = static_cast<RectTransform*>(badge->transform());
    rt->SetAnchorMin({1, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({1, 1});
    rt->SetSizeDelta({20, 20});
    rt->SetAnchoredPosition({-5, -5});
    // Lays the badge out against the old parent size first, so the resize below has an existing
    // placement to replace.
    s.Frame();

    static_cast<RectTransform*>(parent->transform())->SetSizeDelta({600, 500});
    s.Frame();
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // The parent stays centred at (540, 960), so its new top-right corner is half of 600 x 500
    // away, and the badge's own corner sits 5 inside it on both axes.
    EXPECT_VEC2(Vector2(c[2]), Vector2(540 + 300 - 5, 960 + 250 - 5));
    EXPECT_VEC2(rt->anchoredPosition(), Vector2(-5, -5));
}

TEST(RectLayout, MovesThroughThePlainTransformBecomeTheAnchoredPosition) {
    UiScene s;
    GameObject* go = s.Add("Flower", 100, 200, 50, 50);
    auto* rt = static_cast<RectTransform*>(go->transform());
    s.Frame();

    // Local move (a tween of the local position, a script placing the object).
    Vector3 lp = rt->localPosition();
    // Only the change of 7 matters here, since the local position is measured from the parent's
    // pivot and the anchored one from the anchor. The next check comes before any frame, so the
    // anchored view must follow at once.
    rt->SetLocalPosition(lp + Vector3(7, 0, 0));
    EXPECT_VEC2(rt->anchoredPosition(), Vector2(107, 200));
    s.Frame();
    EXPECT_VEC2(Vector2(rt->position()), Vector2(107, 200));

    // World move, as a falling flower does every frame.
    rt->SetPosition(rt->position() + Vector3(0, -30, 0));
    s.Frame();
    // The layout pass must take the world move over into the anchored position, 200 - 30 = 170,
    // instead of putting the element back where it was.
    EXPECT_VEC2(rt->anchoredPosition(), Vector2(107, 170));
    EXPECT_VEC2(Vector2(rt->position()), Vector2(107, 170));

    // Setting the anchored position afterwards wins over the last move.
    rt->SetAnchoredPosition({1, 2});
    s.Frame();
    EXPECT_VEC2(Vector2(rt->position()), Vector2(1, 2));
}

TEST(RectLayout, ReparentingWithoutKeepingWorldPlacementKeepsTheAnchoredPosition) {
    UiScene s;
    GameObject* panel = s.Add("Panel", 540, 960, 400, 300);
    GameObject* item = s.world().CreateGameObject<RectTransform>("Item");
    auto* rt = static_cast<RectTransform*>(item->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({10, 10});
    rt->SetAnchoredPosition({25, 35});
    // With false the anchored position is what stays, so the item jumps on screen to the same
    // offset from the panel's anchor.
    rt->SetParent(panel->transform(), false);
    s.Frame();
    EXPECT_VEC2(rt->anchoredPosition(), Vector2(25, 35));
    // The panel's bottom-left corner is (540 - 200, 960 - 150) = (340, 810), which is the point
    // both anchors name.
    EXPECT_VEC2(Vector2(rt->position()), Vector2(340 + 25, 810 + 35));
}

TEST(RectLayout, ScaleAndRotationOfTheTransformCarryIntoTheWorldCorners) {
    UiScene s;
    GameObject* go = s.Add("Spinner", 500, 500, 100, 40);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetLocalScale({2, 2, 1});
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // Scale works about the pivot in the middle: half extents of 50 x 20 become 100 x 40, giving
    // 500 - 100 and 500 - 40.
    EXPECT_VEC2(Vector2(c[0]), Vector2(400, 460));
    EXPECT_VEC2(Vector2(c[2]), Vector2(600, 540));

    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({0, 0, 90});
    rt->GetWorldCorners(c);
    // A quarter turn about the pivot: the bottom-left corner goes to the bottom-right.
    EXPECT_VEC2(Vector2(c[0]), Vector2(520, 450));
    // Corners keep their index when turned: the offset (50, 20) of corner 2 becomes (-20, 50), so
    // it now lies at the upper left on screen.
    EXPECT_VEC2(Vector2(c[2]), Vector2(480, 550));
}

TEST(RectLayout, FieldsWrittenDirectlyAreLaidOutByTheNextFrame) {
    // Templates write the listed fields without the setters; the layout picks them up.
    UiScene s;
    GameObject* go = s.world().CreateGameObject<RectTransform>("FromFile", s.canvas()->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Goes false if the listing hands over a Vector2 field that has no branch below and would
    // therefore stay unset.
    bool sawAll = true;
    ForEachField(*rt, [&](std::string_view name, auto& field) {
        using F = std::remove_reference_t<decltype(field)>;
        // The lambda is instantiated for each listed field's type, so the test must be made at
        // compile time: the two-number assignments need not compile for other types.
        if constexpr (std::is_same_v<F, Vector2>) {
            if (name == "anchorMin")
                field = {1, 0};
            else if (name == "anchorMax")
                field = {1, 0};
            else if (name == "pivot")
                field = {1, 0};
            else if (name == "anchoredPosition")
                field = {-10, 10};
            else if (name == "sizeDelta")
                field = {30, 30};
            else
                sawAll = false;
        }
    });
    EXPECT_TRUE(sawAll);
    // Read before any layout: computed from the fields.
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    // Anchors and pivot all sit at the bottom-right, so this corner is the pivot itself: 1080 - 10
    // and 0 + 10. That is why position() below gives the same point.
    EXPECT_VEC2(Vector2(c[3]), Vector2(1070, 10));  // bottom-right corner
    s.Frame();
    EXPECT_VEC2(Vector2(rt->position()), Vector2(1070, 10));
}

}  // namespace
}  // namespace engine::test
