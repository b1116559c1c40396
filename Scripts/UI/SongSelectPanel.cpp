/*
 * Shows the song library through a small set of row objects that are refilled as the list scrolls.
 * _selected, the rows' shows and the scroll count positions in the sorted _order; EntryAt and
 * PositionOf translate to and from library indices. Each Update takes input unless a song is being
 * prepared, then shows or hides the loading panel, starts the game once a chosen song is ready,
 * and otherwise ends in Refresh. Selecting only changes _selected and _scroll, and Refresh paints
 * the result.
 */
#include "UI/SongSelectPanel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/core/Format.h"
#include "Engine/input/Input.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/UIService.h"
#include "Library/BestScores.h"
#include "Library/Localization.h"
#include "Library/PlaySession.h"
#include "Library/SettingsStore.h"
#include "Library/SongLibrary.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/LoadingPanel.h"

namespace game {

namespace {

constexpr const char* kDifficulties[] = {"Easy", "Normal", "Hard"};
constexpr float kFirstRepeat = 0.35f, kRepeat = 0.06f;  // seconds, for held arrow keys
constexpr float kDragThreshold = 12;                    // canvas units before a press is a drag

// Rounds before splitting, so 59.6 gives 1:00 and not 0:60; 225.6 gives 226 seconds, or 3:46.
std::string Length(double seconds) {
    const int s = static_cast<int>(std::lround(seconds));
    const int rest = s % 60;
    return std::to_string(s / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Canvas units per screen pixel under the 1080 × 1920 scaler that matches width and height
// half and half.
float UnitsPerPixel() {
    const float w = static_cast<float>(std::max(Screen::width(), 1));
    const float h = static_cast<float>(std::max(Screen::height(), 1));
    // The canvas scale is the geometric mean of the two ratios: a 540 × 960 screen gives 0.5, so
    // one pixel is 2 units. The floor of 1 above keeps a zero size from being divided by.
    return 1.0f / std::sqrt((w / 1080.0f) * (h / 1920.0f));
}

}  // namespace

void SongSelectPanel::Start() {
    World* world = World::Current();
    auto& library = world->Get<SongLibrary>();
    library.ScanOnce();
    auto& session = world->Get<PlaySession>();
    session.SetDifficulty(world->Get<SettingsStore>().current().defaultDifficulty);
    _status = Handle<Text>(GetControler<Text>("StatusText"));
    _difficulty = Handle<Text>(GetControler<Text>("DifficultyText"));
    _heading = Handle<Text>(GetControler<Text>("HeadingText"));
    // Must come before PositionOf, which searches _order.
    RebuildOrder();
    const int chosen = session.song().builtIn ? 0 : library.IndexOf(session.song().path);
    // A negative index falls back to entry 0, the one used for the built-in song.
    _selected = PositionOf(std::max(chosen, 0));
    MakeRows();
    Refresh(true);
}

void SongSelectPanel::MakeRows() {
    if (!list) return;
    const float height = list->rect().height;
    // One row more than fits, as a scrolled list cuts across rows at both ends: a height of 1000
    // with rows of 150 gives 7 + 1 = 8.
    const int count = std::max(1, static_cast<int>(std::ceil(height / rowHeight)) + 1);
    for (int i = 0; i < count; ++i) {
        GameObject* obj = ResManager::Instance().Load<GameObject>("UI/SongRow");
        if (!obj) return;
        obj->transform()->SetParent(list.Get(), false);
        Row row;
        row.object = Handle<GameObject>(obj);
        row.background = Handle<Image>(obj->GetComponent<Image>());
        if (Transform* t = obj->transform()->Find("Title"))
            row.title = Handle<Text>(t->gameObject()->GetComponent<Text>());
        if (Transform* t = obj->transform()->Find("Detail"))
            row.detail = Handle<Text>(t->gameObject()->GetComponent<Text>());
        // The listener keeps the slot, not a song, since a slot shows other songs after scrolling;
        // TapRow looks up what it shows at that moment.
        if (auto* button = obj->GetComponent<Button>())
            button->onClick.AddListener([self = Handle<SongSelectPanel>(this), i] {
                if (self) self->TapRow(i);
            });
        _rows.push_back(row);
    }
}

void SongSelectPanel::RebuildOrder() {
    const auto& entries = World::Current()->Get<SongLibrary>().entries();
    _order.resize(entries.size());
    for (size_t i = 0; i < _order.size(); ++i)
        _order[i] = static_cast<int>(i);
    // The built-in song first, then by title and path; the sort is stable for equal titles.
    std::stable_sort(_order.begin(), _order.end(), [&](int a, int b) {
        const SongEntry& x = entries[static_cast<size_t>(a)];
        const SongEntry& y = entries[static_cast<size_t>(b)];
        if (x.builtIn != y.builtIn) return x.builtIn;
        if (x.title != y.title) return x.title < y.title;
        return x.path < y.path;
    });
}

// A position outside _order comes back unchanged. Select clamps to the library's count, which can
// be ahead of _order until Refresh rebuilds it.
int SongSelectPanel::EntryAt(int position) const {
    if (position < 0 || position >= static_cast<int>(_order.size())) return position;
    return _order[static_cast<size_t>(position)];
}

// An entry not in _order gives position 0.
int SongSelectPanel::PositionOf(int entry) const {
    for (size_t i = 0; i < _order.size(); ++i)
        if (_order[i] == entry) return static_cast<int>(i);
    return 0;
}

void SongSelectPanel::ClampScroll() {
    World* world = World::Current();
    const auto count = static_cast<float>(world->Get<SongLibrary>().entries().size());
    const float inView = list ? list->rect().height / rowHeight : 1;
    // The scroll is counted in rows, not units. When all songs fit with room to spare, count -
    // inView is below zero and the scroll is held at 0.
    _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, count - inView));
}

void SongSelectPanel::Select(int index) {
    const auto count = static_cast<int>(World::Current()->Get<SongLibrary>().entries().size());
    _selected = std::clamp(index, 0, std::max(count - 1, 0));
    const float inView = list ? list->rect().height / rowHeight : 1;
    // Scrolls no further than needed to bring the row fully into view: with 5 rows in view and
    // scroll 0, position 7 gives 8 - 5 = 3.
    if (_selected < _scroll) _scroll = static_cast<float>(_selected);
    if (_selected + 1 > _scroll + inView) _scroll = static_cast<float>(_selected + 1) - inView;
    ClampScroll();
}

void SongSelectPanel::MoveSelection(int delta) {
    Select(_selected + delta);
}

void SongSelectPanel::CycleDifficulty(int step) {
    auto& session = World::Current()->Get<PlaySession>();
    // An unknown difficulty counts as Normal.
    int at = 1;
    for (int i = 0; i < 3; ++i)
        if (session.difficulty() == kDifficulties[i]) at = i;
    // The added 3 keeps a step back from going negative: from Easy, (0 - 1 + 3) % 3 = 2, Hard.
    session.SetDifficulty(kDifficulties[(at + step + 3) % 3]);
    // Forced, because the best scores in the rows depend on the difficulty.
    Refresh(true);
}

void SongSelectPanel::TapRow(int slot) {
    if (_dragMoved > kDragThreshold) return;  // the end of a drag is not a tap
    const Row& row = _rows[static_cast<size_t>(slot)];
    if (row.shows < 0) return;
    // A second tap on the chosen song plays it.
    if (row.shows == _selected) {
        Play();
        return;
    }
    Select(row.shows);
}

void SongSelectPanel::Play() {
    World* world = World::Current();
    auto& session = world->Get<PlaySession>();
    if (!session.Choose(static_cast<size_t>(EntryAt(_selected)))) {
        Refresh(true);
        return;
    }
    // Only asks for the start: Update loads the game once the preparation has ended.
    _playWhenReady = true;
}

void SongSelectPanel::OnBtnClick(const std::string& btnName) {
    if (btnName == "PlayBtn") {
        Play();
    } else if (btnName == "DifficultyBtn") {
        CycleDifficulty(1);
    } else if (btnName == "BackBtn") {
        UIManager::Instance().HidePanel("SongSelectPanel");
    }
}

void SongSelectPanel::HandleKeys() {
    // Unscaled time lets held keys repeat even when the game clock is stopped.
    const float now = Time::unscaledTime();
    int dir = 0;
    if (Input::GetKeyDown("down")) dir = 1;
    if (Input::GetKeyDown("up")) dir = -1;
    if (dir != 0) {
        // Held keys repeat late at first, then fast: a key pressed at 10.00 moves at once, again
        // from 10.35 on, then about every 0.06 seconds.
        _repeatAt = now + kFirstRepeat;
    } else if ((Input::GetKey("down") || Input::GetKey("up")) && now >= _repeatAt) {
        dir = Input::GetKey("down") ? 1 : -1;
        _repeatAt = now + kRepeat;
    }
    // A page keeps two rows of overlap: 8 visible rows move by 6. In a very small list it still
    // moves by one.
    if (Input::GetKeyDown("pagedown")) MoveSelection(std::max(1, visibleRows() - 2));
    if (Input::GetKeyDown("pageup")) MoveSelection(-std::max(1, visibleRows() - 2));
    // Either end of a long list at once.
    if (Input::GetKeyDown("home")) Select(0);
    // Goes straight to Select, which clamps it; adding it to _selected in MoveSelection could
    // overflow.
    if (Input::GetKeyDown("end")) Select(std::numeric_limits<int>::max());
    if (dir != 0) MoveSelection(dir);
    if (Input::GetKeyDown("left")) CycleDifficulty(-1);
    if (Input::GetKeyDown("right")) CycleDifficulty(1);
}

void SongSelectPanel::HandleDrag() {
    const Vector3 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        _dragMoved = 0;
        _dragging = false;
        World* world = World::Current();
        UIService* ui = world->Find<UIService>();
        if (ui && list) {
            const RaycastResult top = ui->RaycastTop({p.x, p.y});
            // Walks up from the topmost object under the pointer, so a press on a row counts as
            // the list and one on something covering it does not.
            for (Transform* t = top.isValid() ? top.gameObject->transform() : nullptr; t; t = t->parent())
                if (t == list.Get()) _dragging = true;
        }
        _dragStartY = p.y;
        _dragStartScroll = _scroll;
    }
    if (_dragging && Input::GetMouseButton(0)) {
        // Screen y grows upwards; pulling the list up shows later entries.
        const float moved = (p.y - _dragStartY) * UnitsPerPixel();
        // The furthest distance counts, so a drag that returns to its start is still no tap.
        _dragMoved = std::max(_dragMoved, std::fabs(moved));
        if (_dragMoved > kDragThreshold) {
            // Measured from the press, not added frame by frame: with rows of 100 units, 150 units
            // up gives 1.5 rows more.
            _scroll = _dragStartScroll + moved / rowHeight;
            ClampScroll();
        }
    }
    // _dragMoved is kept until the next press, because TapRow reads it when the click arrives.
    if (Input::GetMouseButtonUp(0)) _dragging = false;
}

