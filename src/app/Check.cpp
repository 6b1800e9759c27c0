#include "app/Check.h"

#include <ostream>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"

namespace app {

int RunCheck(const std::string& dataDir, std::ostream& out) {
  platform::DataErrors errors;
  auto data = platform::DataCatalog::Load(dataDir, &errors);
  {
    platform::Engine engine(*data);
    engine.CheckData(&errors);
  }
  for (const auto& e : errors.All()) out << e.what() << '\n';
  const std::size_t count = errors.All().size();
  if (count > 0) {
    out << dataDir << ": " << count << (count == 1 ? " error" : " errors") << '\n';
    return 3;
  }
  out << dataDir << ": no errors (" << data->SceneDefs().size() << " scenes, "
      << data->TemplateDefs().size() << " templates, " << data->Assets().Count()
      << " assets and resources)\n";
  return 0;
}

}  // namespace app
