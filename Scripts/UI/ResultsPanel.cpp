/*
 * Fills the named texts once, in Start, from the last run kept in PlaySession, then draws its
 * timing errors as bars. Without a last run only the button labels and the heading are set.
 * DrawHistogram reads the same run again and either writes a notice and hides the histogram or
 * makes one bar per bin inside it.
 */
#include "UI/ResultsPanel.h"

#include <algorithm>

#include "Engine/core/Format.h"
#include "Engine/ui/Image.h"
#include "Library/BestScores.h"
#include "Library/Localization.h"
#include "Library/PlaySession.h"
#include "ProjectBase/UI/UIManager.h"

namespace game {

// A name with no text on the panel is skipped, so a layout may leave texts out.
void ResultsPanel::SetText(const std::string& name, const std::string& text) {
    if (Text* t = GetControler<Text>(name)) t->text = text;
}

void ResultsPanel::Start() {
    auto& session = World::Current()->Get<PlaySession>();
    for (const char* label : {"retry", "songs", "home"})
        SetText(std::string(label) + "Label", Tr(label));
    const auto& run = session.lastRun();
    if (!run) {
        SetText("HeadingText", Tr("results"));
        return;
    }
    SetText("HeadingText", Tr(run->won ? "won" : "failed") + "  " + run->rank());
    SetText("SongText", run->songTitle + " · " + Tr(run->difficulty) + " · " + Tr(run->mode));
    SetText("ScoreValue", Tr("score") + "  " + std::to_string(run->score));
    std::string figures = Tr("accuracy") + "  " + FormatFixed(run->accuracy() * 100, 1) + "%\n" + Tr("hits") +
                          "  " + std::to_string(run->hits) + "     " + Tr("misses") + "  " +
                          std::to_string(run->misses);
    if (run->judgeAccuracy) figures += "     " + Tr("stray") + "  " + std::to_string(run->stray);
    figures += "\n" + Tr("maxCombo") + "  " + std::to_string(run->maxCombo);
    // Stops at the shorter of the two lists, so a name without a count is left out; the first
    // grade opens a new line.
    for (size_t i = 0; i < run->gradeNames.size() && i < run->gradeCounts.size(); ++i)
        figures +=
            (i == 0 ? "\n" : "   ") + Tr(run->gradeNames[i]) + " " + std::to_string(run->gradeCounts[i]);
    SetText("FiguresText", figures);
    std::string best;
    if (session.lastRunWasNewBest()) best = Tr("newBest");
    if (session.previousBest())
        best += (best.empty() ? "" : "  ") + Tr("best") + " " + std::to_string(*session.previousBest());
    SetText("BestText", best);
    DrawHistogram();
}

void ResultsPanel::DrawHistogram() {
    const auto& run = World::Current()->Get<PlaySession>().lastRun();
    if (!run || run->hitErrorsMs.empty()) {
        SetText("TimingText", Tr("noTimings"));
        if (histogram) histogram->gameObject()->SetActive(false);
        return;
    }
    const HitErrorSummary s = SummariseHitErrors(run->hitErrorsMs);
    // Only a value above zero gets a plus: 5 gives "+5 ms", -5 gives "-5 ms" and 0 gives "0 ms".
    auto signedMs = [](int32_t ms) { return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms"; };
    // The mean is signed (early below zero), the spread is its standard deviation.
    std::string timing = Tr("early") + " ←  " + (s.meanMs > 0 ? "+" : "") + FormatFixed(s.meanMs, 1) + " ± " +
                         FormatFixed(s.spreadMs, 1) + " ms  → " + Tr("late");
    if (run->suggestedOffsetMs)
        timing += "\n" + Tr("offset") + " " + signedMs(*run->suggestedOffsetMs) + "  (" + Tr("settingNow") +
                  " " + signedMs(run->offsetMs) + ")";
    SetText("TimingText", timing);
    if (!histogram) return;
    // At least 1, since every bar height is divided by it.
    const int most = std::max(1, *std::max_element(s.bins.begin(), s.bins.end()));
    const float width = histogram->rect().width / static_cast<float>(s.bins.size());
    const float height = histogram->rect().height;
    for (size_t i = 0; i < s.bins.size(); ++i) {
        GameObject* bar =
            World::Current()->CreateGameObject<RectTransform>("Bar" + std::to_string(i), histogram.Get());
        auto* rt = static_cast<RectTransform*>(bar->transform());
        // Anchors and pivot at the lower left corner make the position and size below count from
        // there.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        // Heights are relative to the fullest bin: 5 hits against a fullest of 20 take a quarter
        // of the height. The floor of 4 keeps an empty bin visible.
        rt->SetSizeDelta({width * 0.8f,
                          std::max(4.0f, height * static_cast<float>(s.bins[i]) / static_cast<float>(most))});
        // A tenth of the slot stays free on each side of the bar: with slots 50 wide, bar 2 starts
        // at 105 and is 40 wide.
        rt->SetAnchoredPosition({width * (static_cast<float>(i) + 0.1f), 0});
        auto* img = bar->AddComponent<Image>();
        // Early bars on the left in blue, late ones on the right in orange, on time in green.
        const size_t centre = s.bins.size() / 2;
        img->SetColor(i == centre  ? Color{0.235f, 0.792f, 0.647f, 1}
                      : i < centre ? Color{0.420f, 0.600f, 1.000f, 1}
                                   : Color{1.000f, 0.620f, 0.420f, 1});
        img->raycastTarget = false;
    }
}

void ResultsPanel::OnBtnClick(const std::string& btnName) {
    if (btnName == "CloseBtn") UIManager::Instance().HidePanel("ResultsPanel");
}

}  // namespace game
