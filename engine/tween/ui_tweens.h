// Tweens of screen UI values: a rectangle's anchored position, an image's fill, the alpha
// of a canvas group or a graphic, a graphic's colour. Each belongs to the component it
// animates: it dies with it, and Tween::Kill(component) stops it.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/tween_handle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTween {
  public:
    static TweenHandle AnchorPos(RectTransform* target, glm::vec2 end, float duration);
    static TweenHandle Fill(Image* target, float end, float duration);
    static TweenHandle Fade(CanvasGroup* target, float end, float duration);
    static TweenHandle Fade(Graphic* target, float end, float duration);
    static TweenHandle Color(Graphic* target, glm::vec4 end, float duration);
};

}  // namespace engine
