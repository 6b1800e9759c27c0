#include "app/Simulation.h"

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/Check.h"
#include "app/CommandLine.h"
#include "app/FrameCount.h"
#include "app/Wiring.h"
#include "app/autoplay/Hand.h"
#include "app/autoplay/PlayerSupport.h"
#include "events/IntEvent.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/RunContext.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "platform/physics/PhysicsWorld.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// The channel the levels publish their star grade on, as the menus' player hears it.
constexpr const char* kGradeChannel = "ScorePublished";
// A run that has published no grade after this much game time is given up as unfinished.
constexpr float kLongestLevelSeconds = 600;

struct RunOutcome {
  int grade = -1;  // -1: none published
  float seconds = 0;
  std::string firstError;
  bool hadError = false;
};

// One stream of seeds per level and run, whatever order the runs are played in.
std::uint64_t RunSeed(std::uint64_t seed, std::size_t level, long run) {
  std::uint64_t z = seed ^ (0x9e3779b97f4a7c15ULL * (level + 1)) ^
                    (0xc2b2ae3d27d4eb4fULL * static_cast<std::uint64_t>(run + 1));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The level manager's list in a scene's objects, if it has one.
std::optional<std::vector<std::string>> LevelListIn(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  if (const auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (const auto& c : *components) {
      if (!c.is_object() || c.value("type", "") != "LevelManager") continue;
      std::vector<std::string> levels;
      if (const auto list = c.find("_levels"); list != c.end() && list->is_array())
        for (const auto& name : *list)
          if (name.is_string()) levels.push_back(name.get<std::string>());
      return levels;
    }
  }
  if (const auto children = object.find("children");
      children != object.end() && children->is_array())
    for (const auto& child : *children)
      if (auto found = LevelListIn(child)) return found;
  return std::nullopt;
}

std::optional<std::vector<std::string>> LevelListInScene(const platform::SceneDef& scene) {
  const auto objects = scene.data.find("objects");
  if (objects == scene.data.end() || !objects->is_array()) return std::nullopt;
  for (const auto& object : *objects)
    if (auto found = LevelListIn(object)) return found;
  return std::nullopt;
}

std::vector<std::string> Levels(const platform::DataCatalog& data, const std::string& level) {
  if (!level.empty()) {
    if (!data.FindScene(level))
      throw std::invalid_argument("no scene named \"" + level + "\" in " + data.Directory() +
                                  "/scenes");
    return {level};
  }
  // The boot scene's list first: that is the game's own.
  if (const platform::SceneDef* boot = data.FindScene(data.Game().boot))
    if (auto found = LevelListInScene(*boot)) return *found;
  for (const auto& [name, def] : data.SceneDefs())
    if (auto found = LevelListInScene(def)) return *found;
  throw std::invalid_argument("no scene of " + data.Directory() +
                              " has a LevelManager with a level list; name a level with --scene");
}

// A fresh directory for the runs' saves, so that no run reads another's and the player's own
// save is never touched.
fs::path MakeSaveRoot() {
  try {
    return platform::Files::MakeTemporaryDirectory("toyfactory-simulate-");
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(std::string("no directory for the runs' saves: ") + e.what());
  }
}

// One run of one level, in a fresh context of its own with assets of its own, so that nothing of
// an earlier run on the same worker reaches it. The data's files and the worker's physics
// configuration are shared.
RunOutcome PlayOnce(const SimulationSettings& settings, std::span<const PlayerFactory> players,
                    const platform::DataCatalog& shared, platform::PhysicsConfiguration& physics,
                    const std::string& level, std::uint64_t seed, const fs::path& saveDir) {
  RunOutcome outcome;
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  platform::Log::SetSink([&outcome](platform::Log::Level kind, std::string_view text) {
    if (kind != platform::Log::Level::Error || outcome.hadError) return;
    outcome.hadError = true;
    outcome.firstError = std::string(text);
  });
  platform::Files::SetPersistentDataPath(saveDir.string());
  platform::Runtime::SetPlatform(settings.platform);
  try {
    const auto data = shared.Fresh();
    platform::Resources::Install(&data->Assets());
    platform::Random::Seed(seed);
    platform::EngineSettings engineSettings;
    engineSettings.physicsConfiguration = &physics;
    platform::Engine engine(*data, engineSettings);
    std::optional<int> grade;
    float seconds = 0;
    autoplay::ChannelWatch<IntEvent, int> published(engine, kGradeChannel, [&](int g) {
      if (!grade) grade = g;
    });
    engine.Start(level);
    auto player =
        MakeAutoplayer(engine, players, autoplay::Hand(settings.reaction, settings.spread, seed));
    const long lastFrame = FramesIn(kLongestLevelSeconds, settings.dt);
    for (long frame = 1; frame <= lastFrame && !grade && !player->IsDone(); ++frame) {
      player->BeforeFrame(engine, frame);
      engine.RunFrame(settings.dt);
      seconds += settings.dt;
    }
    if (grade) {
      outcome.grade = *grade;
      outcome.seconds = seconds;
    }
  } catch (const std::exception& e) {
    if (!outcome.hadError) outcome.firstError = e.what();
    outcome.hadError = true;
  } catch (...) {
    // Nothing may leave the run's thread: that would end the process.
    if (!outcome.hadError) outcome.firstError = "an exception that is not a std::exception";
    outcome.hadError = true;
  }
  std::error_code ignored;
  fs::remove_all(saveDir, ignored);
  return outcome;
}

std::string Percent(long count, long of) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << (of ? 100.0 * count / of : 0.0) << '%';
  return s.str();
}

