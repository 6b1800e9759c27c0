#pragma once

// A structure-aware mutator for inputs of the form "<path>\n<JSON text>": it parses the JSON,
// changes one value, key or nesting inside it and writes it back, so that mutations reach past
// the parser into the loader, the checks and the running game. Text that does not parse is
// left to libFuzzer's own byte mutations. Include it in exactly one file of a fuzz target.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace jsonmutator {

using Json = nlohmann::ordered_json;

// Every node of the document, parents before children.
inline void Collect(Json& node, std::vector<Json*>& nodes, std::vector<std::string>& keys,
                    std::vector<std::string>& strings) {
  std::vector<Json*> stack{&node};
  while (!stack.empty() && nodes.size() < 20000) {
    Json* at = stack.back();
    stack.pop_back();
    nodes.push_back(at);
    if (at->is_object()) {
      for (auto it = at->begin(); it != at->end(); ++it) {
        keys.push_back(it.key());
        stack.push_back(&it.value());
      }
    } else if (at->is_array()) {
      for (auto& child : *at) stack.push_back(&child);
    } else if (at->is_string()) {
      strings.push_back(at->get<std::string>());
    }
  }
}

// Numbers at the edges of what the loader and the game read: counts, 32-bit limits, floats
// past their range, fractions where whole numbers belong.
inline Json EdgeNumber(std::mt19937& rng) {
  static const double values[] = {
      0,    -1,    1,   2,          0.5,         -0.5,         1e-7, 1e-45, 60,    1000,
      1001, 65536, 1e6, 2147483647, 2147483648., -2147483649., 1e39, -1e39, 1e308, 4294967836.};
  const std::size_t pick = rng() % (std::size(values) + 2);
  if (pick == std::size(values)) return Json(static_cast<std::int64_t>(rng()) - (1 << 30));
  if (pick == std::size(values) + 1) return Json(std::numeric_limits<std::uint64_t>::max());
  return Json(values[pick]);
}

// A value's text; strings mutated byte by byte may no longer be UTF-8 and get replacement
// characters.
inline std::string Text(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

inline std::string Pick(const std::vector<std::string>& from, std::mt19937& rng,
                        const char* fallback) {
  return from.empty() ? fallback : from[rng() % from.size()];
}

inline std::string MutateBytes(std::string text, std::size_t room) {
  text.resize(text.size() + room);
  const std::size_t size = LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()),
                                            text.size() - room, text.size());
  text.resize(size);
  return text;
}

// One change somewhere in the document.
inline void MutateOnce(Json& doc, std::mt19937& rng) {
  std::vector<Json*> nodes;
  std::vector<std::string> keys, strings;
  Collect(doc, nodes, keys, strings);
  Json& node = *nodes[rng() % nodes.size()];
  switch (rng() % 10) {
    case 0:  // a number at an edge
      node = EdgeNumber(rng);
      break;
    case 1:  // another name the document uses (an asset, an object path, a type)
      node = Pick(strings, rng, "");
      break;
    case 2:  // a string changed byte by byte
      node = MutateBytes(node.is_string() ? node.get<std::string>() : Text(node), 16);
      break;
    case 3: {  // another kind of value
      static const Json kinds[] = {nullptr, true, false, Json::array(), Json::object(), "x", 0};
      node = kinds[rng() % std::size(kinds)];
      break;
    }
    case 4:  // a key renamed to another the document knows, or mangled
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<long>(rng() % node.size()));
        const std::string from = it.key();
        Json value = it.value();
        node.erase(from);
        const std::string to = rng() % 2 ? Pick(keys, rng, "name") : MutateBytes(from, 8);
        node[to] = std::move(value);
      }
      break;
    case 5:  // a member or element dropped
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<long>(rng() % node.size()));
        node.erase(it);
      } else if (node.is_array() && !node.empty()) {
        node.erase(node.begin() + static_cast<long>(rng() % node.size()));
      }
      break;
    case 6:  // a subtree copied into a list or object: duplicates, bigger files
      if (node.is_array()) {
        node.push_back(*nodes[rng() % nodes.size()]);
      } else if (node.is_object()) {
        node[Pick(keys, rng, "children")] = *nodes[rng() % nodes.size()];
      }
      break;
    case 7: {  // deeper nesting, now and then past the loader's limit
      const int depth =
          rng() % 8 == 0 ? 200 + static_cast<int>(rng() % 120) : 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < depth; ++i)
        node = rng() % 2 ? Json::array({node}) : Json{{"children", Json::array({node})}};
      break;
    }
    case 8:  // a list grown or emptied
      if (node.is_array() && !node.empty()) {
        const Json first = node.front();
        const std::size_t copies = rng() % 3 == 0 ? 0 : 1 + rng() % 64;
        if (copies == 0) node = Json::array();
        for (std::size_t i = 0; i < copies; ++i) node.push_back(first);
      }
      break;
    default:  // a number nudged
      if (node.is_number())
        node = node.get<double>() * (rng() % 2 ? -1 : 2) + (rng() % 3);
      else
        node = EdgeNumber(rng);
      break;
  }
}

}  // namespace jsonmutator

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  std::mt19937 rng(seed);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  // One time in eight, and whenever the text is no JSON, libFuzzer's byte mutations.
  if (newline != std::string_view::npos && rng() % 8 != 0) {
    jsonmutator::Json doc = jsonmutator::Json::parse(input.substr(newline + 1), nullptr, false);
    if (!doc.is_discarded()) {
      const int changes = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < changes; ++i) jsonmutator::MutateOnce(doc, rng);
      const std::string text =
          std::string(input.substr(0, newline + 1)) + jsonmutator::Text(doc, rng() % 2 ? -1 : 1);
      if (text.size() <= maxSize) {
        std::memcpy(data, text.data(), text.size());
        return text.size();
      }
    }
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}
