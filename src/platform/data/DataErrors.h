#pragma once

#include <utility>
#include <vector>

#include "platform/data/Errors.h"

namespace platform {

// Where the loader sends the data errors it finds. Without one (a null pointer) the first error
// is thrown, as start-up wants; a check passes one to collect every error and go on past each.
class DataErrors {
 public:
  // Runs one step of the load. A DataError it throws is collected when `errors` is set (the
  // step is then abandoned and false returned), else it goes on up unchanged.
  template <class Step>
  static bool Guard(DataErrors* errors, Step&& step) {
    if (!errors) {
      std::forward<Step>(step)();
      return true;
    }
    try {
      std::forward<Step>(step)();
      return true;
    } catch (const DataError& e) {
      errors->errors_.push_back(e);
      return false;
    }
  }
  // Reports one error: collected, or thrown without a collector.
  static void Report(DataErrors* errors, DataError error) {
    if (!errors) throw error;
    errors->errors_.push_back(std::move(error));
  }

  const std::vector<DataError>& All() const { return errors_; }
  bool Empty() const { return errors_.empty(); }

 private:
  std::vector<DataError> errors_;
};

}  // namespace platform
