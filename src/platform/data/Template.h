/*
 * Lets a setting name a template: TemplateRef holds just the name, and its codec fills it in while
 * settings load, once the load context has found a template of that name.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/TypeBuilder.h"

namespace platform {

struct TemplateDef;

// A template object named in settings (data/templates/<Name>.json); the loader checks it exists.
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  bool IsSet() const { return !name_.empty(); }

 private:
  // The codec writes name_ directly, as there is no setter.
  friend struct FieldCodec<TemplateRef>;
  std::string name_;
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx) {
    detail::ExpectKind(j, j.is_string(), "the name of a template", ctx);
    // get_ref throws unless the value is a string, so the kind is checked first.
    const auto& name = j.get_ref<const std::string&>();
    if (!ctx.FindTemplate(name)) ctx.Fail("no template named \"" + name + "\" in templates/");
    out.name_ = name;
  }
  static nlohmann::json Schema() {
    return schema::Typed({"string"}, "the name of a template (templates/<Name>.json)");
  }
};

}  // namespace platform
