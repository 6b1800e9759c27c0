#include "platform/base/RunContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/base/Files.h"
#include "platform/base/Random.h"

namespace platform {

namespace {

// The one piece of per-thread state: which run this thread works for.
thread_local RunContext* current = nullptr;

// The platform names no program: the line says what broke, as a broken invariant's does.
[[noreturn]] void Stop(const char* why) {
  std::fprintf(stderr, "run context: %s\n", why);
  std::fflush(stderr);
  std::abort();
}

}  // namespace

RunContext::RunContext(std::uint64_t seed) {
  const Scope scope(*this);
  Random::Seed(seed);
}

RunContext::~RunContext() {
  // The later state may point into the earlier (a store's hooks, a resource handle): last made,
  // first gone.
  const Scope scope(*this);
  while (made_ > 0) {
    Made& m = states_[madeOrder_[--made_]];
    m.destroy(m.object);
    m.object = nullptr;
  }
}

RunContext& RunContext::Current() {
  if (!current) Stop("no run context is current on this thread (an entry point must make one)");
  return *current;
}

RunContext* RunContext::Find() {
  return current;
}

RunContext::Scope::Scope(RunContext& context) : previous_(current) {
  current = &context;
}

RunContext::Scope::~Scope() {
  current = previous_;
}

std::size_t RunContext::NextStateId() {
  // Ids are handed out once per state type, by any thread; the type registry's kind of state.
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}

std::size_t RunContext::Checked(std::size_t id) {
  if (id >= kStates) Stop("more kinds of run state than a run context has places for");
  return id;
}

void* RunContext::Room(std::size_t size, std::size_t align) {
  const std::size_t at = (used_ + align - 1) / align * align;
  if (at + size > kRoom) Stop("the run state outgrew the run context's storage");
  used_ = at + size;
  return room_ + at;
}

// Beside the context that holds it, so that Files.cpp needs no run (the window module carries
// its own copy of it).
std::string& Files::PersistentPath() {
  return RunContext::Current().persistentDataPath;
}

void Files::SetPersistentDataPath(std::string path) {
  PersistentPath() = std::move(path);
}

const std::string& Files::PersistentDataPath() {
  return PersistentPath();
}

}  // namespace platform
