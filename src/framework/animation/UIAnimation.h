#pragma once
// UIAnimation: one tween record, a component on the node whose property it drives. It moves one
// float property (or one colour) from a start value to an end value over `duration` seconds of
// game time, with an easing style, an optional start delay and an optional loop.
//
// Callers use the static factories: they find the live record of (node, type) or attach a new
// one, fill in duration and values, and hand it back unplayed. A reused record keeps every other
// setting (style, curve, loop, delay, id, finished callbacks), so a second tween of the same
// property takes over the first. Factory records remove themselves when a run ends; records
// placed at design time stay (destroyOnFinish false) and can start themselves (playOnStart).
//
// Frame order: the engine calls Update once per frame; a delayed start is a routine of the
// record and dies with it. Removal is deferred to the end of the frame: until then the record
// still answers GetAnimation but is never reused.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/math/Vec.h"
#include "host/scene/Callback.h"
#include "host/scene/Component.h"
#include "host/time/Curve.h"

namespace host {
class CanvasGroup;
class Graphic;
class Text;
}  // namespace host

namespace Larkspur {

class UIAnimation : public host::Component {
public:
    enum class Type : int32_t {
        PositionX = 0,
        PositionY = 1,
        ScaleX = 2,
        ScaleY = 3,
        RotationZ = 4,
        Width = 5,
        Height = 6,
        Color = 7,
        Alpha = 8
    };
    enum class LoopType : int32_t { None = 0, Repeat = 1, Reverse = 2 };
    enum class Style : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, Custom = 3 };

    // Public settings.
    std::string id;  // group name for PlayAllById / StopAllById / GetAnimationsById
    Type type = Type::PositionX;
    LoopType loopType = LoopType::None;
    Style style = Style::Linear;
    float duration = 0;    // seconds of one run
    float startDelay = 0;  // seconds before each run, when above 0
    bool startOnFirstFrame = false;
    bool useCurrentFrom = false;
    bool playOnStart = false;
    host::Curve animationCurve;  // evaluated at progress 0..1 for Style::Custom
    float elapsedTime = 0;       // seconds since the current run started

    float fromValue = 0;
    float toValue = 0;
    host::Color fromColor{1, 1, 1, 1};
    host::Color toColor{1, 1, 1, 1};
    bool isPlaying = false;
    bool destroyOnFinish = false;
    bool isDestroyed = false;

    // Targets, resolved again on every Play. The layout rectangle is the node's own.
    host::RectTransform* rectT = nullptr;
    host::Ref<host::Graphic> graphic;
    host::Ref<host::CanvasGroup> alphaGroup;

    // Invoked with the record's node when a run ends without looping.
    host::Callback<host::Node*> OnAnimationFinished;

    bool IsPlaying() const { return isPlaying; }
    // Starts a run; logs an error and leaves the record as it was when the target is missing.
    void Play();
    // Freezes the property where it is; a start waiting for its delay still fires.
    void Stop();

    // Factories. The three-argument forms start from the property's current value; the
    // four-argument forms from `from`. A null target is logged and yields nullptr.
    static UIAnimation* PositionX(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* PositionX(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* PositionY(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* PositionY(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* ScaleX(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* ScaleX(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* ScaleY(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* ScaleY(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* RotationZ(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* RotationZ(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Width(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* Width(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Height(host::RectTransform* rectT, float to, float duration);
    static UIAnimation* Height(host::RectTransform* rectT, float from, float to, float duration);
    static UIAnimation* Alpha(host::CanvasGroup* group, float to, float duration);
    static UIAnimation* Alpha(host::CanvasGroup* group, float from, float to, float duration);
    static UIAnimation* Color(host::Graphic* graphic, host::Color to, float duration);
    static UIAnimation* Color(host::Graphic* graphic, host::Color from, host::Color to, float duration);

    // Fades the text out over half the duration, swaps the string, fades it back in. Plays at once.
    static void SwapText(host::Text* text, std::string newText, float duration);

    static void PlayAllById(host::Node* object, std::string_view id);
    static void StopAllById(host::Node* object, std::string_view id);
    // First record of that type in component order, including records already marked destroyed.
    static UIAnimation* GetAnimation(host::Node* object, Type type);
    static std::vector<UIAnimation*> GetAnimationsById(host::Node* object, std::string_view id);
    // Requests removal of every record on the node, design-time ones too.
    static void DestroyAllAnimations(host::Node* object);

protected:
    void Start() override;
    void Update() override;

private:
    static std::vector<UIAnimation*> RecordsOf(const host::Node& node);
    // The live record of (node, type), or a new one; sets useCurrentFrom, duration, destroyOnFinish.
    static UIAnimation* Obtain(host::Node& node, Type type, bool fromCurrent, float duration);
    static UIAnimation* MakeValue(host::RectTransform* rectT, Type type, const float* from, float to,
                                  float duration, const char* factory);

    bool ResolveTarget();
    // Eased progress of a run at `elapsed` seconds; computed here once for every type.
    float EasedProgress(float elapsed) const;
    void Apply(float eased);
    float ReadValue() const;
    void WriteValue(float value);
    void RequestRemoval();
    host::Routine DelayedStart(float delay);
};

}  // namespace Larkspur