void SongSelectPanel::Update() {
    World* world = World::Current();
    auto& session = world->Get<PlaySession>();
    if (!session.preparing()) {
        HandleKeys();
        HandleDrag();
    }
    ShowAnalysis(session);
    if (_playWhenReady && !session.preparing()) {
        // Cleared whether or not the song came out ready, so a failed or cancelled preparation
        // leaves the player in the list.
        _playWhenReady = false;
        if (session.ready()) {
            session.LeaveRun();
            SceneManager::LoadScene("Game");
            return;
        }
    }
    Refresh(false);
}

void SongSelectPanel::ShowAnalysis(PlaySession& session) {
    auto& ui = UIManager::Instance();
    LoadingPanel* loading = ui.GetPanel<LoadingPanel>("LoadingPanel");
    if (!session.preparing()) {
        if (loading) ui.HidePanel("LoadingPanel");
        return;
    }
    if (!loading) {
        ui.ShowPanel<LoadingPanel>("LoadingPanel", UIManager::UIM_layer::System, nullptr, "UI/");
        loading = ui.GetPanel<LoadingPanel>("LoadingPanel");
        if (!loading) return;
        // Drawn over this list, which may be a canvas above the scene's own.
        loading->transform()->SetParent(transform(), false);
        loading->SetSong(session.song().title);
        // Looks the session up when called and captures nothing, so no reference can go stale.
        loading->onCancel = [] {
            if (World* w = World::Current()) w->Get<PlaySession>().CancelPreparing();
        };
    }
    loading->SetProgress(session.progress());
}

