#include "screens/game/DailyButton.h"

#include <algorithm>
#include <string>

#include "framework/navigation/Screen.h"
#include "framework/popups/PopupManager.h"
#include "framework/text/Strings.h"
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

// The label centred on the whole pill while it clears the tick and the streak there; otherwise
// centred in the room between them, where it shrinks to fit.
void PlaceLabel(host::Text& label, const host::Node* doneMark, const host::Text* streak) {
    host::RectTransform& box = label.GetNode().Transform();
    const host::Node* pill = label.GetNode().Parent();
    if (pill == nullptr) return;
    const float width = pill->Transform().sizeDelta.x;
    const host::TextMeasure& measure = host::TextMeasure::Current();
    float left = kInset - kGap, right = width - kInset + kGap;
    if (doneMark != nullptr && doneMark->ActiveSelf()) {
        const host::RectTransform& tick = doneMark->Transform();
        left = std::max(left, tick.anchoredPosition.x + tick.sizeDelta.x);
    }
    if (streak != nullptr && !streak->text.empty())
        right = std::min(right, width - kInset - measure.Width(streak->text, streak->fontSize, streak->bold));
    const float half = measure.Width(label.text, label.fontSize, label.bold) / 2;
    box.StretchToParent();
    if (width / 2 - half >= left + kGap && width / 2 + half <= right - kGap) return;
    box.SetOffsetMin({left + kGap, 0});
    box.SetOffsetMax({right - kGap - width, 0});
}

}  // namespace

DailyButton* DailyButton::Build(host::Node& menu, Screen& screen) {
    host::Node* pill = menu.CreateChild("daily_button");
    pill->Transform().sizeDelta = {600, Look::kPillHeight};
    host::Button* button = Look::AddPillButton(*pill, Strings::Get("home.daily"), false);

    host::Node* done = Look::Place(*pill, "daily_done", {0, 0.5f}, {0, 0.5f}, {60, 0}, {56, 56});
    Look::AddIcon(*done, host::Icon::Check, Look::kStar);
    host::Node* streak = Look::Place(*pill, "daily_streak", {1, 0.5f}, {1, 0.5f}, {-48, 0}, {170, 60});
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
