/*
 * Registers the render components in a fresh registry, makes each one by name, and compares the
 * field names its descriptors list with the names expected in scene files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/render/Camera.h"
#include "Engine/render/Register.h"
#include "Engine/render/SpriteRenderer.h"

namespace engine {
namespace {

template <class T>
std::vector<std::string> FieldNames() {
    // Keeps the descriptors' own order, and comparing vectors checks that too: a field moved,
    // renamed or added fails the test.
    std::vector<std::string> names;
    ForEachFieldDesc<T>([&](auto fd) { names.emplace_back(fd.name); });
    return names;
}

TEST(RenderRegistry, TypesAreMadeByTheirNames) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    for (const char* name : {"SpriteRenderer", "Camera"}) {
        const ComponentType* t = registry.FindByName(name);
        ASSERT_NE(t, nullptr) << name;
        auto made = t->create();
        EXPECT_STREQ(made->TypeName(), name);
    }
    // TypeName only reports a string; the cast proves that the object made really is a
    // SpriteRenderer.
    EXPECT_NE(dynamic_cast<SpriteRenderer*>(registry.FindByName("SpriteRenderer")->create().get()), nullptr);
    // The names scene files use for the editor fields.
    EXPECT_EQ(FieldNames<SpriteRenderer>(),
              (std::vector<std::string>{"material", "sortingOrder", "sprite", "color", "flipX", "flipY"}));
    EXPECT_EQ(FieldNames<Camera>(),
              (std::vector<std::string>{"orthographic", "orthographicSize", "fieldOfView", "nearClipPlane",
                                        "farClipPlane", "backgroundColor", "depth"}));
}

}  // namespace
}  // namespace engine
