#pragma once
// A small scene on a 160 x 120 display drawn twice, once repainted in pieces and once cleanly, for
// the tests that hold partial repaints to a full one, pixel for pixel.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"
#include "host/ui/Image.h"

struct RepaintFixture : ::testing::Test {
    static constexpr int kW = 160, kH = 120;

    RepaintFixture() : incremental(kW, kH, fonts), clean(kW, kH, fonts) {
        host::Display::Set(kW, kH, 96);
        root = scene.CreateNode("root");
        root->Transform().StretchToParent();
    }
    ~RepaintFixture() override { host::Display::Set(1080, 1920, 320); }

    // A child of `parent` covering `r` (world pixels, y up).
    host::Node* Add(host::Node* parent, host::Rect r) {
        host::Node* n = parent->CreateChild("n");
        n->Transform().Place({0, 0}, {0.5f, 0.5f}, r.Center(), r.Size());
        return n;
    }
    // For the random-edit tests: shape `i` of every kind in turn, a star for the icon, at a random
    // place and size in a random colour.
    host::Image* AddRandomShape(host::Node* parent, int i, std::mt19937& rng) {
        static constexpr host::ImageShape kShapes[] = {host::ImageShape::Rect, host::ImageShape::RoundedRect,
                                                       host::ImageShape::Ellipse, host::ImageShape::Ring,
                                                       host::ImageShape::Icon};
        auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
        auto* img =
            Add(parent, {uni(-10, kW), uni(-10, kH), uni(6, 50), uni(6, 50)})->AddComponent<host::Image>();
        img->shape = kShapes[i % std::size(kShapes)];
        img->icon = host::Icon::Star;
        img->cornerRadius = 8;
        img->color = host::Color(uni(0, 1), uni(0, 1), uni(0, 1), uni(0.3f, 1));
        return img;
    }
    // Pixels where the two pictures differ.
    int Differences() const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += !(incremental.PixelAt(x, y) == clean.PixelAt(x, y));
        return n;
    }

    host::SdlFonts fonts;
    host::OffscreenRenderer incremental, clean;
    host::Scene scene;
    host::Node* root;
};
