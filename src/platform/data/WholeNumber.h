#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace platform {

// A JSON number that is a whole number from `low` to `high`, however it is written (`2`, `2.0`,
// `1e2`), as the data files and the save file both read one; nullopt for anything else.
template <class Json>
std::optional<std::int64_t> WholeNumberIn(const Json& j, std::int64_t low, std::int64_t high) {
  if (j.is_number_unsigned()) {
    const std::uint64_t u = j.template get<std::uint64_t>();
    if (high < 0 || u > static_cast<std::uint64_t>(high)) return std::nullopt;
    const auto v = static_cast<std::int64_t>(u);
    return v >= low ? std::optional<std::int64_t>(v) : std::nullopt;
  }
  if (j.is_number_integer()) {
    const std::int64_t v = j.template get<std::int64_t>();
    return v >= low && v <= high ? std::optional<std::int64_t>(v) : std::nullopt;
  }
  if (!j.is_number_float()) return std::nullopt;
  const double d = j.template get<double>();
  // Bounds of 32 bits are exact doubles; checked before the cast, which past them is undefined.
  if (!(std::floor(d) == d) || d < static_cast<double>(low) || d > static_cast<double>(high))
    return std::nullopt;
  return static_cast<std::int64_t>(d);
}

}  // namespace platform
