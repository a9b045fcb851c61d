/*
 * Assembles the game in two phases: everything is created under inactive nodes and cross-wired,
 * then switched on in a fixed sequence. Managers receive the board, the buttons, the popup table
 * and the catalogue as plain fields, so those assignments have to come before the switch-on. Once
 * all is awake, functions are stored in AppServices through which a script driver reads the state
 * as JSON text. Those functions look up managers when called, or hold Refs to scene objects,
 * instead of keeping raw pointers.
 */
#include "game/scene/GameScene.h"

#include <nlohmann/json.hpp>

#include "ads/AdsDebugState.h"
#include "ads/ConsentPopup.h"
#include "ads/MobileAdsManager.h"
#include "ads/MobileAdsSettings.h"
#include "board/BoardMoments.h"
#include "board/GameGrid.h"
#include "framework/events/GameEventManager.h"
#include "framework/log/InvokeOnMainThread.h"
#include "framework/log/Logger.h"
#include "framework/navigation/Screen.h"
#include "framework/navigation/ScreenManager.h"
#include "framework/popups/Popup.h"
#include "framework/popups/PopupManager.h"
#include "framework/save/SaveManager.h"
#include "framework/sound/SoundInfo.h"
#include "framework/sound/SoundManager.h"
#include "framework/text/Strings.h"
#include "framework/widgets/AdjustRectForSafeArea.h"
#include "framework/widgets/SettingsPopup.h"
#include "game/app/App.h"
#include "game/app/AppOptions.h"
#include "game/app/AppServices.h"
#include "game/content/CatalogueLoader.h"
#include "game/levelplay/BoardDump.h"
#include "game/levelplay/CompletionCounter.h"
#include "game/levelplay/DailyDump.h"
#include "game/levelplay/MomentDump.h"
#include "game/levelplay/ProgressDump.h"
#include "game/levelplay/StatsDump.h"
#include "game/scene/ComfortWiring.h"
#include "game/scene/GameConfig.h"
#include "game/scene/GameScreenBuilder.h"
#include "host/platform/Haptics.h"
#include "host/platform/Log.h"
#include "host/scene/Scene.h"
#include "host/services/LocalAdNetwork.h"
#include "host/ui/Button.h"
#include "host/ui/Canvas.h"
#include "host/ui/Image.h"
#include "progress/DailyArchive.h"
#include "progress/DailyPuzzle.h"
#include "progress/GameManager.h"
#include "progress/PackOpenings.h"
#include "progress/Preferences.h"
#include "progress/Stats.h"
#include "screens/game/BundleScreen.h"
#include "screens/game/BundleScreenBuilder.h"
#include "screens/game/DailyArchivePopup.h"
#include "screens/game/GameLook.h"
#include "screens/game/LevelCompletePopup.h"
#include "screens/game/LevelCompletePopupBuilder.h"
#include "screens/game/LevelListScreen.h"
#include "screens/game/LevelListScreenBuilder.h"
#include "screens/game/MainScreen.h"
#include "screens/game/MainScreenBuilder.h"
#include "screens/game/PackListItemBuilder.h"
#include "screens/game/PackLockedPopup.h"
#include "screens/game/PackOpenBanner.h"
#include "screens/game/ScreenDumps.h"
#include "screens/game/StatsPopup.h"
#include "screens/game/TopBar.h"
#include "screens/game/TopBarBuilder.h"
#include "screens/reward/NotEnoughHintsPopup.h"
#include "screens/reward/RewardAdButtonBuilder.h"

