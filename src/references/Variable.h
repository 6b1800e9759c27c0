#pragma once

#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace Quorvel::ReferenceSystem {

// A shared value. Its starting value is stored data; changes stay in memory for the run.
template <class T>
class Variable : public platform::Asset {
 public:
  const T& Value() const { return _value; }
  void SetValue(T value) { _value = value; }
  // The value the data gave it, whatever the run has set since: what a load may check.
  const T& StoredValue() const { return stored_; }

  template <class Self>
  static void DescribeVariable(platform::TypeBuilder<Self>& t) {
    t.Field(
         "_value",
         +[](Self& self, const nlohmann::json& j, platform::LoadContext& ctx) {
           Variable& v = self;
           platform::FieldCodec<T>::Read(j, v._value, ctx);
           v.stored_ = v._value;
         },
         [] {
           auto s = platform::schema::Of<T>();
           s["default"] = platform::schema::Written(T{});
           return s;
         }())
        .Explain("the value the run starts with; SetValue changes it until the run ends");
    t.Operation("SetValue", &Variable::SetValue);
  }

 private:
  T _value{};
  T stored_{};
};

class FloatVariable : public Variable<float> {
 public:
  static void Describe(platform::TypeBuilder<FloatVariable>& t) { DescribeVariable(t); }
};

// A data error at `field` unless the variable it names (when set) stores a time above 0 s: one
// that play divides by. `what` says what the time is, for the message. The stored value is
// checked, so a level loaded later in the run does not fail on what the run has set.
void RequireTimeAboveZero(const platform::Handle<FloatVariable>& variable, const char* field,
                          const char* what, platform::LoadContext& ctx);

}  // namespace Quorvel::ReferenceSystem
