// Lookups by type answer "is a T" exactly as a dynamic_cast would, whatever was asked before:
// exact types, base classes, types with a second base, and types that are none of these, in
// every order of asking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

struct Tagged {
    virtual ~Tagged() = default;
};
struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct WithTag : Component, Tagged {};

// What each lookup finds on an object, as the names of the components' types.
template <class T>
std::string First(const GameObject* g) {
    const T* t = g->GetComponent<T>();
    if (!t) return "-";
    const auto* c = dynamic_cast<const Component*>(t);
    if (dynamic_cast<const Derived*>(c)) return "Derived";
    if (dynamic_cast<const Base*>(c)) return "Base";
    if (dynamic_cast<const Other*>(c)) return "Other";
    if (dynamic_cast<const WithTag*>(c)) return "WithTag";
    return "Transform";
}

TEST(ComponentLookup, FindsWhatADynamicCastFindsInEveryOrderOfAsking) {
    TestWorld w;
    GameObject* derivedFirst = w->CreateGameObject("DerivedFirst");
    derivedFirst->AddComponent<Derived>();
    derivedFirst->AddComponent<Base>();
    derivedFirst->AddComponent<WithTag>();
    GameObject* baseFirst = w->CreateGameObject("BaseFirst");
    baseFirst->AddComponent<Other>();
    baseFirst->AddComponent<Base>();
    baseFirst->AddComponent<Derived>();
    GameObject* bare = w->CreateGameObject("Bare");

    struct Expect {
        const GameObject* g;
        std::string base, derived, other, withTag, transform;
        size_t bases;
    };
    const std::vector<Expect> table = {
        {derivedFirst, "Derived", "Derived", "-", "WithTag", "Transform", 2},
        {baseFirst, "Base", "Derived", "Other", "-", "Transform", 2},
        {bare, "-", "-", "-", "-", "Transform", 0},
    };
    // Asked several rounds in turn, so later answers come from what earlier ones learnt.
    for (int round = 0; round < 3; ++round) {
        for (const Expect& e : table) {
            SCOPED_TRACE(e.g->name + ", round " + std::to_string(round));
            EXPECT_EQ(First<Other>(e.g), e.other);
            EXPECT_EQ(First<Base>(e.g), e.base);
            EXPECT_EQ(First<WithTag>(e.g), e.withTag);
            EXPECT_EQ(First<Derived>(e.g), e.derived);
            EXPECT_EQ(First<Transform>(e.g), e.transform);
            EXPECT_EQ(e.g->GetComponents<Base>().size(), e.bases);
            EXPECT_EQ(e.g->GetComponents<Component>().size(), e.g->components().size());
        }
    }
    EXPECT_EQ(w->FindObjectsOfType<Base>().size(), 4u);
    EXPECT_NE(dynamic_cast<Derived*>(w->FindObjectOfType<Derived>()), nullptr);
}

}  // namespace
}  // namespace engine::test
