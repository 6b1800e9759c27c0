/*
 * Holds a list that is loaded from data and then edited in play through Add and Remove, with a
 * float version that offers both as operations. Add leaves the list alone when an equal item is
 * already there.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace Quorvel::ReferenceSystem {

// A shared list that components fill and read. Objects compare by identity, values by value.
template <class T>
class RuntimeSet : public platform::Asset {
 public:
  std::vector<T> Items;

  void Add(T t) {
    if (std::find(Items.begin(), Items.end(), t) == Items.end()) Items.push_back(std::move(t));
  }
  void Remove(T t) {
    // Only the first match goes, and the rest keep their order. Floats must be exactly equal to
    // match.
    auto it = std::find(Items.begin(), Items.end(), t);
    if (it != Items.end()) Items.erase(it);
  }

  template <class Self>
  static void DescribeSet(platform::TypeBuilder<Self>& t) {
    t.Field("Items", &RuntimeSet::Items)
        .Explain("the members the run starts with; Add and Remove change them until the run ends");
  }
};

}  // namespace Quorvel::ReferenceSystem

class FloatSet : public Quorvel::ReferenceSystem::RuntimeSet<float> {
 public:
  static void Describe(platform::TypeBuilder<FloatSet>& t) {
    DescribeSet(t);
    t.Operation("Add", &FloatSet::Add);
    t.Operation("Remove", &FloatSet::Remove);
  }
};
