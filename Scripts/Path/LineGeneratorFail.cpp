/*
 * Raises the fail panel once counted misses reach the limit, from either counting path.
 */
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/FailPanel.h"

namespace game {

void LineGenerator::ShowFailPanel() {
    UIManager::Instance().ShowPanel<FailPanel>("FailPanel", UIManager::UIM_layer::Mid, nullptr, "UI/");
}

}  // namespace game
