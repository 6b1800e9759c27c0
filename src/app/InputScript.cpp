#include "app/InputScript.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace app {

InputScript InputScript::Parse(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream lines(text);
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
    try {
      std::size_t used = 0;
      e.frame = std::stol(w[0], &used);
      if (used != w[0].size() || e.frame < 1) throw std::invalid_argument("frame");
    } catch (const std::exception&) {
      fail("a line starts with a frame number of 1 or more, got \"" + w[0] + "\"");
    }
    if (e.frame < lastFrame) fail("frames must not go backwards");
    lastFrame = e.frame;
    if (w.size() < 2) fail("a frame number needs an event: down, up, focus or quit");
    const std::string& kind = w[1];
    if (kind == "down" || kind == "up") {
      e.kind = InputEvent::Kind::Pointer;
      e.pointer.kind =
          kind == "down" ? platform::PointerEvent::Kind::Down : platform::PointerEvent::Kind::Up;
      if (w.size() != 2 && w.size() != 4 && w.size() != 5)
        fail(kind + " takes nothing, or x y, or x y pointer");
      try {
        if (w.size() >= 4) {
          e.pointer.x = std::stof(w[2]);
          e.pointer.y = std::stof(w[3]);
        }
        if (w.size() == 5) e.pointer.pointer = std::stoi(w[4]);
      } catch (const std::exception&) {
        fail("x and y are screen fractions and pointer a small whole number");
      }
      if (e.pointer.pointer < 0 || e.pointer.pointer > 31) fail("pointer must be 0 to 31");
      const int p = e.pointer.pointer;
      if (kind == "down" && !down.insert(p).second)
        fail("pointer " + std::to_string(p) + " is already down");
      if (kind == "up" && down.erase(p) == 0) fail("pointer " + std::to_string(p) + " is not down");
    } else if (kind == "focus") {
      if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) fail("focus takes lost or gained");
      e.kind = InputEvent::Kind::Focus;
      e.focused = w[2] == "gained";
    } else if (kind == "quit") {
      if (w.size() != 2) fail("quit takes nothing");
      e.kind = InputEvent::Kind::Quit;
    } else {
      fail("unknown event \"" + kind + "\" (expected down, up, focus or quit)");
    }
    script.events_.push_back(e);
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::invalid_argument(path + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), path);
}

}  // namespace app
