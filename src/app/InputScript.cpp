/*
 * Turns the text of an input script into events in frame order and plays them into the engine
 * frame by frame. Parsing throws at the first line it cannot accept, so a parsed list never goes
 * back in frames and lifts only pointers that are down. InputCursor relies on that order: it keeps
 * one position in the list and only moves it forward, so Deliver has to be called for the frames
 * in turn.
 */
#include "app/InputScript.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/Recorder.h"
#include "platform/base/Files.h"
#include "platform/base/FloatText.h"
#include "platform/core/Engine.h"

namespace app {

namespace {
// The whole word as a number, or nothing: "3abc", "0x1f" and "0.5x" are not numbers.
template <class T>
std::optional<T> WholeWord(const std::string& word) {
  T value{};
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // For "3abc" the conversion itself succeeds with 3 and stops at the a, so the check of the end
  // is what refuses it. A number too large for T fails through ec.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A screen fraction: finite, from 0 (top or left edge) to 1.
std::optional<float> Fraction(const std::string& word) {
  // Float from_chars is missing from some standard libraries (the web build's).
  const std::optional<float> value = platform::ParseFloat(word);
  // A NaN is neither below 0 nor above 1, so the range tests alone would let it through.
  if (!value || !std::isfinite(*value) || *value < 0 || *value > 1) return std::nullopt;
  return value;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  // A byte-order mark, as some editors save text, is no part of the first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                            : text);
  std::string line;
  int lineNo = 0;
  long lastFrame = 0;
  std::set<int> down;
  while (std::getline(lines, line)) {
    ++lineNo;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      throw std::invalid_argument(fileName + ":" + std::to_string(lineNo) + ": " + why);
    };
    InputEvent e;
    const std::optional<long> frame = WholeWord<long>(w[0]);
    if (!frame || *frame < 1)
      fail("a line starts with a frame number of 1 or more, got \"" + w[0] + "\"");
    e.frame = *frame;
    // Equal frames pass: several events may share a frame and keep the order of the text.
    if (e.frame < lastFrame) fail("frames must not go backwards");
    lastFrame = e.frame;
    if (w.size() < 2) fail("a frame number needs an event: down, up, focus, dt or quit");
    const std::string& kind = w[1];
    if (kind == "down" || kind == "up") {
      e.kind = InputEvent::Kind::Pointer;
      e.pointer.kind =
          kind == "down" ? platform::PointerEvent::Kind::Down : platform::PointerEvent::Kind::Up;
      // The count includes the frame and the kind, so 3 would be an x without a y. With 2 the
      // event keeps the position and pointer that PointerEvent starts with.
      if (w.size() != 2 && w.size() != 4 && w.size() != 5)
        fail(kind + " takes nothing, or x y, or x y pointer");
      if (w.size() >= 4) {
        const std::optional<float> x = Fraction(w[2]);
        const std::optional<float> y = Fraction(w[3]);
        if (!x || !y)
          fail("x and y are screen fractions from 0 to 1, got \"" + w[2] + "\" \"" + w[3] + "\"");
        e.pointer.x = *x;
        e.pointer.y = *y;
      }
      if (w.size() == 5) {
        const std::optional<int> pointer = WholeWord<int>(w[4]);
        if (!pointer || *pointer < 0 || *pointer > 31)
          fail("pointer must be a whole number from 0 to 31, got \"" + w[4] + "\"");
        e.pointer.pointer = *pointer;
      }
      const int p = e.pointer.pointer;
      // insert reports false for a pointer already held: "3 down" and then "5 down" fails at the
      // second line, as both mean the same default pointer.
      if (kind == "down" && !down.insert(p).second)
        fail("pointer " + std::to_string(p) + " is already down");
      if (kind == "up" && down.erase(p) == 0) fail("pointer " + std::to_string(p) + " is not down");
    } else if (kind == "focus") {
      if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) fail("focus takes lost or gained");
      e.kind = InputEvent::Kind::Focus;
      e.focused = w[2] == "gained";
    } else if (kind == "dt") {
      const std::optional<float> seconds =
          w.size() == 3 ? platform::ParseFloat(w[2]) : std::nullopt;
      if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds > 10)
        fail("dt takes the frame's seconds, from 0 to 10");
      e.kind = InputEvent::Kind::FrameTime;
      e.seconds = *seconds;
    } else if (kind == "quit") {
      if (w.size() != 2) fail("quit takes nothing");
      e.kind = InputEvent::Kind::Quit;
    } else {
      fail("unknown event \"" + kind + "\" (expected down, up, focus, dt or quit)");
    }
    script.events_.push_back(e);
  }
  return script;
}

// A read that fails with runtime_error is rethrown as invalid_argument, the type Parse throws, so
// one handler covers an unreadable file and a bad line.
InputScript InputScript::Load(const std::string& path) {
  std::string text;
  try {
    text = platform::Files::ReadRegularFile(path);
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(path + ": cannot be read: " + e.what());
  }
  return Parse(text, path);
}

bool InputCursor::Deliver(long frame, platform::Engine& engine) {
  bool quit = false;
  if (!events_) return quit;
  const std::vector<InputEvent>& events = *events_;
  // Only an exact match is played: an event whose frame was skipped would stay next and hold back
  // all after it.
  for (; next_ < events.size() && events[next_].frame == frame; ++next_) {
    const InputEvent& e = events[next_];
    if (recorder_) recorder_->Record(frame, e);
    // The loop goes on after a quit, so later events of the same frame are still recorded and
    // delivered.
    if (e.kind == InputEvent::Kind::Quit)
      quit = true;
    else if (e.kind == InputEvent::Kind::Focus)
      engine.QueueFocus(e.focused);
    else if (e.kind == InputEvent::Kind::FrameTime)
      frameTime_ = e.seconds;
    else
      engine.QueuePointer(e.pointer);
  }
  return quit;
}

// Searches the whole list, since Parse accepts lines after a quit; the answer does not change as
// events are delivered.
bool InputCursor::HasQuit() const {
  if (!events_) return false;
  for (const InputEvent& e : *events_)
    if (e.kind == InputEvent::Kind::Quit) return true;
  return false;
}

// The list is in frame order, so its last event has the highest frame. Parse takes no frame below
// 1, which leaves 0 free to mean none.
long InputCursor::LastFrame() const {
  return events_ && !events_->empty() ? events_->back().frame : 0;
}

}  // namespace app