namespace Larkspur::Tanglewire {

namespace {

// Makes a full-size child of the parent. Siblings draw in creation order, so the order of the
// Layer calls decides what covers what: a layer made later lies over the earlier ones.
host::Node* Layer(host::Node& parent, const char* name) {
    host::Node* n = parent.CreateChild(name);
    n->Transform().StretchToParent();
    return n;
}

// Lets the JSON library add the quotes and escapes, so a"b comes out as "a\"b". The text has to be
// valid UTF-8, because dump() throws on anything else.
std::string JsonString(const std::string& s) {
    return nlohmann::json(s).dump();
}

}  // namespace

void BuildGameScene(host::Scene& scene, const AppOptions& options, AppServices& services) {
    // Read once per build; a changed asset shows only when the scene is built again.
    const GameConfig config = GameConfig::Load();
    host::LocalAdNetwork::Configure({.fill = host::ParseLocalAdFill(options.ads)});
    // Has to run before PreferencesPanelRows() and WireComforts() below, which both depend on
    // whether the device can vibrate. Every value but "none" installs the handler, which only logs
    // the length; "reduced" also passes true as the second argument.
    if (options.vibrator != "none")
        host::Haptics::Install(
            [](int ms) { host::Log::Info("[Haptics] Vibrate: " + std::to_string(ms) + " ms"); },
            options.vibrator == "reduced");

    // Managers, in the order they must come alive.
    host::Node* managers = scene.CreateNode("managers", nullptr, false);
    auto* save = managers->CreateChild("save_manager")->AddComponent<SaveManager>();
    auto* events = managers->CreateChild("game_event_manager")->AddComponent<GameEventManager>();
    auto* game = managers->CreateChild("game_manager")->AddComponent<GameManager>();
    // The screen manager starts last of all, once the top bar listens for the first bundle the
    // bundle screen announces while the screens are initialised.
    host::Node* screenManagerNode = managers->CreateChild("screen_manager");
    // Gives this node an inactive flag of its own, so switching on the parent "managers" node does
    // not wake it; it needs its separate SetActive(true) at the end.
    screenManagerNode->SetActive(false);
    auto* screens = screenManagerNode->AddComponent<ScreenManager>();
    auto* popups = managers->CreateChild("popup_manager")->AddComponent<PopupManager>();
    auto* sound = managers->CreateChild("sound_manager")->AddComponent<SoundManager>();
    auto* ads = managers->CreateChild("mobile_ads_manager")->AddComponent<MobileAdsManager>();
    // The newer saveables come last, so the older records keep their places in the file.
    managers->CreateChild("preferences")->AddComponent<Preferences>();
    // After GameManager, so a completed level has been recorded there before the day is.
    auto* daily = managers->CreateChild("daily_puzzle")->AddComponent<DailyPuzzle>();
    // Has to be set while the node is still inactive, so the daily puzzle wakes with the date
    // already chosen.
    daily->fixedDate = options.date;
    // After GameManager and the daily puzzle, whose records it reads and whose hints it counts.
    managers->CreateChild("stats")->AddComponent<Stats>();
    managers->CreateChild("daily_archive")->AddComponent<DailyArchive>();
    // A fixed-step run (the driver, a page given fixed_dt) makes the day's board in the press's
    // frame, so its scripts see the same frames on every machine; play makes it a slice a frame.
    if (options.headless || !options.script.empty() || options.frameStepGiven) daily->workPerFrame = 0;
    managers->CreateChild("packs_opened")->AddComponent<PackOpenings>();
    managers->CreateChild("logger")->AddComponent<Logger>();
    auto* counter = managers->CreateChild("completion_counter")->AddComponent<CompletionCounter>();
    (void)save;

    // The interface, drawn on one canvas: screens, then the top bar over them, then popups.
    host::Node* ui = scene.CreateNode("ui", nullptr, false);
    ui->AddComponent<host::Canvas>()->minPointsPerUnitSideways = Look::kLeastPointsPerPixel;
    // The backdrop sits on the canvas node itself, behind all the layers, and is no raycast
    // target, so it takes no presses.
    Look::AddShape(*ui, Look::kBackground)->raycastTarget = false;
    host::Node* screenLayer = Layer(*ui, "screens");
    Screen* mainScreen = BuildMainScreen(*Layer(*screenLayer, "main_screen"));
    Screen* bundleScreen = BuildBundleScreen(*Layer(*screenLayer, "bundle_screen"));
    LevelListScreen* levelScreen = BuildLevelListScreen(*Layer(*screenLayer, "level_list_screen"));
    // Returns the board, labels and buttons as loose parts because the game screen does not know
    // GameManager; they are handed to it further down.
    GameScreenParts gameScreen = BuildGameScreen(*Layer(*screenLayer, "game_screen"));
    // Like the screens, the bar keeps clear of cut-outs: it is laid out inside the safe area.
    host::Node* safeArea = Layer(*ui, "top_bar_safe_area");
    safeArea->AddComponent<AdjustRectForSafeArea>();
    TopBar* topBar = BuildTopBar(*Layer(*safeArea, "top_bar"));
    host::Node* popupLayer = Layer(*ui, "popups");
    // Over the popups, so a pack opened by the level just solved is told over its popup.
    host::Node* bannerArea = Layer(*ui, "pack_banner_safe_area");
    bannerArea->AddComponent<AdjustRectForSafeArea>();
    PackOpenBanner* packBanner = PackOpenBanner::Build(*Layer(*bannerArea, "pack_banner"));

    // Filled while the screen manager is still inactive, so the list is complete when it wakes and
    // initialises the screens.
    screens->screens = {mainScreen, bundleScreen, levelScreen, gameScreen.screen};
    screens->rateUsUrl = config.rateUsUrl;
    screens->moreGamesUrl = config.moreGamesUrl;

    Popup* levelComplete = BuildLevelCompletePopup(*Layer(*popupLayer, "level_complete_popup"));
    PackLockedPopup* lockedPopup = PackLockedPopup::Build(*popupLayer);
    host::Node* preferencesLayer = nullptr;  // made in its turn below, so the popups keep their order
    std::vector<SettingsRow> settingsRows =
        ComfortSettingsRows(MobileAdsSettings::Instance().managerSetup.consentPopupId);
    // Assigning replaces the whole table, so the push_back calls have to stay after it. A braced
    // list is evaluated left to right, so the layers inside it are created in the order written,
    // and preferencesLayer is set by the time WireLanguageButton dereferences it.
    popups->popupInfos = {
        {"level_complete", levelComplete},
        {NotEnoughHintsPopup::kId,
         NotEnoughHintsPopup::Build(*Layer(*popupLayer, "not_enough_hints_popup"), config.rewardHints)},
        {PackLockedPopup::kId, lockedPopup},
        {"reward_ad_granted",
         BuildRewardGrantedPopup(*Layer(*popupLayer, "reward_ad_granted_popup"), config.rewardHints)},
        {kSettingsPopupId, SettingsPopup::Build(*Layer(*popupLayer, "settings_popup"), settingsRows)},
        {kPreferencesPopupId,
         SettingsPopup::BuildPanel(*(preferencesLayer = Layer(*popupLayer, "preferences_popup")),
                                   Strings::Get("preferences.title"), false, PreferencesPanelRows(),
                                   "preferences_close_button")},
    };
    const MobileAdsSettings& adSettings = MobileAdsSettings::Instance();
    ads->ApplySetup(adSettings.managerSetup);
    // The same id decided the privacy row in settingsRows above, so the row and the popup it opens
    // are present or absent together.
    if (!adSettings.managerSetup.consentPopupId.empty())
        popups->popupInfos.push_back(
            {adSettings.managerSetup.consentPopupId, ConsentPopup::Build(*popupLayer)});

    // Progress: the catalogue, its pack item looks, and the game screen's controls.
    game->bundleInfos = CatalogueLoader::Load();
    // Iterates by reference because the template is written into the stored bundle; a copy would
    // lose it. The catalogue names only a style, which is turned into a node template here.
    for (BundleInfo& bundle : game->bundleInfos)
        bundle.packListItemTemplate = PackListItemTemplate(bundle.itemStyle);
    // Takes the catalogue as an argument, so it cannot move up into the popup table, which is
    // built before bundleInfos is loaded.
    popups->popupInfos.push_back({kStatsPopupId, BuildStatsPopup(*popupLayer, game->bundleInfos)});
    popups->popupInfos.push_back({kDailyArchivePopupId, BuildDailyArchivePopup(*popupLayer)});
    game->startingHints = config.startingHints;
    game->numLevelsForGift = config.numLevelsForGift;
    game->numLevelsBetweenAds = config.numLevelsBetweenAds;
    // Must be set before the managers are switched on, since GameManager initialises this board as
    // it comes alive. The label and button fields below follow the same rule.
    game->gameGrid = gameScreen.board;
    game->hintAmountText = gameScreen.hintAmountText;
    game->lastLevelButton = gameScreen.lastLevelButton;
    game->nextLevelButton = gameScreen.nextLevelButton;
    // An empty list means the settings named no colours, so the board's default palette is left
    // alone instead of being wiped.
    if (!config.lineColors.empty()) gameScreen.board->lineColors = config.lineColors;
    BuildRewardAdButton(*gameScreen.rewardSlot, config.rewardHints);
    // Finds the manager at the moment of the press instead of capturing it, so a press with no
    // manager alive does nothing.
    gameScreen.hintButton->onClick.Add([] {
        if (GameManager* manager = GameManager::Instance()) manager->ShowHint();
    });

    sound->soundInfos = LoadSoundTable();

    // Attached ahead of the switch-on, so the counter is already in place when the first events go
    // out.
    counter->Watch(*events);
    host::Ref<CompletionCounter> counterRef(counter);

    // The switch-on order matters. Managers wake first because the three Wire calls need them
    // alive; the saved look is wired next, so the interface wakes with it already applied; the
    // screen manager comes last, when the top bar can hear its first announcement.
    managers->SetActive(true);
    WireSymbols(*gameScreen.board);
    WireComforts(*gameScreen.board);
    WireLanguageButton(*preferencesLayer);
    InvokeOnMainThread::CreateInstance();
    ui->SetActive(true);
    screenManagerNode->SetActive(true);

    // What the script driver reads.
    host::Ref<GameGrid> board(gameScreen.board);
    // Without a board or a loaded level there is no cell to locate, so the caller gets nullopt and
    // not a point. The Ref is captured by value and tested on every call, since services can be
    // asked after the board is gone.
    services.cellCenter = [board](int row, int col) -> std::optional<host::Vec2> {
        if (!board || !board->CurrentLevelData()) return std::nullopt;
        return board->CellScreenCenter(row, col);
    };
    // Returns JSON text: the bare word null when there is no manager or no current screen yet,
    // otherwise the id in quotes, so main gives "main" with its quote marks.
    services.screen = [] {
        if (!ScreenManager::Exists() || ScreenManager::Instance()->CurrentScreenId().empty())
            return std::string("null");
        return JsonString(ScreenManager::Instance()->CurrentScreenId());
    };
    // With no manager the answer is an empty array, not null, so a reader can treat it as a list
    // in either case. The popups function below does the same.
    services.backStack = [] {
        if (!ScreenManager::Exists()) return std::string("[]");
        return nlohmann::json(ScreenManager::Instance()->BackStack()).dump();
    };
    services.popups = [] {
        if (!PopupManager::Exists()) return std::string("[]");
        return nlohmann::json(PopupManager::Instance()->OpenPopupIds()).dump();
    };
    // The board and the counter can vanish separately: no board or no level gives null, while a
    // missing counter only makes the completion count 0.
    services.board = [board, counterRef] {
        if (!board || !board->CurrentLevelData()) return std::string("null");
        return BoardDumpJson(*board, counterRef ? counterRef->sinceSetup : 0);
    };
    services.progress = [] {
        return GameManager::Exists() ? ProgressDumpJson(*GameManager::Instance()) : std::string("null");
    };
    // A section's function returns finished JSON text, hence the bare word null, not an empty
    // string, when the manager is absent.
    services.AddDumpSection("sound", [] {
        return SoundManager::Exists() ? SoundManager::Instance()->StatusJson() : std::string("null");
    });
    services.AddDumpSection("ads", [] { return AdsDebugStateJson(); });
    host::Ref<LevelListScreen> levelList(levelScreen);
    host::Ref<TopBar> bar(topBar);
    // Get() runs at each dump, not here, so the dump function receives the pointer as it stands at
    // that moment.
    services.AddDumpSection("list", [levelList] { return LevelListDumpJson(levelList.Get()); });
    services.AddDumpSection("header", [bar] { return HeaderDumpJson(bar.Get()); });
    services.AddDumpSection("preferences", PreferencesDumpJson);
    services.AddDumpSection("language", [] { return JsonString(Strings::Language()); });
    services.AddDumpSection("daily", DailyDumpJson);
    host::Ref<BoardMoments> moments(gameScreen.board->moments);
    host::Ref<PackOpenBanner> bannerRef(packBanner);
    host::Ref<PackLockedPopup> lockedRef(lockedPopup);
    // Combines three sources that live in different layers: the board's own moments, the banner
    // over the popups and the locked-pack popup. Each is held by its own Ref, so one can go
    // without the others.
    services.AddDumpSection("moment", [moments, bannerRef, lockedRef] {
        return MomentDumpJson(moments.Get(), bannerRef.Get(), lockedRef.Get());
    });
    services.AddDumpSection("stats", StatsDumpJson);
    services.AddDumpSection("archive", ArchiveDumpJson);
}

// Hands over the function itself; nothing is built by this call, so it has to come before the app
// asks for its scene.
void InstallGameScene() {
    InstallSceneBuilder(BuildGameScene);
}

}  // namespace Larkspur::Tanglewire
