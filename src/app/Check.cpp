#include "app/Check.h"

#include <memory>
#include <ostream>

#include "platform/base/RunContext.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"

namespace app {

namespace {

// A check's context speaks where its caller's does.
void SpeakAsCaller(platform::RunContext& own) {
  if (const platform::RunContext* caller = platform::RunContext::Find()) {
    own.logSink = caller->logSink;
    own.traceSink = caller->traceSink;
    own.traceEnabled = caller->traceEnabled;
  }
}

}  // namespace

CheckedData CheckDataDirectory(const std::string& dataDir) {
  platform::DataErrors errors;
  CheckedData checked;
  checked.data = platform::DataCatalog::Load(dataDir, &errors);
  {
    // A context of its own, so that a game that goes on running after the check finds its random
    // stream and resources as they were (a recorded session replays to the same trace); its lines
    // go where the caller's go.
    platform::RunContext own;
    SpeakAsCaller(own);
    const platform::RunContext::Scope scope(own);
    platform::Resources::Install(&checked.data->Assets());
    platform::Engine engine(*checked.data);
    engine.CheckData(&errors);
  }
  checked.errors = errors.All();
  return checked;
}

CheckInParts::CheckInParts(const platform::DataCatalog& data) {
  SpeakAsCaller(context_);
  const platform::RunContext::Scope scope(context_);
  platform::Resources::Install(&data.Assets());
  // Building runs no component, so the check needs no physics world.
  platform::EngineSettings settings;
  settings.physics = false;
  engine_ = std::make_unique<platform::Engine>(data, settings);
  parts_ = engine_->DataCheckParts();
}

CheckInParts::~CheckInParts() {
  const platform::RunContext::Scope scope(context_);
  engine_.reset();
}

void CheckInParts::Next() {
  const platform::RunContext::Scope scope(context_);
  engine_->CheckDataPart(next_++);
}

int RunCheck(const std::string& dataDir, std::ostream& out) {
  return WriteCheck(CheckDataDirectory(dataDir), dataDir, out);
}

int WriteCheck(const CheckedData& checked, const std::string& dataDir, std::ostream& out) {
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
