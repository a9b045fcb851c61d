#include "framework/widgets/AdjustRectForSafeArea.h"

#include "ads/MobileAdsManager.h"
#include "framework/log/Utilities.h"
#include "host/platform/Display.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

namespace {
bool IsTop(BannerPosition position) {
    return position == BannerPosition::Top || position == BannerPosition::TopLeft ||
           position == BannerPosition::TopRight;
}
}  // namespace

MobileAdsManager* AdjustRectForSafeArea::ExistingAdManager() {
    return MobileAdsManager::Exists() ? MobileAdsManager::Instance() : nullptr;
}

void AdjustRectForSafeArea::Start() {
    AdjustScreen();
    MobileAdsManager* ads = ExistingAdManager();
    if (ads != nullptr && !ads->IsInitialized()) {
        ads->OnInitialized.Add(this, &AdjustRectForSafeArea::OnAdsInitialized);
        waitingForAds_ = true;
    }
}

void AdjustRectForSafeArea::OnDestroy() {
    if (MobileAdsManager* ads = waitingForAds_ ? ExistingAdManager() : nullptr)
        ads->OnInitialized.Remove(this, &AdjustRectForSafeArea::OnAdsInitialized);
}

void AdjustRectForSafeArea::OnAdsInitialized() {
    waitingForAds_ = false;
    if (MobileAdsManager* ads = ExistingAdManager())
        ads->OnInitialized.Remove(this, &AdjustRectForSafeArea::OnAdsInitialized);
    AdjustScreen();
}

void AdjustRectForSafeArea::AdjustScreen() {
    // The host's safe area is in pixels with y growing up from the display's lower edge, so the
    // rectangle's own y is the bottom inset.
    host::Rect safe = host::Display::SafeArea();
    float bottomInset = safe.y;
    float topInset = static_cast<float>(host::Display::Height()) - safe.yMax();

    MobileAdsManager* ads = adjustForBannerAd ? ExistingAdManager() : nullptr;
    if (ads != nullptr && ads->AreBannerAdsEnabled()) {
        float banner = ads->GetBannerHeightInPixels();
        if (IsTop(ads->GetBannerPosition()))
            topInset += banner;
        else
            bottomInset += banner;
    }

    host::Canvas* canvas = Utilities::GetCanvas(GetNode());
    float s = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    host::RectTransform* rect = RectT();
    rect->SetOffsetMax({rect->OffsetMax().x, -topInset / s});
    rect->SetOffsetMin({rect->OffsetMin().x, bottomInset / s});
}

}  // namespace Larkspur
