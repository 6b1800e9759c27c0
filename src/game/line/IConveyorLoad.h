#pragma once

// Something a conveyor's part carries that comes off when the part goes back to the start of
// the belt (a phone box's cover). The conveyor knows loads only through this.
class IConveyorLoad {
 public:
  virtual ~IConveyorLoad() = default;
  virtual void ClearLoad() = 0;
};
