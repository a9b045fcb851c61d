#pragma once
// A small scene on a 160 x 120 display drawn twice, once repainted in pieces and once cleanly, for
// the tests that hold partial repaints to a full one, pixel for pixel.
#include <gtest/gtest.h>

#include "host/platform/Display.h"
#include "host/scene/Scene.h"
#include "host/sdl/OffscreenRenderer.h"
#include "host/sdl/SdlFonts.h"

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
