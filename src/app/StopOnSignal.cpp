#include "app/StopOnSignal.h"

#include <csignal>

namespace app {

namespace {
volatile std::sig_atomic_t requested = 0;
struct sigaction previousInt {
}, previousTerm{};

void Request(int) {
  requested = 1;
}
}  // namespace

StopOnSignal::StopOnSignal() {
  requested = 0;
  struct sigaction action {};
  action.sa_handler = Request;
  sigemptyset(&action.sa_mask);
  // The first signal is heard; a second finds the default and kills.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

StopOnSignal::~StopOnSignal() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

bool StopOnSignal::Requested() {
  return requested != 0;
}

}  // namespace app
