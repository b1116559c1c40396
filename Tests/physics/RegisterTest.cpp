/*
 * Registers the physics components in an empty registry, creates each one by name, and compares
 * the fields each type describes with a fixed list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/physics/BoxCollider2D.h"
#include "Engine/physics/CircleCollider2D.h"
#include "Engine/physics/Register.h"
#include "Engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Collects names in the order the descriptors are visited; the generic lambda accepts a descriptor
// of whatever type a field has.
template <class T>
std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    ForEachFieldDesc<T>([&](auto fd) { names.emplace_back(fd.name); });
    return names;
}

TEST(PhysicsRegistry, TypesAreMadeByTheirNames) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D"}) {
        const ComponentType* t = registry.FindByName(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_STREQ(t->create()->TypeName(), name);
    }
    // Whole lists are compared, so a field added, dropped or reordered fails here. Both colliders
    // list offset and isTrigger before their own field.
    EXPECT_EQ(FieldNames<Rigidbody2D>(), (std::vector<std::string>{"bodyType", "mass", "gravityScale"}));
    EXPECT_EQ(FieldNames<BoxCollider2D>(), (std::vector<std::string>{"offset", "isTrigger", "size"}));
    EXPECT_EQ(FieldNames<CircleCollider2D>(), (std::vector<std::string>{"offset", "isTrigger", "radius"}));
}

}  // namespace
}  // namespace engine
