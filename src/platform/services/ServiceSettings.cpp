/*
 * Looks up a service's delay in the engine's game data, and returns the caller's fallback if the
 * section is not an object or lacks the key.
 */
#include "platform/services/ServiceSettings.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"

namespace platform::services {

float ServiceSeconds(const Engine& engine, std::string_view key, float fallback) {
  const nlohmann::json& services = engine.Data().Game().services;
  if (!services.is_object() || !services.contains(key)) return fallback;
  // Checked when the data directory was loaded.
  return services.at(std::string(key)).get<float>();
}

}  // namespace platform::services
