#include "app/RunInput.h"

#include "app/Autoplayer.h"

namespace app {

void RunInput::BeforeFrame(long frame, platform::Engine& engine) {
  quit_ = cursor_.Deliver(frame, engine);
  if (autoplayer_) autoplayer_->BeforeFrame(engine, frame);
}

bool RunInput::EndsRun(bool frameLimited) const {
  return quit_ || (autoplayer_ && autoplayer_->IsDone() && !frameLimited);
}

}  // namespace app
