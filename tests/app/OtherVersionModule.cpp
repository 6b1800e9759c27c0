// A window module whose table is of another version than this build's, for the loader's check
// in WindowModule_test.cpp: nothing but the version is filled in, since nothing else may be read.

#include "platform/backends/WindowBackends.h"

namespace {

tf_window_backends OtherVersion() {
  tf_window_backends table{};
  table.version = TF_WINDOW_BACKENDS_VERSION + 1;
  return table;
}

const tf_window_backends kTable = OtherVersion();

}  // namespace

extern "C" __attribute__((visibility("default"))) const tf_window_backends* tf_window_module() {
  return &kTable;
}
