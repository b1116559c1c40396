/*
 * Displays progress it is given: the opener pushes in the song name and fraction and supplies the
 * cancel callback, which may be left empty.
 */
#include "UI/LoadingPanel.h"

#include <algorithm>
#include <cmath>

#include "Engine/input/Input.h"

namespace game {

void LoadingPanel::SetSong(const std::string& name) {
    if (songText) songText->text = name;
}

void LoadingPanel::SetProgress(double fraction) {
    _progress = std::clamp(fraction, 0.0, 1.0);
    if (barFill) {
        Vector2 anchor = barFill->anchorMax();
        anchor.x = static_cast<float>(_progress);
        barFill->SetAnchorMax(anchor);
    }
    // Rounded down, so 0.999 shows 99% and 100% appears only at 1.
    if (percentText) percentText->text = std::to_string(static_cast<int>(std::floor(_progress * 100.0))) + "%";
}

void LoadingPanel::Update() {
    if (onCancel && Input::GetKeyDown("escape")) onCancel();
}

}  // namespace game
