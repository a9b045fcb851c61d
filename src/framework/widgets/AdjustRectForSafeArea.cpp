/*
 * Insets a screen's rectangle from the display's top and bottom edges. Start, a change of the
 * display version and the banner provider's ready signal all lead to AdjustScreen, which reads the
 * insets afresh and overwrites the vertical offsets, so repeated calls do not add up.
 */
#include "framework/widgets/AdjustRectForSafeArea.h"

#include "framework/log/Utilities.h"
#include "host/platform/Display.h"
#include "host/ui/Canvas.h"
#include "host/ui/RectTransform.h"

namespace Larkspur {

void AdjustRectForSafeArea::Start() {
    AdjustScreen();
    BannerInsets* ads = Banner();
    if (ads != nullptr && !ads->IsBannerReady()) {
        // The adjustment above ran without a ready banner, so one more is needed; the flag tells
        // OnDestroy that a subscription is still open.
        ads->BannerReady().Add(this, &AdjustRectForSafeArea::OnAdsInitialized);
        waitingForAds_ = true;
    }
}

void AdjustRectForSafeArea::LateUpdate() {
    if (adjustedForDisplay_ != host::Display::Version()) AdjustScreen();
}

void AdjustRectForSafeArea::OnDestroy() {
    if (BannerInsets* ads = waitingForAds_ ? Banner() : nullptr)
        ads->BannerReady().Remove(this, &AdjustRectForSafeArea::OnAdsInitialized);
}

void AdjustRectForSafeArea::OnAdsInitialized() {
    // One signal is enough: the flag is cleared and the handler removed before adjusting again.
    waitingForAds_ = false;
    if (BannerInsets* ads = Banner())
        ads->BannerReady().Remove(this, &AdjustRectForSafeArea::OnAdsInitialized);
    AdjustScreen();
}

void AdjustRectForSafeArea::AdjustScreen() {
    // The host's safe area is in pixels with y growing up from the display's lower edge, so the
    // rectangle's own y is the bottom inset.
    adjustedForDisplay_ = host::Display::Version();
    host::Rect safe = host::Display::SafeArea();
    float bottomInset = safe.y;
    float topInset = static_cast<float>(host::Display::Height()) - safe.yMax();

    BannerInsets* ads = adjustForBannerAd ? Banner() : nullptr;
    if (ads != nullptr && ads->AreBannerAdsEnabled()) {
        float banner = ads->GetBannerHeightInPixels();
        if (ads->IsBannerAtTop())
            topInset += banner;
        else
            bottomInset += banner;
    }

    host::Canvas* canvas = Utilities::GetCanvas(GetNode());
    float s = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    host::RectTransform* rect = RectT();
    // Insets are display pixels, offsets are canvas units, hence the division. With a height of
    // 2400, a safe area from 60 to 2300 and a scale of 2, the top offset is -50 and the bottom one
    // 30.
    rect->SetOffsetMax({rect->OffsetMax().x, -topInset / s});
    rect->SetOffsetMin({rect->OffsetMin().x, bottomInset / s});
}

}  // namespace Larkspur
