#pragma once
// A world whose resource store reads a fresh assets folder that each test writes, with the test
// component types registered.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "Engine/assets/ResourceStore.h"
#include "Engine/core/ComponentRegistry.h"
#include "Tests/assets/TestComponents.h"
#include "Tests/testkit/TempFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() {
        store().SetRoot(_folder.path());
        RegisterTestComponents(registry());
        HookLog().clear();
    }

    // Writes a file of the assets folder ("Resources/Prefabs/Enemy.template.json").
    void Write(const std::string& relative, std::string_view text) {
        auto path = _folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void WriteTemplate(const std::string& resourcePath, std::string_view text) {
        Write("Resources/" + resourcePath + ".template.json", text);
    }
    std::string FilePath(const std::string& relative) const { return (_folder / relative).string(); }

    World& world() { return _w.world(); }
    ResourceStore& store() { return _w->Get<ResourceStore>(); }
    ComponentRegistry& registry() { return _w->Get<ComponentRegistry>(); }

    TempFolder _folder;
    TestWorld _w;
};

}  // namespace engine::test
