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

  template <class Self>
  static void DescribeVariable(platform::TypeBuilder<Self>& t) {
    t.Field("_value", &Variable::_value);
    t.Operation("SetValue", &Variable::SetValue);
  }

 private:
  T _value{};
};

class FloatVariable : public Variable<float> {
 public:
  static void Describe(platform::TypeBuilder<FloatVariable>& t) { DescribeVariable(t); }
};

}  // namespace Quorvel::ReferenceSystem