std::string Seconds(float s) {
  return platform::Trace::Format(s) + " s";
}

std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> LevelsToSimulate(const std::string& dataDir, const std::string& level) {
  return Levels(*platform::DataCatalog::Load(dataDir), level);
}

SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players) {
  return Simulate(settings, players, *platform::DataCatalog::Load(settings.dataDir));
}

SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players,
                          const platform::DataCatalog& data) {
  if (!dynamic_cast<IntEvent*>(data.Assets().Find(kGradeChannel)))
    throw std::invalid_argument(std::string("the data has no IntEvent \"") + kGradeChannel +
                                "\" for the levels to publish their star grade on");
  const std::vector<std::string> levels = Levels(data, settings.level);

  std::size_t total = 0;
  if (settings.runs < 1 ||
      __builtin_mul_overflow(levels.size(), static_cast<std::size_t>(settings.runs), &total))
    throw std::invalid_argument(std::to_string(settings.runs) + " runs of " +
                                std::to_string(levels.size()) + " levels cannot be played");
  SimulationReport report;
  for (const std::string& level : levels) {
    LevelOutcomes o;
    o.level = level;
    o.runs = settings.runs;
    report.levels.push_back(std::move(o));
  }
  const fs::path saveRoot = MakeSaveRoot();
  unsigned jobs = settings.jobs ? settings.jobs : std::max(1u, std::thread::hardware_concurrency());
  if (jobs > total) jobs = static_cast<unsigned>(std::max<std::size_t>(total, 1));
  // The runs are played a batch at a time and counted in their order, so the memory held for
  // outcomes is the batch's whatever the number of runs, and the sums are the same for any jobs.
  const std::size_t batch = std::min<std::size_t>(total, std::size_t{jobs} * 64);
  std::vector<RunOutcome> outcomes(batch);
  // Made once a worker: every run it plays steps its world on its one.
  std::vector<platform::PhysicsConfiguration> physics(jobs);
  for (std::size_t first = 0; first < total; first += batch) {
    const std::size_t count = std::min(batch, total - first);
    std::atomic<std::size_t> next{0};
    auto work = [&](platform::PhysicsConfiguration& own) {
      for (std::size_t slot; (slot = next.fetch_add(1)) < count;) {
        const std::size_t job = first + slot;
        const std::size_t level = job / static_cast<std::size_t>(settings.runs);
        const long run = static_cast<long>(job % static_cast<std::size_t>(settings.runs));
        outcomes[slot] =
            PlayOnce(settings, players, data, own, levels[level],
                     RunSeed(settings.seed, level, run), saveRoot / std::to_string(job));
      }
    };
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < std::min<std::size_t>(jobs, count); ++i)
      workers.emplace_back(work, std::ref(physics[i]));
    for (auto& w : workers) w.join();
    for (std::size_t slot = 0; slot < count; ++slot) {
      const RunOutcome& run = outcomes[slot];
      LevelOutcomes& o = report.levels[(first + slot) / static_cast<std::size_t>(settings.runs)];
      if (run.grade >= 0 && run.grade <= 2) {
        ++o.grades[static_cast<std::size_t>(run.grade)];
        o.gradedSeconds += run.seconds;
      } else {
        ++o.unfinished;
      }
      if (run.hadError) {
        if (o.runsWithErrors == 0) o.firstError = run.firstError;
        ++o.runsWithErrors;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(saveRoot, ignored);
  return report;
}

void WriteTable(const SimulationReport& report, const SimulationSettings& settings,
                std::ostream& out) {
  out << "simulate: " << settings.runs << (settings.runs == 1 ? " run" : " runs")
      << " a level, reaction " << Seconds(settings.reaction) << ", spread "
      << Seconds(settings.spread) << ", seed " << settings.seed << '\n';
  std::size_t width = 5;
  for (const auto& l : report.levels) width = std::max(width, l.level.size());
  out << std::left << std::setw(static_cast<int>(width)) << "level" << std::right << std::setw(7)
      << "runs" << std::setw(9) << "3 stars" << std::setw(9) << "2 stars" << std::setw(9)
      << "failed" << std::setw(10) << "no grade" << std::setw(10) << "length" << '\n';
  for (const auto& l : report.levels) {
    const long graded = l.grades[0] + l.grades[1] + l.grades[2];
    std::ostringstream length;
    if (graded)
      length << std::fixed << std::setprecision(1) << l.gradedSeconds / graded << " s";
    else
      length << "-";
    out << std::left << std::setw(static_cast<int>(width)) << l.level << std::right << std::setw(7)
        << l.runs << std::setw(9) << Percent(l.grades[2], l.runs) << std::setw(9)
        << Percent(l.grades[1], l.runs) << std::setw(9) << Percent(l.grades[0], l.runs)
        << std::setw(10) << Percent(l.unfinished, l.runs) << std::setw(10) << length.str() << '\n';
  }
  for (const auto& l : report.levels)
    if (l.runsWithErrors)
      out << l.level << ": " << l.runsWithErrors << " of " << l.runs
          << " runs wrote errors; the first: " << l.firstError << '\n';
}

std::string ChartSvg(const SimulationReport& report, const SimulationSettings& settings) {
  constexpr int kLeft = 120, kBar = 400, kRow = 36, kTop = 56, kRight = 20;
  const int height = kTop + kRow * static_cast<int>(report.levels.size()) + 44;
  const int width = kLeft + kBar + kRight;
  struct Part {
    const char* label;
    const char* color;
    const char* ink;  // of the share written on the bar
  };
  // Best to worst, left to right.
  constexpr std::array<Part, 4> kParts{{{"3 stars", "#3fae49", "#ffffff"},
                                        {"2 stars", "#f2c230", "#222222"},
                                        {"failed", "#d9453d", "#ffffff"},
                                        {"no grade", "#9a9a9a", "#222222"}}};
  std::ostringstream s;
  s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
    << "\" viewBox=\"0 0 " << width << ' ' << height
    << "\" font-family=\"sans-serif\" font-size=\"13\">\n"
    << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
    << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\" font-weight=\"bold\">"
    << "Star grades of " << settings.runs << (settings.runs == 1 ? " run" : " runs")
    << " a level</text>\n"
    << "<text x=\"" << kLeft << "\" y=\"40\" fill=\"#555555\">reaction "
    << XmlEscaped(Seconds(settings.reaction)) << ", spread " << XmlEscaped(Seconds(settings.spread))
    << ", seed " << settings.seed << "</text>\n";
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const LevelOutcomes& l = report.levels[i];
    const int y = kTop + kRow * static_cast<int>(i);
    s << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 18 << "\" text-anchor=\"end\">"
      << XmlEscaped(l.level) << "</text>\n";
    const std::array<long, 4> counts{l.grades[2], l.grades[1], l.grades[0], l.unfinished};
    double x = kLeft;
    for (std::size_t p = 0; p < counts.size(); ++p) {
      if (!counts[p] || !l.runs) continue;
      const double w =
          static_cast<double>(kBar) * static_cast<double>(counts[p]) / static_cast<double>(l.runs);
      s << "<rect x=\"" << x << "\" y=\"" << y + 4 << "\" width=\"" << w << "\" height=\""
        << kRow - 10 << "\" fill=\"" << kParts[p].color << "\"><title>" << XmlEscaped(l.level)
        << ": " << kParts[p].label << ' ' << Percent(counts[p], l.runs) << "</title></rect>\n";
      if (w >= 40)
        s << "<text x=\"" << x + w / 2 << "\" y=\"" << y + 22 << "\" text-anchor=\"middle\" fill=\""
          << kParts[p].ink << "\">" << Percent(counts[p], l.runs) << "</text>\n";
      x += w;
    }
  }
  const int legendY = kTop + kRow * static_cast<int>(report.levels.size()) + 16;
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    const int x = kLeft + static_cast<int>(p) * 100;
    s << "<rect x=\"" << x << "\" y=\"" << legendY << "\" width=\"14\" height=\"14\" fill=\""
      << kParts[p].color << "\"/><text x=\"" << x + 20 << "\" y=\"" << legendY + 12 << "\">"
      << kParts[p].label << "</text>\n";
  }
  s << "</svg>\n";
  return s.str();
}

