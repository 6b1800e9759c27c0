#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Log.h"

namespace platform {

// Everything one run works on that code without an engine in hand reaches: the random stream,
// the log and trace sinks, the persistent data path, and the state of the layers above (the
// built-in resources, the device outputs, the services' stand-ins, the save store), each declared
// beside its own code and made here on its first use. The runner makes one for each run and
// makes it current on the run's thread for the run's scope; nothing else holds run state.
class RunContext {
 public:
  using TraceSink = std::function<void(std::string_view kind, std::string_view text)>;

  // The shared stream starts seeded with `seed`.
  explicit RunContext(std::uint64_t seed = 1);
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // The context current on this thread. Using one where none is current is a bug of the host
  // (every entry point makes one), so it stops the program naming it.
  static RunContext& Current();
  // The current context, or nullptr outside any run (for what speaks without one: the log).
  static RunContext* Find();

  // Makes a context current on this thread until the scope ends, then the one before again.
  class Scope {
   public:
    explicit Scope(RunContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    RunContext* previous_;
  };

  // Where the shared random stream stands.
  struct Stream {
    std::uint64_t state = 0;
    std::uint64_t inc = 0;
  };
  Stream random;
  // Without a log sink lines go to stderr, so a library used on its own still speaks.
  Log::Sink logSink;
  TraceSink traceSink;
  bool traceEnabled = false;
  std::string persistentDataPath;

  // The state a layer above keeps for the run, made with its defaults on first use. Made in the
  // context's own storage, so that a first use in a steady frame takes nothing from the heap.
  template <class T>
  T& State() {
    static_assert(alignof(T) <= alignof(std::max_align_t),
                  "the context's storage is not aligned for it");
    static const std::size_t id = NextStateId();
    if (void* made = states_[Checked(id)].object) return *static_cast<T*>(made);
    void* room = Room(sizeof(T), alignof(T));
    T* made = std::construct_at(static_cast<T*>(room));
    states_[id] = {made, [](void* p) { std::destroy_at(static_cast<T*>(p)); }};
    madeOrder_[made_++] = id;
    return *made;
  }

 private:
  struct Made {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static constexpr std::size_t kStates = 64;
  static constexpr std::size_t kRoom = 8192;

  static std::size_t NextStateId();
  static std::size_t Checked(std::size_t id);
  void* Room(std::size_t size, std::size_t align);

  std::array<Made, kStates> states_{};
  std::array<std::size_t, kStates> madeOrder_{};
  std::size_t made_ = 0;
  std::size_t used_ = 0;
  alignas(std::max_align_t) std::byte room_[kRoom];
};

}  // namespace platform
