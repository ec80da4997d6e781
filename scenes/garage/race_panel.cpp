// The race selection: one track at a time with its map, name, state, price and records; the
// player pages with the arrows (or the arrow keys), buys a locked track with the garage's money
// and starts an unlocked one through the loading overlay.

#include "activities/race_selection.h"
#include "assets/audio/sound_library.h"
#include "core/loading_screen.h"
#include "core/money.h"
#include "core/money_label.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "scenes/common/ui_builder.h"
#include "scenes/driving/track_catalogue.h"
#include "scenes/garage/arrow_keys_hold.h"
#include "scenes/garage/garage_panels.h"
#include "platform/ui/modal_panel.h"

namespace ts {

using namespace ui_builder;
using namespace garage_layout;

namespace {

// What a finish of the shown track pays.
class RacePrize : public Component {
  public:
    // Both references are set by BuildRacePanel once the component has been added; until then
    // Update returns at once.
    Ref<RaceSelection> race;
    Ref<Text> text;

    // Reads the selection on each update instead of hooking the arrow buttons, so the prize
    // follows TrackSelected whichever way it is changed.
    void Update() override {
        if (!race || !text) return;
        const int at = race->TrackSelected;
        // An index outside the list leaves the last text standing. With an empty list this holds
        // for any index, so the access below stays in range.
        if (at < 0 || at >= static_cast<int>(race->track.size())) return;
        text->text = money::Label(FinishPrize(race->track[static_cast<size_t>(at)].price));
    }
};

}  // namespace

// Builds the race selection as a modal panel, fills RaceSelection with the catalogue's tracks and
// hands it the widgets it works with. The buttons reach it through a Ref that they test first. The
// finished panel is left hidden, and ui.racePanel keeps it for whoever opens it.
GameObject& BuildRacePanel(GarageUi& ui) {
    Scene& scene = ui.scene;
    Engine& engine = scene.engine();
    // The panel and the loading overlay are both made on this canvas. The overlay is not put
    // inside the panel, so hiding the panel does not hide the overlay with it.
    GameObject& canvas = MakeCanvas(scene, "RaceCanvas", 5);
    GameObject& panel = MakePanel(scene, canvas, "RacePanel", {0.f, 0.f, 0.f, 0.62f});
    panel.AddComponent<ModalPanel>();
    GameObject& box = scene.CreateObject("RaceBox", &panel.transform());
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 560.f});
    box.AddComponent<Image>().color = kPanelBoxColor;
    MakeLabel(scene, box, "RaceTitle", "RACE", 40.f, {0.5f, 1.f}, {0.f, -40.f}, {600.f, 56.f}).bold = true;

    // The selection lives on the box together with its sounds and its loading screen.
    AudioSource& source = box.AddComponent<AudioSource>();
    source.playOnAwake = false;
    LoadingScreen& loading = box.AddComponent<LoadingScreen>();
    RaceSelection& race = box.AddComponent<RaceSelection>();
    // Rows are added in catalogue order, so an index into race.track is also the index of the
    // track's catalogue entry and of its preview picture.
    for (size_t i = 0; i < TrackCatalogue().size(); ++i) {
        const TrackInfo& info = TrackCatalogue()[i];
        RaceSelection::Tracks row;
        row.name = info.name;
        row.SceneName = info.sceneName;
        row.price = info.price;
        // Each row starts locked and with a score of 0; the builder itself reads no saved
        // progress.
        row.unlocked = false;
        row.image = TrackPreview(engine.resources(), static_cast<int>(i));
        row.BestScore = 0;
        race.track.push_back(row);
    }
    race.ButtonSound = LoadSound(engine, SoundId::ButtonClick);
    race.BuySound = LoadSound(engine, SoundId::Buy);
    race.NotMoneySound = LoadSound(engine, SoundId::NotEnoughMoney);
    race.NotMoney = ui.notMoney;
    Ref<RaceSelection> r = &race;

    // Left: the course map with the arrows under it. Right: what the shown track is and costs.
    // Positions are the top-left corners of their boxes inside the panel.
    auto at = [](GameObject& object, glm::vec2 top_left, glm::vec2 size) {
        // Callers measure down from the top, while the anchor's y grows upwards, hence the minus:
        // {40, 100} is placed at {40, -100} from the top-left corner. This replaces the {0, 0}
        // position the widget was created with.
        Place(object, {0.f, 1.f}, {0.f, 1.f}, {top_left.x, -top_left.y}, size);
    };
    Image& picture = MakeImage(scene, box, "TrackImage", "", {0.f, 1.f}, {0.f, 0.f}, {400.f, 250.f});
    at(picture.gameObject(), {40.f, 100.f}, {400.f, 250.f});
    race.TrackImage = &picture;
    Button& previous =
        MakeButton(scene, box, "TrackPreviousButton", "<", {0.f, 1.f}, {0.f, 0.f}, {120.f, kTouch}, [r] {
            if (r) r->Previous();
        });
    at(previous.gameObject(), {40.f, 370.f}, {120.f, kTouch});
    Button& next =
        MakeButton(scene, box, "TrackNextButton", ">", {0.f, 1.f}, {0.f, 0.f}, {120.f, kTouch}, [r] {
            if (r) r->Next();
        });
    // The arrows line up with the picture's edges: the left one starts at 40 as the picture does,
    // and the right one ends at 320 + 120 = 440, where the 400 wide picture ends.
    at(next.gameObject(), {320.f, 370.f}, {120.f, kTouch});

    auto label = [&](const char* name, const char* text, float x, float top, float width,
                     float size) -> Text& {
        // The box is one and a half times the text size: the track name at size 34 gets a height
        // of 51, so it ends at 151, just above the state line at 156.
        Text& t = MakeLabel(scene, box, name, text, size, {0.f, 1.f}, {0.f, 0.f}, {width, size * 1.5f},
                            TextAlignment::MiddleLeft);
        at(t.gameObject(), {x, top}, {width, size * 1.5f});
        return t;
    };
    // Left edge of the right-hand column. Values start 170 further in and are 190 wide, so they
    // end at 840, level with the 360 wide name and within the 860 wide box.
    constexpr float kColumn = 480.f;
    Text& name = label("TrackNameText", "", kColumn, 100.f, 360.f, 34.f);
    name.bold = true;
    race.TrackName = &name;
    race.StateText = &label("TrackStateText", "", kColumn, 156.f, 360.f, 24.f);
    Text& price = label("TrackPriceText", "", kColumn, 196.f, 360.f, 28.f);
    price.color = kButtonColor;
    price.bold = true;
    race.TrackPrice = &price;
    label("PrizeCaption", "Prize", kColumn, 232.f, 160.f, 20.f).color = kMutedTextColor;
    RacePrize& prize = box.AddComponent<RacePrize>();
    prize.race = &race;
    prize.text = &label("TrackPrizeText", "", kColumn + 170.f, 232.f, 190.f, 20.f);
    label("BestScoreCaption", "Best score", kColumn, 262.f, 160.f, 20.f).color = kMutedTextColor;
    race.BestScoreText = &label("BestScoreText", "", kColumn + 170.f, 262.f, 190.f, 20.f);
    label("BestTimeCaption", "Best time", kColumn, 292.f, 160.f, 20.f).color = kMutedTextColor;
    race.BestTimeText = &label("BestTimeText", "", kColumn + 170.f, 292.f, 190.f, 20.f);
    label("RaceMoneyCaption", "Money", kColumn, 322.f, 160.f, 20.f).color = kMutedTextColor;
    // The money figure is left to a MoneyLabel on the text's own object; unlike the score and time
    // texts, it is not handed to RaceSelection.
    label("RaceMoneyText", "", kColumn + 170.f, 322.f, 190.f, 20.f).gameObject().AddComponent<MoneyLabel>();

    Button& buy = MakeButton(scene, box, "TrackBuyButton", "Buy", {0.f, 1.f}, {0.f, 0.f}, {340.f, 72.f}, [r] {
        if (r) r->BuyFunc();
    });
    at(buy.gameObject(), {kColumn, 370.f}, {340.f, 72.f});
    race.Buy = &buy.gameObject();
    Button& start =
        MakeButton(scene, box, "TrackStartButton", "Race", {0.f, 1.f}, {0.f, 0.f}, {340.f, 72.f}, [r] {
            if (r) r->SelectFunc();
        });
    // Placed exactly over the Buy button. RaceSelection gets both objects, and only one of them
    // should be active at a time.
    at(start.gameObject(), {kColumn, 370.f}, {340.f, 72.f});
    race.Select = &start.gameObject();
    Ref<GameObject> panel_ref = &panel;
    MakeButton(scene, box, "RaceBackButton", "Back", {0.5f, 0.f}, {0.f, 36.f}, {220.f, kTouch},
               [r, panel_ref] {
                   // The selection sits inside the panel, so its Back runs while the panel is
                   // still active and the hiding comes last. The panel closes even if the
                   // selection is gone.
                   if (r) r->Back();
                   if (panel_ref) panel_ref->SetActive(false);
               })
        .GetComponent<Image>()
        ->color = kQuietButtonColor;

    // The loading overlay covers the whole screen while a track loads.
    MakeLoadingOverlay(scene, canvas, "RaceLoading", loading);

    // The arrow keys page tracks while this panel is open, so the car catalogue is held back from
    // answering the same presses.
    panel.AddComponent<ArrowKeysHold>().catalogue = &ui.catalogue;
    panel.SetActive(false);
    ui.racePanel = &panel;
    return panel;
}

}  // namespace ts
