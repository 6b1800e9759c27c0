/*
 * Tweens the opacity of the CanvasGroup on its own object and raises one channel as fades reach
 * their end. FadeOut and FadeInOut run a whole fade by themselves, while Cover and Uncover leave
 * the moment of clearing to the caller. OnCreate has to run first, as it finds the group that the
 * fades write to. _legTween holds only the legs of Cover and Uncover.
 */
#include "game/flow/Fader.h"

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(Fader);

void Fader::Describe(platform::TypeBuilder<Fader>& t) {
  t.Field("_alphaFadeTime", &Fader::_alphaFadeTime).Explain("the duration of each fade leg", "s");
  t.Field("_onFadeDone", &Fader::_onFadeDone)
      .Explain(
          "raised when the overlay is opaque (FadeInOut, Cover) or, for the first FadeOut, clear");
  t.Operation("FadeOut", &Fader::FadeOut);
  t.Operation("FadeInOut", &Fader::FadeInOut);
  t.Operation("Cover", &Fader::Cover);
  t.Operation("Uncover", &Fader::Uncover);
}

void Fader::OnCreate() {
  _canvasGroup = Object().GetComponent<platform::CanvasGroup>();
  // Found, not set in data: a missing one is reported as what the object lacks.
  _canvasGroup.SetSite(std::make_shared<const std::string>(
      Label() + ", field '_canvasGroup' (a CanvasGroup on the fader's own object)"));
}

void Fader::FadeOut() {
  // The clear-only path below is taken once per instance; later calls become a full cover and
  // clear.
  if (!_firstFade) {
    FadeInOut();
    return;
  }
  _canvasGroup->SetAlpha(1);
  // The callback captures the channel's handle and not the fader, so it reads no member of the
  // fader when the tween ends.
  platform::Handle<Quorvel::Event::VoidEvent> done = _onFadeDone;
  GetEngine()
      .Tweens()
      .Fade(*_canvasGroup, 0, _alphaFadeTime)
      .SetEase(platform::Ease::InOutSine)
      .OnComplete([done] { done->Raise(); });
  _firstFade = false;
}

void Fader::FadeInOut() {
  // Starts from clear whatever the present opacity, unlike Cover, which goes on from where the
  // overlay stands.
  _canvasGroup->SetAlpha(0);
  platform::Handle<Fader> self(this);
  GetEngine()
      .Tweens()
      .Fade(*_canvasGroup, 1, _alphaFadeTime)
      .SetEase(platform::Ease::InOutSine)
      .OnComplete([self] {
        // Raised between the two legs, at full opacity, so listeners can swap what lies beneath
        // unseen.
        self->_onFadeDone->Raise();
        // The raise may have unloaded the fader's scene; the clearing leg needs it alive.
        if (Fader* fader = self.Get())
          fader->GetEngine()
              .Tweens()
              .Fade(*fader->_canvasGroup, 0, fader->_alphaFadeTime)
              .SetEase(platform::Ease::InOutSine);
      });
}

void Fader::Cover() {
  // A leg still running would fight this one over the opacity.
  _legTween.Kill();
  platform::Handle<Quorvel::Event::VoidEvent> done = _onFadeDone;
  _legTween = GetEngine()
                  .Tweens()
                  .Fade(*_canvasGroup, 1, _alphaFadeTime)
                  .SetEase(platform::Ease::InOutSine)
                  .OnComplete([done] { done->Raise(); });
}

void Fader::Uncover() {
  _legTween.Kill();
  // The leg starts at the present opacity, so there is no jump: called halfway through a Cover
  // that began at 0, it turns back from 0.5 and still takes the full _alphaFadeTime.
  _legTween = GetEngine()
                  .Tweens()
                  .Fade(*_canvasGroup, 0, _alphaFadeTime)
                  .SetEase(platform::Ease::InOutSine);
}