void SongSelectPanel::FillRow(Row& row, int entry, bool force) {
    const bool isSelected = entry == _selected;
    // An unchanged row is left as it is. Changes of language or difficulty do not show in this
    // test and need force.
    if (!force && row.shows == entry && row.wasSelected == isSelected) return;
    row.shows = entry;
    row.wasSelected = isSelected;
    World* world = World::Current();
    // A null entry, from -1 or an index the library lacks, hides the row.
    const SongEntry* e =
        entry >= 0 ? world->Get<SongLibrary>().At(static_cast<size_t>(EntryAt(entry))) : nullptr;
    if (!row.object) return;
    row.object->SetActive(e != nullptr);
    if (!e) return;
    const bool grey = e->state == SongState::Unplayable;
    if (row.background)
        row.background->SetColor(isSelected ? Color{1.0f, 0.82f, 0.4f, 1}
                                            : Color{1, 1, 1, grey ? 0.35f : 0.85f});
    const Color ink = grey ? Color{0.45f, 0.42f, 0.5f, 1} : Color{0.231f, 0.165f, 0.302f, 1};
    if (row.title) {
        row.title->text = e->builtIn ? e->title + " · " + Tr("builtin") : e->title;
        row.title->SetColor(ink);
    }
    if (row.detail) {
        std::string d;
        if (grey) {
            d = e->reason;
        } else {
            if (!e->artist.empty()) d = e->artist + "   ";
            if (e->lengthSeconds > 0) d += Length(e->lengthSeconds) + "   ";
            if (e->tempo) d += FormatFixed(*e->tempo, 0) + " BPM   ";
            auto& session = world->Get<PlaySession>();
            if (!e->key.empty())
                if (const ScoreRecord* best =
                        world->Get<BestScores>().Best(e->key, session.difficulty(), PlaySession::Mode()))
                    d += Tr("best") + " " + std::to_string(best->score) + " " + best->rank + " " +
                         FormatFixed(best->accuracy * 100, 1) + "%";
        }
        row.detail->text = d;
        row.detail->SetColor(ink);
    }
}

