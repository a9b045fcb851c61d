#pragma once
// Text runs' coverage kept from frame to frame at the size they are drawn, so a run that stays
// on screen is rendered once and then only blended. Each run is trimmed to the box its ink
// covers: the blank rows and columns of its line box (ascent, descent, side bearings, trailing
// spaces) are neither stored nor blended.
//
// Bounded two ways: a run not used for kUnusedFrames frames is let go, and when the kept
// coverage passes the byte budget the runs used longest ago go first. The run just kept always
// stays, so a single run larger than the whole budget is still drawn.
#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/math/Vec.h"
#include "host/render/MaskView.h"

namespace host {

class TextMaskStore {
public:
    static constexpr size_t kDefaultBudgetBytes = size_t{4} << 20;  // two full 1080 x 1920 screens of text
    static constexpr uint64_t kUnusedFrames = 240;

    explicit TextMaskStore(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // A run scaled or turned, at the size it is drawn (SoftwareRasterizer::Resample), kept apart
    // from the run as rendered.
    struct Placement {
        float scale = 1, degrees = 0;
        Vec2 phase;  // how far into its pixel the run's corner lies
    };

    // The run kept for (`text`, `px`, `bold`) as rendered, or as drawn with `drawn`, marked used
    // this frame; nullopt when none is kept. A kept run without ink has no coverage.
    std::optional<MaskView> Find(const std::string& text, int px, bool bold,
                                 const Placement* drawn = nullptr);
    // Trims and keeps a run's `width` x `height` coverage (`pitch` bytes a row), letting go of the
    // runs used longest ago while the budget is passed. A drawn run's coverage lies `left`, `top`
    // pixels from its anchor pixel, and so do its view's. The view lasts until the run goes.
    MaskView Keep(const std::string& text, int px, bool bold, const uint8_t* coverage, int width, int height,
                  int pitch, const Placement* drawn = nullptr, int left = 0, int top = 0);
    // Ends a frame: runs unused for kUnusedFrames frames go.
    void EndFrame();

    size_t Count() const { return index_.size(); }
    // Coverage bytes kept (the bookkeeping around them is not counted).
    size_t Bytes() const { return bytes_; }

private:
    struct Entry {
        std::string key;
        std::vector<uint8_t> coverage;
        MaskView view;
        uint64_t lastUsed = 0;
    };
    using Order = std::list<Entry>;  // most recently used first

    void MakeKey(const std::string& text, int px, bool bold, const Placement* drawn);
    void Drop(Order::iterator it);

    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    Order order_;
    std::unordered_map<std::string, Order::iterator> index_;
    std::string key_;  // reused, so a look-up costs no allocation
};

}  // namespace host
