/*
 * Caches glyph coverage in a list ordered by last use, with a hash map from a built key to each
 * list node. A look-up moves its run to the front, and storing a run puts it there too, so
 * eviction by bytes or by age only has to take from the back. Both build the key in one shared
 * string, and removals go through one method that keeps map, list and byte count in step.
 */
#include "host/render/TextMaskStore.h"

#include <algorithm>
#include <cstring>

namespace host {

void TextMaskStore::MakeKey(const std::string& text, int px, bool bold, const Placement* drawn) {
    key_.clear();
    key_ += bold ? 'b' : 'r';
    // The size in digits by hand: std::to_string would allocate on every look-up.
    char digits[12];
    // Digits come out lowest first and are read back in reverse: 120 is stored as 0, 2, 1. The n
    // == 0 test makes size 0 still write one digit.
    int n = 0;
    for (unsigned v = static_cast<unsigned>(std::max(px, 0)); n == 0 || v != 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    while (n > 0) key_ += digits[--n];
    if (drawn != nullptr) {
        // The placement's bits, between the size and the text so no text can end like one.
        const float parts[4] = {drawn->scale, drawn->degrees, drawn->phase.x, drawn->phase.y};
        key_ += '@';
        key_.append(reinterpret_cast<const char*>(parts), sizeof parts);
    }
    key_ += ':';
    key_ += text;
}

std::optional<MaskView> TextMaskStore::Find(const std::string& text, int px, bool bold,
                                            const Placement* drawn) {
    MakeKey(text, px, bold, drawn);
    auto found = index_.find(key_);
    if (found == index_.end()) return std::nullopt;
    Order::iterator it = found->second;
    it->lastUsed = frame_;
    // Splicing relinks the node without moving it, so the iterator in index_ and views already
    // handed out stay valid.
    order_.splice(order_.begin(), order_, it);
    return it->view;
}

MaskView TextMaskStore::Keep(const std::string& text, int px, bool bold, const uint8_t* coverage, int width,
                             int height, int pitch, const Placement* drawn, int left, int top) {
    MakeKey(text, px, bold, drawn);
    // The old run must go first, as emplace below would not overwrite its index entry.
    if (auto found = index_.find(key_); found != index_.end()) Drop(found->second);

    // The ink's box: rows and columns with any coverage.
    int x0 = width, x1 = 0, y0 = height, y1 = 0;
    for (int y = 0; coverage != nullptr && y < height; ++y) {
        const uint8_t* row = coverage + static_cast<size_t>(y) * pitch;
        int first = 0, last = width - 1;
        while (first < width && row[first] == 0) ++first;
        if (first == width) continue;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    Entry entry;
    entry.key = key_;
    entry.lastUsed = frame_;
    if (x0 < x1 && y0 < y1) {
        const int w = x1 - x0, h = y1 - y0;
        entry.coverage.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            std::memcpy(entry.coverage.data() + static_cast<size_t>(y) * w,
                        coverage + static_cast<size_t>(y0 + y) * pitch + x0, static_cast<size_t>(w));
        // Moving the entry into the list keeps the vector's buffer, so this pointer stays good.
        entry.view = MaskView(entry.coverage.data(), w, h, w, left + x0, top + y0, width, height);
    }
    bytes_ += entry.coverage.size();
    order_.push_front(std::move(entry));
    index_.emplace(order_.front().key, order_.begin());
    while (bytes_ > budget_ && std::next(order_.begin()) != order_.end()) Drop(std::prev(order_.end()));
    return order_.front().view;
}

void TextMaskStore::EndFrame() {
    // A run last used in frame 10 goes when the counter reaches 251.
    ++frame_;
    while (!order_.empty() && frame_ - order_.back().lastUsed > kUnusedFrames) Drop(std::prev(order_.end()));
}

void TextMaskStore::Drop(Order::iterator it) {
    bytes_ -= it->coverage.size();
    // Erase from the index first, since the key lives in the list node.
    index_.erase(it->key);
    order_.erase(it);
}

}  // namespace host
