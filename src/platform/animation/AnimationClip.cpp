/*
 * Reads an animation clip from data and writes its curves onto transforms at a given time.
 * ReadCurves turns each entry into a path, a property with one axis, and keys. Sample maps the
 * time into the clip, finds each curve's target below the root and lets Apply set that one number.
 * Sample is const and takes the time from its caller, so playing a clip does not change it.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>

#include "platform/object/SceneObject.h"

namespace platform {

TF_REGISTER_ASSET(AnimationClip);

namespace {

struct PropertyName {
  const char* name;
  AnimationClip::Property property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimationClip::Property::LocalPosition},
    {"localScale", AnimationClip::Property::LocalScale},
    {"localEulerAngles", AnimationClip::Property::LocalEulerAngles}};

float& Axis(Vector3& v, int axis) {
  return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

}  // namespace

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
  t.Field("length", &AnimationClip::length_).Explain("the clip's duration", "s");
  t.Field("loop", &AnimationClip::loop_).Explain("the clip starts again when it ends");
  t.Field("curves", &AnimationClip::ReadCurves,
          schema::Typed({"array"}, "curves: {\"path\", \"property\", \"keys\"}"))
      .Explain(
          "what the clip moves: each curve sets a transform property of the object at its path "
          "from the object that plays the clip, over the clip's time");
}

void AnimationClip::ReadCurves(AnimationClip& self, const nlohmann::json& value, LoadContext& ctx) {
  detail::ExpectKind(value, value.is_array(), "a list of curves", ctx);
  // Emptied first, so reading again replaces the curves instead of adding to them.
  self.curves_.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto scope = ctx.Enter(i);
    const auto& entry = value[i];
    detail::ExpectKind(entry, entry.is_object(), "a curve {\"path\", \"property\", \"keys\"}", ctx);
    Curve curve;
    for (const auto& [key, field] : entry.items()) {
      auto keyScope = ctx.Enter(key);
      if (key == "path") {
        FieldCodec<std::string>::Read(field, curve.path, ctx);
      } else if (key == "property") {
        std::string text;
        FieldCodec<std::string>::Read(field, text, ctx);
        // "localScale.y" splits into the base localScale and the axis y. Without a dot the base is
        // the whole text and the axis stays empty, which the check below refuses.
        const auto dot = text.find('.');
        const std::string base = text.substr(0, dot);
        const std::string axis = dot == std::string::npos ? "" : text.substr(dot + 1);
        bool known = false;
        for (const auto& p : kProperties) {
          if (base != p.name) continue;
          curve.property = p.property;
          known = true;
        }
        if (!known || (axis != "x" && axis != "y" && axis != "z"))
          ctx.Fail("unknown property \"" + text +
                   "\" (expected localPosition, localScale or localEulerAngles with .x, .y or .z)");
        // The three letters are consecutive, so x, y and z become 0, 1 and 2, the indices Axis
        // expects.
        curve.axis = axis[0] - 'x';
      } else if (key == "keys") {
        FieldCodec<AnimationCurve>::ReadKeys(field, curve.curve, ctx);
      } else {
        ctx.Fail("unknown key \"" + key + "\" in a clip's curve (expected path, property, keys)");
      }
    }
    // `path` may be left out: it then stays empty, and Sample takes the root itself as the target.
    if (!entry.contains("property") || !entry.contains("keys"))
      ctx.Fail("a clip's curve needs a \"property\" and its \"keys\"");
    self.curves_.push_back(std::move(curve));
  }
}

float AnimationClip::ClipTime(float time) const {
  if (loop_ && length_ > 0) {
    const float at = std::fmod(time, length_);
    return at < 0 ? at + length_ : at;
  }
  return time > length_ ? length_ : time;
}

// Reads the whole vector, replaces one axis and writes it back, so separate curves for x and y of
// one property work together. If two curves set the same axis, the later one in the list wins.
void AnimationClip::Apply(const Curve& c, Transform& t, float clipTime) {
  const float v = c.curve.Evaluate(clipTime);
  switch (c.property) {
    case Property::LocalPosition: {
      Vector3 p = t.LocalPosition();
      Axis(p, c.axis) = v;
      t.SetLocalPosition(p);
      break;
    }
    case Property::LocalScale: {
      Vector3 s = t.LocalScale();
      Axis(s, c.axis) = v;
      t.SetLocalScale(s);
      break;
    }
    case Property::LocalEulerAngles: {
      Vector3 e = t.LocalEulerAngles();
      Axis(e, c.axis) = v;
      t.SetLocalEulerAngles(e);
      break;
    }
  }
}

void AnimationClip::Sample(SceneObject& root, float time) const {
  const float at = ClipTime(time);
  for (const auto& c : curves_) {
    // The path is walked anew on each call. A target that is not found is skipped, and the
    // remaining curves still apply.
    SceneObject* target = c.path.empty() ? &root : root.FindPath(c.path);
    if (target) Apply(c, target->GetTransform(), at);
  }
}

}  // namespace platform
