#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/BlockPool.h"

namespace platform::services {

// A class-level notification of an outside service: handlers are added and removed while the
// program runs and are called in the order they were added. A handler added or removed while a
// raise is under way takes effect from the next raise, because each raise works on a copy.
template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;
  // Names one added handler, so it can remove itself.
  using Token = std::uint64_t;

  Token Add(Handler handler) {
    const Token token = ++lastToken_;
    handlers_.emplace_back(token, std::make_shared<const Handler>(std::move(handler)));
    return token;
  }
  void Remove(Token token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }
  bool HasHandlers() const { return !handlers_.empty(); }
  void Clear() { handlers_.clear(); }

  void Raise(Args... args) const {
    // The copy's storage comes from the block pool and it shares the handlers rather than
    // copying them (a handler holding a handle is too large to copy without the heap): a raise
    // in play takes nothing from the heap.
    const std::vector<Entry, PoolAllocator<Entry>> copy(handlers_.begin(), handlers_.end());
    for (const auto& entry : copy) (*entry.second)(args...);
  }

 private:
  using Entry = std::pair<Token, std::shared_ptr<const Handler>>;
  std::vector<Entry> handlers_;
  Token lastToken_ = 0;
};

}  // namespace platform::services
