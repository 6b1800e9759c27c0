// The input-script parser on any text: it must give a script whose every event is one the
// runner can deliver (frames from 1 and never going back, screen fractions from 0 to 1,
// pointers 0 to 31, each down before its up) or refuse it with a message naming the line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  app::InputScript script;
  try {
    script = app::InputScript::Parse(text, "fuzz.txt");
  } catch (const std::invalid_argument& e) {
    if (std::string(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  long last = 1;
  std::set<int> down;
  for (const app::InputEvent& e : script.Events()) {
    if (e.frame < last) std::abort();
    last = e.frame;
    if (e.kind != app::InputEvent::Kind::Pointer) continue;
    const platform::PointerEvent& p = e.pointer;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
      std::abort();
    if (p.pointer < 0 || p.pointer > 31) std::abort();
    const bool isDown = p.kind == platform::PointerEvent::Kind::Down;
    if (isDown ? !down.insert(p.pointer).second : down.erase(p.pointer) == 0) std::abort();
  }
  return 0;
}
