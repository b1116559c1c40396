// The UI keeps its laid-out tree between frames: whatever changed since, the element list it
// draws and ray-casts must be the one a walk from scratch would make, and a tree where only a
// placement moved is laid out again in place rather than walked anew.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/core/Screen.h"
#include "Engine/ui/CanvasGroup.h"
#include "Tests/ui/UiScene.h"

namespace engine::test {
namespace {

// What the UI shows and where the pointer would land: every quad's corners and colours, and the
// top-most target at points across the screen.
struct Snapshot {
    // Six floats per vertex, 24 per quad, in draw order, so a changed order shows up as well as a
    // changed place. Texture coordinates are not recorded.
    std::vector<float> quads;
    std::vector<std::string> hits;
    // Compares floats exactly: laying out in place must give the very same numbers as a full walk,
    // not merely close ones.
    bool operator==(const Snapshot&) const = default;
};

// Draws and ray-casts without running a frame, so these calls themselves have to bring the kept
// tree up to date. The grid has 27 x 48 points, 40 apart, and stays the same when a case changes
// the screen's size.
Snapshot Take(UiScene& s) {
    Snapshot out;
    DrawList list;
    s.ui().AppendTo(list);
    for (const DrawQuad& q : list.quads)
        for (const DrawVertex& v : q.v)
            out.quads.insert(out.quads.end(), {v.x, v.y, v.color.r, v.color.g, v.color.b, v.color.a});
    for (float x = 20; x < 1080; x += 40)
        for (float y = 20; y < 1920; y += 40) {
            // An empty name stands for a miss; gameObject is read only after isValid().
            const RaycastResult hit = s.ui().RaycastTop({x, y});
            out.hits.push_back(hit.isValid() ? hit.gameObject->name : "");
        }
    return out;
}

// The cast is unchecked, so the object must have been created with a RectTransform.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

// A panel with a group, two images in it, and a second canvas above with one image.
struct Tree {
    // Holds plain pointers to objects in the scene's world, so a Tree must not be used after its
    // scene. A case may destroy one of them, after which that pointer must not be followed.
    explicit Tree(UiScene& s) {
        panel = s.Add("Panel", 540, 960, 600, 800);
        group = panel->AddComponent<CanvasGroup>();
        back = s.AddImage("Back", 300, 400, 600, 800, panel, {0.2f, 0.3f, 0.4f, 1});
        label = s.AddImage("Label", 300, 600, 200, 80, panel, {1, 0, 0, 1});
        stretched = s.AddFull("Stretched", panel)->AddComponent<Image>();
        stretched->SetColor({0, 1, 0, 0.5f});
        top = s.world().CreateGameObject<RectTransform>("TopCanvas");
        topCanvas = top->AddComponent<Canvas>();
        topCanvas->sortingOrder = 5;
        top->AddComponent<CanvasScaler>();
        badge = s.world().CreateGameObject<RectTransform>("Badge", top->transform());
        RectOf(badge)->SetAnchorMin({0, 0});
        RectOf(badge)->SetAnchorMax({0, 0});
        RectOf(badge)->SetSizeDelta({120, 120});
        // The panel spans 240..840 x 560..1360, so at unit scale the badge lies over it. Overlap
        // is what lets a change of canvas order, or of the badge's raycastTarget, alter the
        // top-most hit.
        RectOf(badge)->SetAnchoredPosition({560, 980});
        badge->AddComponent<Image>()->SetColor({0, 0, 1, 1});
    }
    GameObject* panel;
    CanvasGroup* group;
    Image* back;
    Image* label;
    Image* stretched;
    GameObject* top;
    Canvas* topCanvas;
    GameObject* badge;
};

// Rebuild: walked anew; Relayout: the moved subtree laid out in place; Read: nothing to redo,
// the ray-cast reads the field itself.
enum class Path { Rebuild, Relayout, Read };

// One edit and the work it may cost. The test checks the cost through the UI's two counters, so a
// correct picture reached by the wrong path still fails.
struct Change {
    const char* what;
    std::function<void(UiScene&, Tree&)> apply;
    Path path;
};

// Some cases go through setters and others write plain fields, such as blocksRaycasts or
// sortingOrder, where no setter call can announce the change. Both sorts must be noticed by the
// next draw or ray-cast.
const Change kChanges[] = {
    {"a label moved by its anchored position",
     [](UiScene&, Tree& t) {
         RectOf(t.label->gameObject())->SetAnchoredPosition({100, 100});
     },
     Path::Relayout},
    {"a panel moved: its children follow",
     [](UiScene&, Tree& t) {
         RectOf(t.panel)->SetAnchoredPosition({400, 700});
     },
     Path::Relayout},
    {"a panel resized: its stretched child follows",
     [](UiScene&, Tree& t) {
         RectOf(t.panel)->SetSizeDelta({300, 300});
     },
     Path::Relayout},
    {"a pivot moved",
     [](UiScene&, Tree& t) {
         RectOf(t.label->gameObject())->SetPivot({0, 0});
     },
     Path::Relayout},
    {"an anchor moved",
     [](UiScene&, Tree& t) {
         RectOf(t.label->gameObject())->SetAnchorMax({1, 0});
     },
     Path::Relayout},
    {"a move through the plain transform",
     [](UiScene&, Tree& t) {
         t.panel->transform()->SetLocalPosition({-100, 200, 0});
     },
     Path::Relayout},
    {"a scale and a turn",
     [](UiScene&, Tree& t) {
         // Two edits on different levels: the label turns inside a panel that is itself scaled, so
         // its corners depend on both.
         t.panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
         t.label->transform()->SetLocalEulerAngles({0, 0, 30});
     },
     Path::Relayout},
    {"an object deactivated", [](UiScene&, Tree& t) { t.back->gameObject()->SetActive(false); },
     Path::Rebuild},
    {"a graphic disabled", [](UiScene&, Tree& t) { t.label->SetEnabled(false); }, Path::Rebuild},
    {"an image added", [](UiScene& s, Tree& t) { s.AddImage("New", 100, 100, 90, 90, t.panel); },
     Path::Rebuild},
    {"an image destroyed", [](UiScene& s, Tree& t) { s.world().DestroyImmediate(t.back->gameObject()); },
     Path::Rebuild},
    {"sibling order changed", [](UiScene&, Tree& t) { t.back->transform()->SetAsLastSibling(); },
     Path::Rebuild},
    {"a child moved to another parent",
     [](UiScene&, Tree& t) { t.label->transform()->SetParent(t.badge->transform(), false); }, Path::Rebuild},
    {"a group's alpha", [](UiScene&, Tree& t) { t.group->SetAlpha(0.25f); }, Path::Rebuild},
    {"a group stops blocking raycasts", [](UiScene&, Tree& t) { t.group->blocksRaycasts = false; },
     Path::Rebuild},
    {"a graphic stops being a raycast target",
     [](UiScene&, Tree& t) { t.badge->GetComponent<Image>()->raycastTarget = false; }, Path::Read},
    {"a canvas's sorting order", [](UiScene&, Tree& t) { t.topCanvas->sortingOrder = -5; }, Path::Rebuild},
    {"a canvas scaler's setting",
     [](UiScene&, Tree& t) {
         auto* scaler = t.top->GetComponent<CanvasScaler>();
         scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
         scaler->scaleFactor = 2;
     },
     Path::Rebuild},
    {"the screen's size",
     [](UiScene& s, Tree&) {
         // Written straight into the shared ScreenInfo, with no call to the UI about it.
         s.world().Get<ScreenInfo>().width = 720;
         s.world().Get<ScreenInfo>().height = 1280;
     },
     Path::Rebuild},
};

// Compares three snapshots: before the change, after it with the kept tree, and after a forced
// walk. Each case gets its own scene, so no edit leaks into the next.
TEST(UiRefresh, WhateverChangedTheKeptTreeMatchesAFreshWalk) {
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        UiScene s;
        Tree t(s);
        s.Frame(2);
        const Snapshot before = Take(s);
        // Read after the first snapshot, since taking one can itself refresh the tree and move the
        // counters.
        const uint64_t rebuilds = s.ui().rebuildCount(), relayouts = s.ui().relayoutCount();

        c.apply(s, t);
        // No frame runs between the change and this snapshot.
        const Snapshot kept = Take(s);
        if (c.path == Path::Relayout) {
            EXPECT_EQ(s.ui().rebuildCount(), rebuilds) << "walked anew for a move";
            EXPECT_GT(s.ui().relayoutCount(), relayouts);
        } else if (c.path == Path::Rebuild) {
            EXPECT_GT(s.ui().rebuildCount(), rebuilds);
        } else {
            EXPECT_EQ(s.ui().rebuildCount(), rebuilds);
            EXPECT_EQ(s.ui().relayoutCount(), relayouts);
        }
        // The counters have been compared by now, so this forced walk cannot disturb those checks.
        s.ui().Rebuild();
        const Snapshot fresh = Take(s);
        // Without this, an edit with no visible effect would pass even if the kept tree had missed
        // it.
        EXPECT_NE(kept, before) << "the change shows nothing: the case tests nothing";
        EXPECT_EQ(kept, fresh);
    }
}

TEST(UiRefresh, AStillTreeIsNeitherWalkedNorLaidOutAgain) {
    UiScene s;
    Tree t(s);
    s.Frame(2);
    // Counted after two frames, once the first walk and layout are done.
    const uint64_t rebuilds = s.ui().rebuildCount(), relayouts = s.ui().relayoutCount();
    // Writing the values an element already has changes nothing either.
    for (int i = 0; i < 5; ++i) {
        // Setters must compare with the current value: marking the tree as changed on every call
        // would raise a counter here.
        RectOf(t.label->gameObject())->SetAnchoredPosition(RectOf(t.label->gameObject())->anchoredPosition());
        t.group->SetAlpha(t.group->alpha());
        s.Frame();
    }
    EXPECT_EQ(s.ui().rebuildCount(), rebuilds);
    EXPECT_EQ(s.ui().relayoutCount(), relayouts);
}

// Covers the pointer's side of the refresh: a move forces a new walk, and taps are tested against
// the current placement.
TEST(UiRefresh, APointerMoveWalksTheTreeAndClicksLandOnWhatMoved) {
    UiScene s;
    int clicks = 0;
    Button* b = s.AddButton("Btn", 200, 200, 100, 100);
    b->onClick.AddListener([&] { ++clicks; });
    s.Frame(2);
    const uint64_t rebuilds = s.ui().rebuildCount();
    s.MoveTo({900, 900});
    EXPECT_GT(s.ui().rebuildCount(), rebuilds);

    // Moved between frames: the tap at the new place is a click, one at the old place is not.
    RectOf(b->gameObject())->SetAnchoredPosition({800, 1500});
    // The button now covers the area around (800, 1500), so a tap at its old centre must not reach
    // it, even though the test ran no frame after the move.
    s.Tap({200, 200});
    EXPECT_EQ(clicks, 0);
    s.Tap({800, 1500});
    // Exactly one: press and release at the new place together make a single click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::test