void SongSelectPanel::Refresh(bool force) {
    World* world = World::Current();
    auto& library = world->Get<SongLibrary>();
    auto& session = world->Get<PlaySession>();
    const std::string language = CurrentLanguage();
    if (language != _shownLanguage) force = true;
    _shownLanguage = language;
    // Entries found since the last frame change nothing in view unless they land there.
    const size_t count = library.entries().size();
    if (count != _shownCount) {
        // The list is shown by title; the chosen song stays chosen as others arrive.
        const int chosenEntry = EntryAt(_selected);
        _shownCount = count;
        // The chosen position became an entry index above, under the old order; after the rebuild
        // it could mean another song.
        RebuildOrder();
        _selected = PositionOf(chosenEntry);
        force = true;
    }
    const float listHeight = list ? list->rect().height : 0;
    const int first = static_cast<int>(std::floor(_scroll));
    // At scroll 2.5 with rows of 100, first is 2 and offset 50: slot 0 sits at 50, above the top
    // edge, and is hidden; slot 1 sits at -50.
    const float offset = (_scroll - static_cast<float>(first)) * rowHeight;
    for (size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        const int entry = first + static_cast<int>(i);
        // Rows that would stick out of the list while it scrolls are not shown.
        const float top = -static_cast<float>(i) * rowHeight + offset;
        const bool inside = top <= 1 && -top + rowHeight <= listHeight + 1;
        FillRow(row, entry < static_cast<int>(count) && inside ? entry : -1, force);
        if (auto* rt = row.object ? dynamic_cast<RectTransform*>(row.object->transform()) : nullptr)
            rt->SetAnchoredPosition({0, top});
    }
    // With a status text the rest runs on every call, so progress and scanning counts stay current
    // without force.
    if (!force && !session.preparing() && !_status) return;
    if (_heading) _heading->text = Tr("songs");
    if (Text* t = GetControler<Text>("PlayLabel")) t->text = Tr("play");
    if (Text* t = GetControler<Text>("BackLabel")) t->text = Tr("back");
    if (_difficulty) _difficulty->text = Tr(session.difficulty());
    if (_status) {
        if (session.preparing())
            _status->text =
                Tr("analysing") + " " + std::to_string(static_cast<int>(session.progress() * 100)) + "%";
        else if (!session.error().empty())
            _status->text = session.error();
        else if (library.scanning())
            _status->text = Tr("scanning") + " " + std::to_string(count - 1);
        else
            _status->text = count > 1 ? Tr("songs") + " " + std::to_string(count - 1) : Tr("noSongs");
    }
}

}  // namespace game
