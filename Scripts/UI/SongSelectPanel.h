#pragma once
// The song list: the built-in song and the player's files, chosen with the arrow keys, a tap, a
// drag to scroll, or the d-pad; left and right switch the difficulty; "PlayBtn" (Enter) plays
// the chosen song, analysing it first when it is new. Only the rows in view exist: a fixed set
// of row objects is filled with whichever entries the scroll position shows, so a list of
// thousands costs what a list of ten does.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/ui/Image.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Text.h"
#include "ProjectBase/UI/BasePanel.h"

namespace game {

class SongSelectPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "SongSelectPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<RectTransform> list;  // the viewport the rows stand in
    float rowHeight = 150;       // canvas units

    void Start() override;
    void Update() override;

    // Moves the choice by `delta` entries (clamped) and scrolls it into view.
    void MoveSelection(int delta);
    // Positions count in the order shown: the built-in song first, then by title.
    void Select(int position);
    int selected() const { return _selected; }
    // The library entry at the chosen position.
    int selectedEntry() const { return EntryAt(_selected); }
    // The first entry in view (fractional while dragging).
    float scroll() const { return _scroll; }
    int visibleRows() const { return static_cast<int>(_rows.size()); }
    // Plays the chosen entry (after its analysis, when it needs one).
    void Play();
    void CycleDifficulty(int step);

    static constexpr auto Fields() {
        return std::tuple_cat(BasePanel::Fields(),
                              std::tuple{Field("list", &SongSelectPanel::list),
                                         Field("rowHeight", &SongSelectPanel::rowHeight)});
    }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    struct Row {
        Handle<GameObject> object;
        Handle<Image> background;
        Handle<Text> title, detail;
        int shows = -2;  // the entry it shows; -2 until first filled
        bool wasSelected = false;
    };
    void MakeRows();
    void Refresh(bool force);
    void FillRow(Row& row, int entry, bool force);
    void HandleKeys();
    void HandleDrag();
    void ClampScroll();
    void RebuildOrder();
    // The library entry shown at a list position, and back.
    int EntryAt(int position) const;
    int PositionOf(int entry) const;
    void TapRow(int slot);
    // The chart's loading panel over the list while the chosen song is analysed.
    void ShowAnalysis(class PlaySession& session);

    std::vector<Row> _rows;
    std::vector<int> _order;  // library entries in the order shown
    int _selected = 0;
    float _scroll = 0;
    size_t _shownCount = 0;
    std::string _shownLanguage;
    bool _dragging = false;
    float _dragStartY = 0, _dragStartScroll = 0, _dragMoved = 0;
    float _repeatAt = 0;  // when a held arrow key moves again
    bool _playWhenReady = false;
    Handle<Text> _status, _difficulty, _heading;
};

}  // namespace game
