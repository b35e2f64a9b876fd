// Tweens played one after another: each appended tween waits until everything appended
// before it has ended; a joined tween runs beside the last appended one. Tweens take their
// start values when they begin, so a later step starts from where the earlier ones left.
//
//   TweenSequence(this)
//       .Append(Tween::PunchScale(icon, glm::vec3(0.2f), 0.25f, 1, 1).SetEase(Ease::Linear))
//       .Append(Tween::Scale(icon, 3.0f, 0.25f).SetEase(Ease::OutBack))
//       .AppendCallback([this] { EndSequence(); });
//
// Build a sequence in one go from tweens made in the same frame; the steps are timed from
// then. Endless tweens can only be the last step.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

class TweenSequence {
  public:
    // Callbacks belong to OWNER: they are dropped with it.
    explicit TweenSequence(TweenTarget owner) : _owner(owner) {}

    TweenSequence& Append(TweenHandle tween);
    TweenSequence& Join(TweenHandle tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);

    // Seconds from the start of the sequence to its last step's end.
    float Duration() const { return _end; }
    bool IsAlive() const;
    void Kill(bool complete = false);

  private:
    void Place(TweenHandle& tween, float at);

    TweenTarget _owner;
    std::vector<TweenHandle> _steps;
    float _end = 0;        // when everything so far has ended
    float _lastStart = 0;  // when the last appended step starts
    bool _endless = false;
};

}  // namespace engine
