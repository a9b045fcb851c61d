#pragma once
// Pixels in memory that draw lists are painted into and that are written out as PNG files: the
// screenshots of runs without a window. A backend that has fonts makes them (PictureMaker), so
// text in a picture is drawn with the same faces that measured it.
#include <memory>
#include <string>
#include <vector>

#include "host/math/Rect.h"

namespace host {

class DrawList;
class TextMeasure;

class Picture {
public:
    virtual ~Picture() = default;
    // False when there are no pixels to paint (the reason has been logged).
    virtual bool IsReady() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Repaints every pixel.
    virtual void PaintAll(const DrawList& list) = 0;
    // Repaints only the pixels the `damage` rectangles touch (display pixels, y up), leaving them
    // exactly as a full repaint would.
    virtual void PaintDamage(const DrawList& list, const std::vector<Rect>& damage) = 0;
    virtual bool SavePng(const std::string& path) const = 0;
};

class PictureMaker {
public:
    virtual ~PictureMaker() = default;
    // The faces' measure, living as long as the maker; nullptr when no fonts were found.
    virtual const TextMeasure* Text() const = 0;
    // A picture of `width` x `height` pixels.
    virtual std::unique_ptr<Picture> NewPicture(int width, int height) const = 0;
};

}  // namespace host
