#pragma once

// A component below a factory part that is told the index of its part.
class ISettable {
 public:
  virtual ~ISettable() = default;
  virtual void Set(int index) = 0;
};
