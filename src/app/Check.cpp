#include "app/Check.h"

#include <ostream>

#include "platform/base/Random.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"

namespace app {

CheckedData CheckDataDirectory(const std::string& dataDir) {
  platform::DataErrors errors;
  CheckedData checked;
  checked.data = platform::DataCatalog::Load(dataDir, &errors);
  // An engine seeds the shared generator when it is made; a game that goes on running after the
  // check draws what it would have drawn (a recorded session replays to the same trace).
  const platform::Random::Position random = platform::Random::Tell();
  {
    platform::Engine engine(*checked.data);
    engine.CheckData(&errors);
  }
  platform::Random::Restore(random);
  checked.errors = errors.All();
  return checked;
}

int RunCheck(const std::string& dataDir, std::ostream& out) {
  const CheckedData checked = CheckDataDirectory(dataDir);
  for (const auto& e : checked.errors) out << e.what() << '\n';
  const std::size_t count = checked.errors.size();
  if (count > 0) {
    out << dataDir << ": " << count << (count == 1 ? " error" : " errors") << '\n';
    return 3;
  }
  const platform::DataCatalog& data = *checked.data;
  out << dataDir << ": no errors (" << data.SceneDefs().size() << " scenes, "
      << data.TemplateDefs().size() << " templates, " << data.Assets().Count()
      << " assets and resources)\n";
  return 0;
}

}  // namespace app
