#include "platform/services/ServiceSettings.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"

namespace platform::services {

float ServiceSeconds(std::string_view key, float fallback) {
  const Engine* engine = Engine::Running();
  if (!engine) return fallback;
  const nlohmann::json& services = engine->Data().Game().services;
  if (!services.is_object() || !services.contains(key)) return fallback;
  const nlohmann::json& value = services.at(std::string(key));
  if (!value.is_number() || value.get<double>() < 0)
    throw DataError("game.json", "/services/" + std::string(key),
                    "expected a number of seconds >= 0, found " + value.dump());
  return value.get<float>();
}

}  // namespace platform::services