int RunSimulation(const CommandLine& cl, const Wiring& wiring, std::ostream& out,
                  std::ostream& err) {
  SimulationSettings settings;
  settings.dataDir = cl.dataDir;
  settings.level = cl.scene;
  settings.runs = cl.simulate;
  settings.reaction = cl.reaction;
  settings.spread = cl.spread;
  settings.seed = cl.seed;
  settings.dt = cl.dt;
  settings.platform = cl.platform;
  settings.jobs = cl.jobs;

  // Bad data is told as --check tells it, before anything is played; the data checked is the
  // data every run plays.
  const CheckedData checked = CheckDataDirectory(cl.dataDir);
  if (!checked.errors.empty()) {
    std::ostringstream check;
    WriteCheck(checked, cl.dataDir, check);
    err << wiring.messagePrefix << "bad data:\n" << check.str();
    return 3;
  }
  const auto started = std::chrono::steady_clock::now();
  SimulationReport report;
  try {
    report = Simulate(settings, wiring.players, *checked.data);
  } catch (const std::invalid_argument& e) {
    err << wiring.messagePrefix << e.what() << '\n';
    return 2;
  } catch (const platform::DataError& e) {
    err << wiring.messagePrefix << "bad data: " << e.what() << '\n';
    return 3;
  } catch (const std::runtime_error& e) {
    err << wiring.messagePrefix << e.what() << '\n';
    return 2;
  }
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  WriteTable(report, settings, out);
  try {
    platform::Files::WriteAllTextAtomic(cl.chartFile, ChartSvg(report, settings));
  } catch (const std::runtime_error& e) {
    err << wiring.messagePrefix << e.what() << '\n';
    return 2;
  }
  out << "chart: " << cl.chartFile << '\n';
  out.flush();
  std::size_t runs = 0;
  for (const auto& l : report.levels) runs += static_cast<std::size_t>(l.runs);
  err << wiring.messagePrefix << "simulated " << runs << " runs in " << std::fixed
      << std::setprecision(1) << took << " s\n";
  return 0;
}

}  // namespace app
