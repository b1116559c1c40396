#pragma once
// The panel shown while a song is analysed: the song's name, a bar that fills with the work done
// and its percent. Escape asks whoever opened it to cancel.
#include <functional>
#include <string>
#include <string_view>

#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Text.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class LoadingPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "LoadingPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<RectTransform> barFill;  // its right anchor follows the progress
    Handle<Text> percentText;
    Handle<Text> songText;
    std::function<void()> onCancel;

    void SetSong(const std::string& name);
    // fraction 0..1; the bar and the percent text follow it.
    void SetProgress(double fraction);
    double progress() const { return _progress; }

    void Update() override;

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(),
                              std::tuple{Field("barFill", &LoadingPanel::barFill),
                                         Field("percentText", &LoadingPanel::percentText),
                                         Field("songText", &LoadingPanel::songText)});
    }

private:
    double _progress = 0.0;
};

}  // namespace game
