/*
 * The setup runs in a fixed order: write the folder, boot the world on it, then register the probe
 * component so that templates naming it can be loaded. Tests then call Show, which goes through
 * the manager and returns the panel with its recorded calls, and Tap, which sends real pointer
 * input to an object. The folder is made per test and removed in the fixture's destructor.
 */
#pragma once
// A booted world over a small assets folder of its own: the game's UI root and event system
// templates, plus test panels, so the UI manager's rules can be pinned one by one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/ui/UIService.h"
#include "ProjectBase/UI/BasePanel.h"
#include "ProjectBase/UI/UIManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {

// A panel that records what reaches it.
class ProbePanel : public BasePanel {
public:
    // The same name appears as $type in the templates below and in the registration in UiFixture;
    // the three must agree.
    static constexpr std::string_view kTypeName = "ProbePanel";
    std::vector<std::string> calls;
    void ShowMe() override { calls.push_back("ShowMe"); }
    void HideMe() override { calls.push_back("HideMe"); }
    void OnBtnClick(const std::string& name) override { calls.push_back("Click:" + name); }
    // The value is part of the entry: switching Tog on is recorded as Toggle:Tog=1.
    void OnToggleValueChange(const std::string& name, bool v) override {
        calls.push_back("Toggle:" + name + (v ? "=1" : "=0"));
    }
    using BasePanel::AddUiAnimation;
    using BasePanel::GetControler;
    // The probe adds no fields of its own: cG and withoutEscBtn, set in the templates, come from
    // BasePanel, and calls stays out of the list.
    static constexpr auto Fields() { return BasePanel::Fields(); }
};

// Returns the root of a new assets folder, which the caller has to delete. The tag and the process
// id in its name keep test processes running side by side out of each other's files.
inline std::filesystem::path MakeUiAssets(const std::string& tag) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("tamsine-ui-" + tag + "-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id must go first, since copy_file throws
    // when its target exists.
    fs::remove_all(root);
    fs::create_directories(root / "Resources/UI");
    fs::path game = fs::path(TAMSINE_ASSETS_DIR) / "Resources/UI";
    fs::copy_file(game / "Canvas.template.json", root / "Resources/UI/Canvas.template.json");
    fs::copy_file(game / "EventSystem.template.json", root / "Resources/UI/EventSystem.template.json");
    // Gives the JSON of a 200 x 100 button at an anchored position, with an Image beside the
    // Button. It adds no comma, so the caller separates the siblings.
    auto button = [](const std::string& name, float x, float y, bool active = true) {
        return std::string("{\"name\": \"") + name + "\", \"active\": " + (active ? "true" : "false") +
               ", \"rectTransform\": {\"anchoredPosition\": {\"x\": " + std::to_string(x) +
               ", \"y\": " + std::to_string(y) +
               "}, \"sizeDelta\": {\"x\": 200, \"y\": 100}}, \"components\": [{\"$type\": \"Image\"}, "
               "{\"$type\": "
               "\"Button\"}]}";
    };
    // The tree covers the awkward cases for looking up controls: two buttons both named OkBtn, an
    // inactive one, and one nested inside Group, to which cG refers by name. The temporary stream
    // closes at the end of the statement, so the file is complete before anything loads it.
    std::ofstream(root / "Resources/UI/Probe.template.json")
        << "{\"rectTransform\": {}, \"components\": [{\"$type\": \"Image\"}, {\"$type\": \"ProbePanel\", "
           "\"cG\": "
           "{\"$ref\": \"Group\"}}],\n"
           " \"children\": [\n"
        << button("OkBtn", -300, 400) << ",\n"
        << button("OkBtn", 300, 400) << ",\n"
        << button("HiddenBtn", 0, 200, false) << ",\n"
        << "{\"name\": \"Group\", \"rectTransform\": {\"anchorMin\": {\"x\": 0, \"y\": 0}, \"anchorMax\": "
           "{\"x\": 1, "
           "\"y\": 1}, \"sizeDelta\": {\"x\": 0, \"y\": 0}}, \"components\": [{\"$type\": \"CanvasGroup\"}], "
           "\"children\": ["
        << button("GroupBtn", 0, -400) << "]},\n"
        << "{\"name\": \"Label\", \"rectTransform\": {}, \"components\": [{\"$type\": \"Text\", \"text\": "
           "\"hi\"}]},\n"
        << "{\"name\": \"Tog\", \"rectTransform\": {\"anchoredPosition\": {\"x\": 0, \"y\": -800}, "
           "\"sizeDelta\": "
           "{\"x\": 100, \"y\": 100}}, \"components\": [{\"$type\": \"Image\"}, {\"$type\": \"Toggle\", "
           "\"isOn\": "
           "false}]}\n"
        << "]}\n";
    // The flag keeps this panel off the escape stack; Plain below differs in leaving it out.
    std::ofstream(root / "Resources/UI/NoEsc.template.json")
        << "{\"rectTransform\": {}, \"components\": [{\"$type\": \"ProbePanel\", \"withoutEscBtn\": "
           "true}]}\n";
    std::ofstream(root / "Resources/UI/Plain.template.json")
        << "{\"rectTransform\": {}, \"components\": [{\"$type\": \"ProbePanel\"}]}\n";
    return root;
}

struct UiFixture : ::testing::Test {
    // The default argument lets the test framework build the fixture with no arguments, while a
    // derived fixture can pass its own options.
    explicit UiFixture(engine::HeadlessOptions options = {})
        : assets(MakeUiAssets(::testing::UnitTest::GetInstance()->current_test_info()->name())),
          w(engine::test::Booted{assets}, options) {
        w->Get<engine::ComponentRegistry>().Register<ProbePanel>("ProbePanel");
    }
    // This body runs before the members are destroyed, so the folder goes while the world still
    // exists.
    ~UiFixture() override { std::filesystem::remove_all(assets); }

    // Works without stepping a frame, because the panel is registered by the time ShowPanel
    // returns. Gives null if the panel could not be shown.
    ProbePanel* Show(const std::string& name, UIManager::UIM_layer layer = UIManager::UIM_layer::Mid) {
        UIManager::Instance().ShowPanel<ProbePanel>(name, layer);
        return UIManager::Instance().GetPanel<ProbePanel>(name);
    }
    // Presses and releases the pointer on the centre of `go` through the event system.
    void Tap(engine::GameObject* go) {
        w.Step();  // lay out first
        auto centre = engine::UIService::ScreenCenterOf(*go);
        // A failed assertion leaves Tap but not the calling test, which carries on without a tap.
        ASSERT_TRUE(centre.has_value());
        w.Press(*centre);
        w.Release(*centre);
        w.Step();
    }

    // Must stay declared before w: members are built in this order, and the world boots from this
    // path.
    std::filesystem::path assets;
    engine::test::TestWorld w;
};

}  // namespace game::test
