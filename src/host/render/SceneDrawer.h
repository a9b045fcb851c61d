#pragma once
// Builds the frame's DrawList from the scene: canvases by sorting order, then tree order, each
// element's colour times its tint times the group alpha above it, clipped by the masks above it.
#include "host/render/DrawList.h"
#include "host/ui/MeshGraphic.h"

namespace host {

class Scene;
class Node;
class Image;
class Text;

class SceneDrawer {
public:
    // Replaces `out` with what `scene` shows now.
    void Build(Scene& scene, DrawList& out);

private:
    void Walk(Node& node, const Affine& parentToWorld, float parentAlpha, const std::optional<Rect>& clip);
    void DrawImage(const Image& image, const Affine& toWorld, float alpha);
    void DrawText(const Text& text, const Affine& toWorld, float alpha, const std::optional<Rect>& clip);

    DrawList* out_ = nullptr;
    Mesh scratch_;
};

}  // namespace host
