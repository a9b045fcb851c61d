#include "screens/game/DailyButton.h"

#include <algorithm>
#include <string>

#include "framework/navigation/Screen.h"
#include "framework/popups/PopupManager.h"
#include "framework/text/Strings.h"
#include "host/render/TextLayout.h"
#include "host/render/TextMeasure.h"
#include "host/scene/Node.h"
#include "host/scene/Ref.h"
#include "host/ui/Button.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Text.h"
#include "progress/DailyPuzzle.h"
#include "screens/game/DailyArchivePopup.h"
#include "screens/game/GameLook.h"

namespace Larkspur::Tanglewire {

namespace {

constexpr float kInset = 48;  // from the pill's ends to the streak and to a label
constexpr float kGap = 16;    // between the label and the tick or the streak
constexpr float kStreakWidth = 170;

// The label centred on the whole pill while it clears the tick and the streak there; otherwise
// centred in the room between them, where it shrinks to fit; and where even that room is too
// small at the smallest size text is drawn at, the streak goes under the label.
void PlaceLabel(host::Text& label, const host::Node* doneMark, host::Text* streak) {
    host::RectTransform& box = label.GetNode().Transform();
    const host::Node* pill = label.GetNode().Parent();
    if (pill == nullptr) return;
    const float width = pill->Transform().sizeDelta.x, height = pill->Transform().sizeDelta.y;
    const host::TextMeasure& measure = host::TextMeasure::Current();
    float left = kInset - kGap;
    if (doneMark != nullptr && doneMark->ActiveSelf()) {
        const host::RectTransform& tick = doneMark->Transform();
        left = std::max(left, tick.anchoredPosition.x + tick.sizeDelta.x);
    }
    // Larger text draws both bigger where their boxes have room.
    const float grow = std::max(1.0f, host::TextStyle::For(label, 1).grow);
    const bool hasStreak = streak != nullptr && !streak->text.empty();
    const float streakWidth =
        hasStreak ? measure.Width(streak->text, streak->fontSize, streak->bold) * grow : 0;
    const float right = hasStreak ? width - kInset - streakWidth : width - kInset + kGap;
    if (streak != nullptr) {
        streak->GetNode().Transform().Place({1, 0.5f}, {1, 0.5f}, {-kInset, 0},
                                            {std::max(kStreakWidth, streakWidth), 60});
        streak->alignment = host::TextAnchor::MiddleRight;
    }
    const float labelWidth = measure.Width(label.text, label.fontSize, label.bold);
    box.StretchToParent();
    if (width / 2 - labelWidth * grow / 2 >= left + kGap && width / 2 + labelWidth * grow / 2 <= right - kGap)
        return;

    const float scale = std::max(1e-4f, label.GetNode().Transform().LocalToWorld().ScaleY());
    const float floor = host::TextStyle::For(label, scale).floorPixelSize / scale;
    const float smallest = labelWidth * std::min(1.0f, floor / label.fontSize);
    if (!hasStreak || smallest <= right - left - 2 * kGap) {
        box.SetOffsetMin({left + kGap, 0});
        box.SetOffsetMax({right - kGap - width, 0});
        return;
    }
    // Two lines: the label over the streak, both across what the tick leaves.
    box.SetOffsetMin({left + kGap, height / 2 - 8});
    box.SetOffsetMax({-kInset, -12});
    streak->GetNode().Transform().Place({0, 0.5f}, {0, 1}, {left + kGap, -8},
                                        {width - kInset - left - kGap, 48});
    streak->alignment = host::TextAnchor::MiddleCenter;
}

}  // namespace

DailyButton* DailyButton::Build(host::Node& menu, Screen& screen) {
    host::Node* pill = menu.CreateChild("daily_button");
    pill->Transform().sizeDelta = {600, Look::kPillHeight};
    host::Button* button = Look::AddPillButton(*pill, Strings::Get("home.daily"), false);

    host::Node* done = Look::Place(*pill, "daily_done", {0, 0.5f}, {0, 0.5f}, {60, 0}, {56, 56});
    Look::AddIcon(*done, host::Icon::Check, Look::kStar);
    host::Node* streak =
        Look::Place(*pill, "daily_streak", {1, 0.5f}, {1, 0.5f}, {-kInset, 0}, {kStreakWidth, 60});
    host::Text* streakText = Look::AddText(*streak, "", Look::kSmallSize, Look::kSecondaryText, false,
                                           host::TextAnchor::MiddleRight);

    // The archive of past days sits just outside the pill's right end.
    host::Node* archive = Look::Place(*pill, "daily_archive_button", {1, 0.5f}, {0, 0.5f}, {24, 0},
                                      {Look::kTouchSize, Look::kTouchSize});
    Look::AddIconButton(*archive, host::Icon::Calendar)->onClick.Add([] {
        if (PopupManager::Exists()) PopupManager::Instance()->Show(kDailyArchivePopupId);
    });

    auto* self = menu.AddComponent<DailyButton>();
    self->doneMark = done;
    self->streakText = streakText;
    self->label = static_cast<host::Text*>(button->contentGraphics.front().Get());
    button->onClick.Add([] {
        if (DailyPuzzle::Exists()) DailyPuzzle::Instance()->Play();
    });
    host::Ref<DailyButton> ref(self);
    screen.showTransition.onTransition.Add([ref] {
        if (ref) ref->Refresh();
    });
    // The board being made is for this screen's press: once the player goes elsewhere it must not
    // pull them onto it.
    screen.hideTransition.onTransition.Add([] {
        if (DailyPuzzle::Exists()) DailyPuzzle::Instance()->CancelPreparing();
    });
    return self;
}

void DailyButton::Start() {
    if (DailyPuzzle::Exists()) {
        DailyPuzzle::Instance()->onPreparingChanged.Add(this, &DailyButton::Refresh);
        isListening_ = true;
    }
    Refresh();
}

void DailyButton::OnDestroy() {
    if (isListening_ && DailyPuzzle::Exists())
        DailyPuzzle::Instance()->onPreparingChanged.Remove(this, &DailyButton::Refresh);
    isListening_ = false;
}

void DailyButton::Refresh() {
    const DailyPuzzle* daily = DailyPuzzle::Exists() ? DailyPuzzle::Instance() : nullptr;
    const int streak = daily != nullptr ? daily->Streak() : 0;
    if (doneMark != nullptr) doneMark->SetActive(daily != nullptr && daily->SolvedToday());
    if (streakText != nullptr)
        streakText->text = streak < 1 ? "" : Strings::Plural("home.daily_streak", streak);
    if (label != nullptr) {
        label->text =
            Strings::Get(daily != nullptr && daily->IsPreparing() ? "home.daily_preparing" : "home.daily");
        PlaceLabel(*label, doneMark, streakText);
    }
}

}  // namespace Larkspur::Tanglewire
