/*
 * Looks up interface texts in a fixed table compiled into the program. The one-argument Tr asks
 * CurrentLanguage for the setting and passes it to the two-argument form, which scans the table.
 * Nothing is cached, so a changed language shows at the next call, while strings already returned
 * stay as they were.
 */
#include "Library/Localization.h"

#include <array>

#include "Engine/core/World.h"
#include "Library/SettingsStore.h"

namespace game {

namespace {

// The views point at string literals, which live as long as the program, so an entry owns nothing.
struct Entry {
    std::string_view key, zh, en;
};

// The array size follows from the entries, so a text is added by adding a line. Keys are compared
// exactly, case included: "Easy", "Normal" and "Hard" are spelled as the difficulty setting stores
// them. If a key appeared twice, the first entry would win.
constexpr std::array kTexts = {
    Entry{"songs", "选歌", "Songs"},
    Entry{"settings", "设置", "Settings"},
    Entry{"play", "开始", "Play"},
    Entry{"back", "返回", "Back"},
    Entry{"retry", "重试", "Retry"},
    Entry{"home", "主页", "Home"},
    Entry{"results", "成绩", "Results"},
    Entry{"builtin", "内置歌曲", "Built-in song"},
    Entry{"scanning", "正在查找歌曲…", "Looking for songs…"},
    Entry{"analysing", "正在分析", "Analysing"},
    Entry{"Easy", "简单", "Easy"},
    Entry{"Normal", "普通", "Normal"},
    Entry{"Hard", "困难", "Hard"},
    Entry{"best", "最高", "Best"},
    Entry{"newBest", "新纪录！", "New best!"},
    Entry{"score", "分数", "Score"},
    Entry{"accuracy", "准确率", "Accuracy"},
    Entry{"misses", "失误", "Misses"},
    Entry{"hits", "击中", "Hits"},
    Entry{"maxCombo", "最大连击", "Max combo"},
    Entry{"won", "胜利", "Cleared"},
    Entry{"failed", "失败", "Failed"},
    Entry{"offset", "建议偏移", "Suggested offset"},
    Entry{"noTimings", "本次未记录击打时间", "No hit timings this run"},
    Entry{"stray", "误击", "Stray"},
    Entry{"settingNow", "设置", "now"},
    Entry{"Perfect", "完美", "Perfect"},
    Entry{"Good", "不错", "Good"},
    Entry{"OK", "通过", "OK"},
    Entry{"Miss", "错过", "Miss"},
    Entry{"early", "早", "early"},
    Entry{"late", "晚", "late"},
    Entry{"musicVolume", "音乐音量", "Music volume"},
    Entry{"effectsVolume", "音效音量", "Effects volume"},
    Entry{"audioOffset", "音频偏移", "Audio offset"},
    Entry{"calibrate", "点击定偏移", "Calibrate offset"},
    Entry{"judgeMode", "判定模式", "Judgement"},
    Entry{"classic", "经典", "Classic"},
    Entry{"precise", "精确", "Precise"},
    Entry{"difficulty", "默认难度", "Default difficulty"},
    Entry{"language", "语言", "Language"},
    Entry{"reducedMotion", "减少动效", "Reduced motion"},
    Entry{"fullScreen", "全屏", "Full screen"},
    Entry{"on", "开", "On"},
    Entry{"off", "关", "Off"},
    Entry{"hitKey", "击打键", "Hit key"},
    Entry{"dashKey", "冲刺键", "Dash key"},
    Entry{"pauseKey", "暂停键", "Pause key"},
    Entry{"noSongs", "把歌曲放进歌曲文件夹", "Put songs in the songs folder"},
    // the timing feedback on the HUD and the calibration screen
    Entry{"combo", "连击", "Combo"},
    Entry{"lives", "生命", "Lives"},
    Entry{"useOffset", "使用偏移", "Use offset"},
    Entry{"nowOffset", "现为", "now"},
    Entry{"calibration", "校准", "Calibration"},
    Entry{"calibrateHint", "跟着节拍点击：点按区、空格或 J", "Tap on the click: pad, Space or J"},
    Entry{"tapWithClicks", "跟着节拍点击", "Tap with the clicks"},
    Entry{"cancel", "取消", "Cancel"},
    Entry{"accept", "确定", "Accept"},
};

}  // namespace

// Any language other than "en" gets the Chinese text. A key missing from the table comes back as
// is, so a mistyped key shows up on screen instead of an empty label.
std::string Tr(std::string_view key, std::string_view language) {
    for (const Entry& e : kTexts)
        if (e.key == key) return std::string(language == "en" ? e.en : e.zh);
    return std::string(key);
}

std::string CurrentLanguage() {
    engine::World* world = engine::World::Current();
    // Without a current world there is no settings store to ask, and "zh" matches the default in
    // GameSettings.
    return world ? world->Get<SettingsStore>().current().language : "zh";
}

std::string Tr(std::string_view key) {
    return Tr(key, CurrentLanguage());
}

}  // namespace game
