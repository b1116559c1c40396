#include "UI/ResultsPanel.h"

#include <algorithm>

#include "Engine/core/Format.h"
#include "Engine/ui/Image.h"
#include "Library/BestScores.h"
#include "Library/Localization.h"
#include "Library/PlaySession.h"
#include "ProjectBase/UI/UIManager.h"

namespace game {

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
    SetText("HeadingText", Tr(run->won ? "won" : "failed") + "  " + RankFor(run->accuracy(), run->won));
    SetText("SongText", run->songTitle + " · " + Tr(run->difficulty) + " · " + Tr(run->mode));
    SetText("ScoreValue", Tr("score") + "  " + std::to_string(run->score));
    std::string figures = Tr("accuracy") + "  " + FormatFixed(run->accuracy() * 100, 1) + "%\n" + Tr("hits") +
                          "  " + std::to_string(run->hits) + "     " + Tr("misses") + "  " +
                          std::to_string(run->misses);
    if (run->maxCombo > 0) figures += "\n" + Tr("maxCombo") + "  " + std::to_string(run->maxCombo);
    for (size_t i = 0; i < run->gradeNames.size() && i < run->gradeCounts.size(); ++i)
        figures += (i == 0 ? "\n" : "   ") + run->gradeNames[i] + " " + std::to_string(run->gradeCounts[i]);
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
    SetText("TimingText", Tr("early") + " ←  " + FormatFixed(s.meanMs, 1) + " ± " +
                              FormatFixed(s.spreadMs, 1) + " ms  → " + Tr("late") + "\n" + Tr("offset") +
                              " " + (s.suggestedOffsetChangeMs >= 0 ? "+" : "") +
                              std::to_string(s.suggestedOffsetChangeMs) + " ms");
    if (!histogram) return;
    const int most = std::max(1, *std::max_element(s.bins.begin(), s.bins.end()));
    const float width = histogram->rect().width / static_cast<float>(s.bins.size());
    const float height = histogram->rect().height;
    for (size_t i = 0; i < s.bins.size(); ++i) {
        GameObject* bar =
            World::Current()->CreateGameObject<RectTransform>("Bar" + std::to_string(i), histogram.Get());
        auto* rt = static_cast<RectTransform*>(bar->transform());
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({width * 0.8f,
                          std::max(4.0f, height * static_cast<float>(s.bins[i]) / static_cast<float>(most))});
        rt->SetAnchoredPosition({width * (static_cast<float>(i) + 0.1f), 0});
        auto* img = bar->AddComponent<Image>();
        const bool centre = i == s.bins.size() / 2;
        img->SetColor(centre ? Color{0.235f, 0.792f, 0.647f, 1} : Color{0.694f, 0.549f, 1, 1});
        img->raycastTarget = false;
    }
}

void ResultsPanel::OnBtnClick(const std::string& btnName) {
    if (btnName == "CloseBtn") UIManager::Instance().HidePanel("ResultsPanel");
}

}  // namespace game
