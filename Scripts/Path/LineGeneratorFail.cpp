#include "Path/LineGenerator.h"

#if __has_include("ProjectBase/UI/UIManager.h") && __has_include("ProjectBase/UI/BasePanel.h")
#include "ProjectBase/UI/UIManager.h"
#include "UI/FailPanel.h"
#define TAMSINE_HAS_UI_MANAGER 1
#endif

namespace game {

void LineGenerator::ShowFailPanel() {
#ifdef TAMSINE_HAS_UI_MANAGER
    UIManager::Instance().ShowPanel<FailPanel>("FailPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
#else
    Debug::LogError("[LineGenerator] UIManager is not part of this build: FailPanel cannot be shown");
#endif
}

}  // namespace game
