/*
 * Estimates how a game's levels turn out when an automatic player plays them many times, and
 * writes the tallies as a text table and an SVG chart. RunSimulation checks the data and calls
 * Simulate, which finds the levels and what each level's judge listens to, then has PlayAll spread
 * the runs over worker threads. A run is one PlayOnce call with its own context, save folder and
 * seed, and its outcome goes back to the calling thread, where Add sums it in level and run order.
 * Seeds depend on the level's name and the run's number and counting follows that fixed order, so
 * the thread count does not change the tallies. A sweep repeats the whole pass with the hand's
 * errors scaled, keeping only the three-star counts.
 */
#include "app/Simulation.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <mutex>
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
#include "events/FloatEvent.h"
#include "events/IntEvent.h"
#include "events/VoidEvent.h"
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

// What PlayOnce hands back. The grade and the length are set together, and only when a grade was
// published, so a run given up at the time limit keeps -1 and 0 seconds. An error does not clear a
// grade already taken: a run can have both.
struct RunOutcome {
  int grade = -1;  // -1: none published
  float seconds = 0;
  std::string firstError;
  bool hadError = false;
  std::array<long, 3> verdicts{};
  std::vector<float> timings;
  // Processor seconds of the run's thread, when timed: the whole run, and its frames with the
  // players' decisions.
  double cpuSeconds = 0;
  double frameCpuSeconds = 0;
};

// Counts the calling thread's time alone, so a difference of two readings means something only
// when both are taken on the same thread. Other workers' runs do not add to it.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A level's key in the seeds: its name, so that a level draws the same runs alone and in the
// list.
std::uint64_t LevelKey(std::string_view level) {
  // Spelled out instead of using std::hash, whose values may differ between standard libraries.
  // The cast to unsigned char keeps a byte above 127 from being sign-extended, which would flip
  // the high bits of the hash.
  std::uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
  for (char c : level) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return h;
}

// One stream of seeds per level and run, whatever order the runs are played in.
std::uint64_t RunSeed(std::uint64_t seed, std::uint64_t level, long run) {
  // The run is counted from 1 here so that run 0 mixes in a non-zero value too. The products wrap
  // modulo 2^64, which is well defined for unsigned numbers.
  std::uint64_t z = seed ^ (0x9e3779b97f4a7c15ULL * level) ^
                    (0xc2b2ae3d27d4eb4fULL * static_cast<std::uint64_t>(run + 1));
  // Spreads each input bit over the whole word, so that neighbouring runs get unrelated seeds.
  // Each step can be undone, as are the odd multiplications above, so two runs of the same level
  // and base seed never share a seed.
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// What a level's judge hears and says, read from the level's data: the channels its verdicts go
// out on, the float channels whose listeners hand it a timing, and its bounds.
struct Judge {
  // Set by the first ScoreCalculator met. While it is false the level is reported as having no
  // judge, even if timing channels were found.
  bool found = false;
  std::array<std::string, 3> verdicts;  // bad, good, ideal
  std::vector<std::string> timings;
  // In seconds: end of bad, end of good, end of ideal, end of the second good. With these defaults
  // the chart paints 0 to 0.5 bad, 0.5 to 0.78 good, 0.78 to 0.79 ideal, 0.79 to 0.85 good and the
  // rest bad.
  std::array<float, 4> bands{0.5f, 0.78f, 0.79f, 0.85f};
};

// Walks the object and then its children depth first, adding to the same judge. The first
// ScoreCalculator fixes the verdict channels and bounds and later ones are passed over, while
// timing channels are gathered from all the listeners in the tree.
void FindJudge(const nlohmann::json& object, Judge& judge) {
  if (!object.is_object()) return;
  if (const auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (const auto& c : *components) {
      if (!c.is_object()) continue;
      const std::string type = c.value("type", "");
      if (type == "ScoreCalculator" && !judge.found) {
        judge.found = true;
        constexpr std::array<const char*, 3> kVerdicts{"_onBadScore", "_onGoodScore",
                                                       "_onIdealScore"};
        // A verdict whose channel is absent or not a string keeps an empty name, and PlayOnce sets
        // no watch for it.
        for (std::size_t v = 0; v < kVerdicts.size(); ++v)
          if (const auto name = c.find(kVerdicts[v]); name != c.end() && name->is_string())
            judge.verdicts[v] = name->get<std::string>();
        constexpr std::array<const char*, 4> kBounds{"_badTime", "_goodTime", "_idealTime",
                                                     "_goodTimeAfter"};
        // A bound the data leaves out keeps its default from Judge, so a component may give just
        // some of the four.
        for (std::size_t b = 0; b < kBounds.size(); ++b)
          if (const auto bound = c.find(kBounds[b]); bound != c.end() && bound->is_number())
            judge.bands[b] = bound->get<float>();
      }
      if (type != "FloatListener") continue;
      const auto channel = c.find("_channel");
      const auto responses = c.find("_responses");
      if (channel == c.end() || !channel->is_string() || responses == c.end() ||
          !responses->is_array())
        continue;
      // A listener counts when one of its responses calls the calculator with a name that begins
      // with CalculateScore, whatever follows in the name.
      for (const auto& r : *responses)
        if (r.is_object() && r.value("component", "") == "ScoreCalculator" &&
            r.value("call", "").starts_with("CalculateScore")) {
          const std::string name = channel->get<std::string>();
          // Two listeners may share a channel. Listed twice, it would get two watches in PlayOnce
          // and each timing would be counted double.
          if (std::find(judge.timings.begin(), judge.timings.end(), name) == judge.timings.end())
            judge.timings.push_back(name);
          // One matching response is enough to take the listener's channel, so the rest are not
          // looked at.
          break;
        }
    }
  }
  if (const auto children = object.find("children");
      children != object.end() && children->is_array())
    for (const auto& child : *children) FindJudge(child, judge);
}

// A level with no scene, or whose scene has no calculator, gives a judge with `found` false rather
// than an error.
Judge JudgeOf(const platform::DataCatalog& data, const std::string& level) {
  Judge judge;
  if (const platform::SceneDef* scene = data.FindScene(level))
    if (const auto objects = scene->data.find("objects");
        objects != scene->data.end() && objects->is_array())
      for (const auto& object : *objects) FindJudge(object, judge);
  return judge;
}

// The level manager's list in a scene's objects, if it has one.
std::optional<std::vector<std::string>> LevelListIn(const nlohmann::json& object) {
  // Nothing means that no LevelManager was met and the search goes on. An empty list means one was
  // met without usable names, and that ends the search.
  if (!object.is_object()) return std::nullopt;
  if (const auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (const auto& c : *components) {
      if (!c.is_object() || c.value("type", "") != "LevelManager") continue;
      std::vector<std::string> levels;
      if (const auto list = c.find("_levels"); list != c.end() && list->is_array())
        for (const auto& name : *list)
          if (name.is_string()) levels.push_back(name.get<std::string>());
      // The first LevelManager decides, even with an empty list. Entries that are not strings have
      // been dropped by now.
      return levels;
    }
  }
  if (const auto children = object.find("children");
      children != object.end() && children->is_array())
    for (const auto& child : *children)
      if (auto found = LevelListIn(child)) return found;
  return std::nullopt;
}

// Tries the scene's top-level objects in order, each with its whole subtree, and stops at the
// first list.
std::optional<std::vector<std::string>> LevelListInScene(const platform::SceneDef& scene) {
  const auto objects = scene.data.find("objects");
  if (objects == scene.data.end() || !objects->is_array()) return std::nullopt;
  for (const auto& object : *objects)
    if (auto found = LevelListIn(object)) return found;
  return std::nullopt;
}

// A named level is played alone and must exist as a scene, though it need not be in a level list.
// Both failures are thrown as std::invalid_argument, which RunSimulation turns into exit code 2.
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
  // Reached when the boot scene is absent or has no list. The first scene with a list wins, in the
  // order SceneDefs gives them.
  for (const auto& [name, def] : data.SceneDefs())
    if (auto found = LevelListInScene(def)) return *found;
  throw std::invalid_argument("no scene of " + data.Directory() +
                              " has a LevelManager with a level list; name a level with --scene");
}

// A fresh directory for the runs' saves, so that no run reads another's and the player's own
// save is never touched.
fs::path MakeSaveRoot() {
  // Rethrown with the purpose of the folder added, still as a runtime_error so that RunSimulation
  // reports it with exit code 2.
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
                    const std::string& level, const Judge& judge, const autoplay::HandSkill& hand,
                    std::uint64_t seed, const fs::path& saveDir, bool timed) {
  const double began = timed ? ThreadCpuSeconds() : 0;
  RunOutcome outcome;
  platform::RunContext context;
  // Must come before the static calls below: the log sink, save path, resources and random seed
  // they set belong to the context current on this thread.
  const platform::RunContext::Scope current(context);
  // Keeps the first error message alone, and other kinds of message are dropped. The sink refers
  // to `outcome`, which is declared before the context and so is still there while the context is
  // torn down.
  platform::Log::SetSink([&outcome](platform::Log::Level kind, std::string_view text) {
    if (kind != platform::Log::Level::Error || outcome.hadError) return;
    outcome.hadError = true;
    outcome.firstError = std::string(text);
  });
  platform::Files::SetPersistentDataPath(saveDir.string());
  platform::Runtime::SetPlatform(settings.platform);
  try {
    // Declared before the engine so that the engine is destroyed first and the assets installed
    // here outlast it.
    const auto data = shared.Fresh();
    platform::Resources::Install(&data->Assets());
    // The same seed goes to the game's random stream here and to the player's hand below, so a
    // level, run number and base seed repeat both sides of the play.
    platform::Random::Seed(seed);
    platform::EngineSettings engineSettings;
    engineSettings.physicsConfiguration = &physics;
    platform::Engine engine(*data, engineSettings);
    // Empty until a grade is published, which also ends the frame loop. Only the first one is
    // kept. An optional is used so that any published number counts as an answer, even one Add
    // does not know as a grade.
    std::optional<int> grade;
    float seconds = 0;
    // The watches are set before engine.Start, so that what the scene publishes while starting is
    // heard, and are declared after the engine, so that they go before it does.
    autoplay::ChannelWatch<IntEvent, int> published(engine, kGradeChannel, [&](int g) {
      if (!grade) grade = g;
    });
    // What the judge says until the grade is out.
    using VerdictWatch = autoplay::ChannelWatch<Quorvel::Event::VoidEvent, Quorvel::Event::Void>;
    using TimingWatch = autoplay::ChannelWatch<FloatEvent, float>;
    std::vector<std::unique_ptr<VerdictWatch>> verdicts;
    // The index is captured by value because the callback runs long after this loop is over. A
    // verdict that comes after the grade, even within the same frame, is not counted.
    for (std::size_t v = 0; v < judge.verdicts.size(); ++v)
      if (!judge.verdicts[v].empty())
        verdicts.push_back(std::make_unique<VerdictWatch>(
            engine, judge.verdicts[v], [&outcome, &grade, v](Quorvel::Event::Void) {
              if (!grade) ++outcome.verdicts[v];
            }));
    std::vector<std::unique_ptr<TimingWatch>> timings;
    for (const std::string& channel : judge.timings)
      timings.push_back(std::make_unique<TimingWatch>(engine, channel, [&outcome, &grade](float t) {
        if (!grade) outcome.timings.push_back(t);
      }));
    engine.Start(level);
    auto player = MakeAutoplayer(engine, players, autoplay::Hand(hand, seed));
    // The limit is in game time, so it does not depend on the machine's speed. At a step of 0.02
    // s, 600 s comes to about 30000 frames.
    const long lastFrame = FramesIn(kLongestLevelSeconds, settings.dt);
    const double framesBegan = timed ? ThreadCpuSeconds() : 0;
    // Ends on the first of three: a grade, a player that is done, or the limit. Without a grade
    // the run counts as unfinished.
    for (long frame = 1; frame <= lastFrame && !grade && !player->IsDone(); ++frame) {
      // The player acts before the frame is run, so that its decision takes effect in that frame
      // and not in the next.
      player->BeforeFrame(engine, frame);
      engine.RunFrame(settings.dt);
      seconds += settings.dt;
    }
    if (timed) outcome.frameCpuSeconds = ThreadCpuSeconds() - framesBegan;
    // The length is copied only for a graded run. Add averages over graded runs, and a time cut
    // off by the limit would say nothing about the level.
    if (grade) {
      outcome.grade = *grade;
      outcome.seconds = seconds;
    }
  } catch (const std::exception& e) {
    // An error logged earlier in the run stays the first one, since it is likelier to be the cause
    // than the exception that followed.
    if (!outcome.hadError) outcome.firstError = e.what();
    outcome.hadError = true;
  } catch (...) {
    // Nothing may leave the run's thread: that would end the process.
    if (!outcome.hadError) outcome.firstError = "an exception that is not a std::exception";
    outcome.hadError = true;
  }
  {
    // The engine and data went out of scope with the try block, so nothing of the run still uses
    // the folder. The error code overload keeps a failed removal from throwing, and PlayAll
    // removes the whole root later.
    std::error_code ignored;
    fs::remove_all(saveDir, ignored);
  }
  // The context's teardown, after the return, is the run's too, but costs next to nothing.
  if (timed) outcome.cpuSeconds = ThreadCpuSeconds() - began;
  return outcome;
}

// A total of 0 gives "0.0%" instead of a division by zero. 5 of 8 gives "62.5%".
std::string Percent(long count, long of) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << (of ? 100.0 * count / of : 0.0) << '%';
  return s.str();
}

std::string Seconds(float s) {
  return platform::Trace::Format(s) + " s";
}

std::string HandText(const SimulationSettings& settings) {
  const autoplay::HandSkill& h = settings.hand;
  return "reaction " + Seconds(h.reaction) + ", spread " + Seconds(h.spread) + ", weber " +
         platform::Trace::Format(h.weber) + ", bias " + Seconds(h.bias);
}

// "62.5% (30.6-86.3)": the share and its 95% interval, in per cent.
std::string ShareWithInterval(long count, long of) {
  // Returns one string, which matters to WriteTable: a field width applies to the next item
  // written, so the share and its interval are padded as one column.
  const Interval i = WilsonInterval(count, of);
  std::ostringstream s;
  s << Percent(count, of) << std::fixed << std::setprecision(1) << " (" << 100 * i.low << '-'
    << 100 * i.high << ')';
  return s.str();
}

// Goes over the input once, so the ampersands it writes are not escaped again. Bytes above 127
// pass unchanged, which leaves UTF-8 names whole.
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

// Loads the data just for this call. The names are returned as copies, so nothing refers to the
// catalog once it is gone.
std::vector<std::string> LevelsToSimulate(const std::string& dataDir, const std::string& level) {
  return Levels(*platform::DataCatalog::Load(dataDir), level);
}

namespace {

// Plays every run of every level with one hand and hands each outcome to `count` with its
// level's index, in level then run order. The workers live for the whole call and each takes
// the next run from a shared index as it finishes one, so no worker waits for another's run
// but through the window: outcomes wait in a ring of `window` slots to be counted in order, so
// the memory held for them is the window's whatever the number of runs, and what is counted is
// the same for any number of jobs.
template <class Count>
void PlayAll(const SimulationSettings& settings, std::span<const PlayerFactory> players,
             const platform::DataCatalog& data, const std::vector<std::string>& levels,
             const std::vector<Judge>& judges, const autoplay::HandSkill& hand,
             SimulationCost* cost, Count&& count) {
  // The test for fewer than 1 run comes first, so a negative count is never cast to an unsigned
  // size. The multiplication is then checked, since a wrapped total would quietly play too few
  // runs.
  std::size_t total = 0;
  if (settings.runs < 1 ||
      __builtin_mul_overflow(levels.size(), static_cast<std::size_t>(settings.runs), &total))
    throw std::invalid_argument(std::to_string(settings.runs) + " runs of " +
                                std::to_string(levels.size()) + " levels cannot be played");
  const fs::path saveRoot = MakeSaveRoot();
  // 0 jobs asks for one worker per hardware thread. hardware_concurrency may itself return 0 when
  // it cannot tell, hence the floor of 1.
  unsigned jobs = settings.jobs ? settings.jobs : std::max(1u, std::thread::hardware_concurrency());
  // More workers than runs would only wait. An empty level list gives a total of 0, which becomes
  // 1 job and takes the single-thread path, where the loop plays nothing.
  if (jobs > total) jobs = static_cast<unsigned>(std::max<std::size_t>(total, 1));
  // 64 slots a worker, but never more than there are runs: 4 jobs and 1000 runs give 256 slots, 4
  // jobs and 100 runs give 100.
  const std::size_t window = std::min<std::size_t>(total, std::size_t{jobs} * 64);
  const auto runsPerLevel = static_cast<std::size_t>(settings.runs);
  auto play = [&](std::size_t job, platform::PhysicsConfiguration& physics) {
    // A job number stands for a level and a run. With 100 runs a level, job 250 is level index 2,
    // run 50. It also names the save folder, so no two runs of a pass share one.
    const std::size_t level = job / runsPerLevel;
    const long run = static_cast<long>(job % runsPerLevel);
    return PlayOnce(settings, players, data, physics, levels[level], judges[level], hand,
                    RunSeed(settings.seed, LevelKey(levels[level]), run),
                    saveRoot / std::to_string(job), cost != nullptr);
  };
  // Called on the calling thread alone, in job order, so neither `count` nor the cost totals need
  // a lock.
  auto tally = [&](std::size_t job, const RunOutcome& outcome) {
    count(job / runsPerLevel, outcome);
    if (cost) {
      cost->runCpuSeconds += outcome.cpuSeconds;
      cost->frameCpuSeconds += outcome.frameCpuSeconds;
    }
  };
  if (jobs == 1) {
    // On the calling thread, with nothing to hand from one thread to another.
    platform::PhysicsConfiguration physics;
    for (std::size_t job = 0; job < total; ++job) tally(job, play(job, physics));
    std::error_code ignored;
    fs::remove_all(saveRoot, ignored);
    return;
  }

  // `played` is set by the worker that fills the slot and cleared by the counting loop that
  // empties it, both under the lock.
  struct Slot {
    RunOutcome outcome;
    bool played = false;
  };
  std::vector<Slot> slots(window);
  std::mutex lock;
  std::condition_variable roomFreed, runPlayed;
  std::size_t next = 0;     // the next run a worker takes
  std::size_t counted = 0;  // runs counted; run `counted + window` waits for its slot
  auto work = [&] {
    // Made once a worker: every run it plays steps its world on it.
    platform::PhysicsConfiguration physics;
    for (;;) {
      std::size_t job = 0;
      {
        std::unique_lock held(lock);
        // A job may start only when its slot has been emptied. With a window of 256 and 10 runs
        // counted, jobs up to 265 may start, and 265 goes into slot 9, which run 9 has left. A
        // worker also wakes when no runs are left, or it would wait for ever.
        roomFreed.wait(held, [&] { return next >= total || next < counted + window; });
        if (next >= total) return;
        job = next++;
      }
      // Played with the lock released, since holding it here would leave one run going at a time.
      RunOutcome outcome = play(job, physics);
      const std::lock_guard held(lock);
      Slot& slot = slots[job % window];
      slot.outcome = std::move(outcome);
      slot.played = true;
      // The counting loop waits for one run only, so a later one need not wake it. Nothing is
      // missed: that loop tests `played` under the same lock before it sleeps.
      if (job == counted) runPlayed.notify_one();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(jobs);
  // However the counting ends (or the starting of workers), the workers take no further run and
  // are joined.
  auto finish = [&] {
    {
      // Changed under the lock so that a worker between its test and its sleep cannot miss the
      // news. After a normal end `next` is already the total. After a failure this stops new runs,
      // and those under way play to their end before the join returns.
      const std::lock_guard held(lock);
      next = total;
    }
    roomFreed.notify_all();
    for (std::thread& worker : workers) worker.join();
  };
  // Starting the threads is inside the try because it can throw too, with some workers already
  // running.
  try {
    for (unsigned i = 0; i < jobs; ++i) workers.emplace_back(work);
    while (counted < total) {
      RunOutcome outcome;
      {
        std::unique_lock held(lock);
        Slot& slot = slots[counted % window];
        runPlayed.wait(held, [&] { return slot.played; });
        // Moved out so that the tally below runs without the lock and a slow `count` does not hold
        // up the workers.
        outcome = std::move(slot.outcome);
        slot.played = false;
      }
      tally(counted, outcome);
      {
        const std::lock_guard held(lock);
        // Raised after the slot is emptied, since this is what lets a worker reuse it.
        ++counted;
      }
      roomFreed.notify_all();
    }
  } catch (...) {
    // The workers must be joined before the exception leaves: destroying a std::thread that can
    // still be joined ends the process.
    finish();
    throw;
  }
  finish();
  std::error_code ignored;
  fs::remove_all(saveRoot, ignored);
}

// The hand of a sweep's skill: every error divided by it.
autoplay::HandSkill AtSkill(autoplay::HandSkill hand, float skill) {
  // A skill of 2 halves the hand's errors, 0.5 doubles them, and 1 leaves the hand as it is. The
  // skill must not be 0.
  hand.reaction /= skill;
  hand.spread /= skill;
  hand.weber /= skill;
  hand.bias /= skill;
  return hand;
}

void Add(LevelOutcomes& o, const RunOutcome& run) {
  // The grade is used as an index: 0 failed, 1 two stars, 2 three stars, as the table labels them.
  // The -1 of a run without a grade, and any number outside that range, counts as unfinished.
  if (run.grade >= 0 && run.grade <= 2) {
    ++o.grades[static_cast<std::size_t>(run.grade)];
    o.gradedSeconds += run.seconds;
  } else {
    ++o.unfinished;
  }
  if (run.hadError) {
    // Runs arrive in order, so this is the error of the lowest-numbered run that had one,
    // whichever worker ended first.
    if (o.runsWithErrors == 0) o.firstError = run.firstError;
    ++o.runsWithErrors;
  }
  for (std::size_t v = 0; v < o.verdicts.size(); ++v) o.verdicts[v] += run.verdicts[v];
  // The bins are made at the first timing. A level that heard none keeps an empty list, which is
  // how ChartSvg knows to give it no row.
  for (float t : run.timings) {
    if (o.timings.empty()) o.timings.assign(kJudgedBins, 0);
    // A timing that is not a number is judged bad; it is counted with the lowest.
    const float bin = std::isnan(t) ? 0.0f : std::clamp(t / kJudgedBin, 0.0f, 1e6f);
    // Rounds to the nearest bin, so 2.6 bin widths goes to bin 3. The clamp above puts negative
    // timings in bin 0 and keeps a huge or infinite one within what lround can return, and the
    // last bin takes everything past the end.
    ++o.timings[std::min(static_cast<std::size_t>(std::lround(bin)), kJudgedBins - 1)];
  }
}

}  // namespace

// Loads the data itself, and with no cost to fill in, PlayOnce reads no processor clocks.
SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players) {
  return Simulate(settings, players, *platform::DataCatalog::Load(settings.dataDir), nullptr);
}

SimulationReport Simulate(const SimulationSettings& settings,
                          std::span<const PlayerFactory> players, const platform::DataCatalog& data,
                          SimulationCost* cost) {
  // The cast also fails for an asset of another type under that name. Checked up front, because
  // without the channel no grade could be heard and no run could be graded.
  if (!dynamic_cast<IntEvent*>(data.Assets().Find(kGradeChannel)))
    throw std::invalid_argument(std::string("the data has no IntEvent \"") + kGradeChannel +
                                "\" for the levels to publish their star grade on");
  const std::vector<std::string> levels = Levels(data, settings.level);
  SimulationReport report;
  // Found once a level: every run of it hears the same judge.
  std::vector<Judge> judges;
  for (const std::string& level : levels) {
    // `judges` and report.levels are filled side by side, so one level index serves both. The
    // reference is good for this turn only, as the next emplace_back may move the judges.
    const Judge& judge = judges.emplace_back(JudgeOf(data, level));
    LevelOutcomes o;
    o.level = level;
    o.runs = settings.runs;
    o.judged = judge.found;
    if (o.judged) o.bands = judge.bands;
    report.levels.push_back(std::move(o));
  }

  PlayAll(settings, players, data, levels, judges, settings.hand, cost,
          [&](std::size_t level, const RunOutcome& run) { Add(report.levels[level], run); });
  if (settings.sweep)
    for (float skill : kSweepSkills) {
      // Each skill adds a zero for each level, so back() is the count being made and entry k
      // belongs to kSweepSkills[k], as the table and the chart read it.
      for (LevelOutcomes& o : report.levels) o.sweepThreeStars.push_back(0);
      // An exact comparison is enough, since 1 has an exact float value and dividing by it changes
      // nothing.
      if (skill == 1) {
        // Just played: the same seeds give the same runs.
        for (LevelOutcomes& o : report.levels) o.sweepThreeStars.back() = o.grades[2];
        continue;
      }
      PlayAll(settings, players, data, levels, judges, AtSkill(settings.hand, skill), cost,
              [&](std::size_t level, const RunOutcome& run) {
                report.levels[level].sweepThreeStars.back() += run.grade == 2;
              });
    }
  return report;
}

// The Wilson score interval at 95%. Unlike the plain normal interval it stays useful at the ends:
// 0 of 20 gives about 0 to 0.161, not a width of zero. With no runs nothing is known, so the whole
// range from 0 to 1 is returned.
Interval WilsonInterval(long count, long of) {
  if (of <= 0) return {0, 1};
  constexpr double z = 1.959963984540054;
  const double n = static_cast<double>(of);
  const double p = static_cast<double>(count) / n;
  const double z2n = z * z / n;
  // For 5 of 8, p is 0.625 and z2n about 0.480, so the centre is 0.584, drawn from p towards one
  // half. The half width is 0.279, giving 0.306 to 0.863. The limits in the return trim rounding
  // just past 0 or 1.
  const double centre = (p + z2n / 2) / (1 + z2n);
  const double half = z * std::sqrt(p * (1 - p) / n + z2n / (4 * n)) / (1 + z2n);
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void WriteTable(const SimulationReport& report, const SimulationSettings& settings,
                std::ostream& out) {
  out << "simulate: " << settings.runs << (settings.runs == 1 ? " run" : " runs") << " a level, "
      << HandText(settings) << ", seed " << settings.seed << '\n';
  // The length of the heading "level", so that the column fits it when all the names are shorter.
  std::size_t width = 5;
  for (const auto& l : report.levels) width = std::max(width, l.level.size());
  // The widest text, "100.0% (100.0-100.0)", has 20 characters, so 21 leaves a blank between
  // columns.
  constexpr int kShare = 21;
  out << std::left << std::setw(static_cast<int>(width)) << "level" << std::right << std::setw(7)
      << "runs" << std::setw(kShare) << "3 stars (95%)" << std::setw(kShare) << "2 stars (95%)"
      << std::setw(kShare) << "failed (95%)" << std::setw(10) << "no grade" << std::setw(9)
      << "length" << std::setw(7) << "bad" << std::setw(7) << "good" << std::setw(7) << "ideal"
      << '\n';
  for (const auto& l : report.levels) {
    const long graded = l.grades[0] + l.grades[1] + l.grades[2];
    // Built in a stream of its own so that the number and its unit are padded as one item, and so
    // that the fixed format does not stay on `out`.
    std::ostringstream length;
    if (graded)
      length << std::fixed << std::setprecision(1) << l.gradedSeconds / graded << " s";
    else
      length << "-";
    // The shares are of all runs, not of the graded ones, so the three grades and "no grade" add
    // up to 100% but for rounding.
    out << std::left << std::setw(static_cast<int>(width)) << l.level << std::right << std::setw(7)
        << l.runs << std::setw(kShare) << ShareWithInterval(l.grades[2], l.runs)
        << std::setw(kShare) << ShareWithInterval(l.grades[1], l.runs) << std::setw(kShare)
        << ShareWithInterval(l.grades[0], l.runs) << std::setw(10) << Percent(l.unfinished, l.runs)
        << std::setw(9) << length.str();
    // Dashes tell a level without a judge from one whose judge gave no verdicts, which shows
    // zeros.
    if (l.judged)
      out << std::setw(7) << l.verdicts[0] << std::setw(7) << l.verdicts[1] << std::setw(7)
          << l.verdicts[2];
    else
      out << std::setw(7) << "-" << std::setw(7) << "-" << std::setw(7) << "-";
    out << '\n';
  }
  for (const auto& l : report.levels)
    if (l.runsWithErrors)
      out << l.level << ": " << l.runsWithErrors << " of " << l.runs
          << " runs wrote errors; the first: " << l.firstError << '\n';
  // A sweep fills every level's list and a plain simulation fills none, so the first level answers
  // for all.
  if (report.levels.empty() || report.levels.front().sweepThreeStars.empty()) return;
  out << "three-star share by skill (the hand's errors divided by it):\n"
      << std::left << std::setw(static_cast<int>(width)) << "level" << std::right;
  for (float skill : kSweepSkills) out << std::setw(9) << platform::Trace::Format(skill);
  out << '\n';
  for (const auto& l : report.levels) {
    out << std::left << std::setw(static_cast<int>(width)) << l.level << std::right;
    for (long three : l.sweepThreeStars) out << std::setw(9) << Percent(three, l.runs);
    out << '\n';
  }
}

// Works out the whole layout before writing anything, because the height stands in the opening
// tag. The sections stack downwards: grade bars with their legend, then timings if any were
// judged, then the sweep if there was one.
std::string ChartSvg(const SimulationReport& report, const SimulationSettings& settings) {
  constexpr int kLeft = 120, kBar = 400, kRow = 36, kTop = 56, kRight = 20;
  constexpr int kStrip = 44, kPlot = 200;
  const int levels = static_cast<int>(report.levels.size());
  int judgedRows = 0;
  // The condition must stay the same as the one that skips levels in the timings loop below, or
  // the space reserved and the rows drawn would differ.
  for (const auto& l : report.levels) judgedRows += l.judged && !l.timings.empty();
  const bool sweep = !report.levels.empty() && !report.levels.front().sweepThreeStars.empty();
  // For 3 levels, 2 of them with timings, and a sweep: the bars end at 208, the timings run from
  // 224 to 364, the sweep starts at 380 and the height is 698. A section left out takes no space.
  const int barsEnd = kTop + kRow * levels + 44;
  const int timingsTop = barsEnd + 16;
  const int timingsEnd = judgedRows ? timingsTop + 24 + kStrip * judgedRows + 28 : barsEnd;
  const int sweepTop = timingsEnd + 16;
  const int height = sweep ? sweepTop + 24 + kPlot + 40 + 18 * levels : timingsEnd;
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
    << "<text x=\"" << kLeft << "\" y=\"40\" fill=\"#555555\">" << XmlEscaped(HandText(settings))
    << ", seed " << settings.seed << "</text>\n";
  for (std::size_t i = 0; i < report.levels.size(); ++i) {
    const LevelOutcomes& l = report.levels[i];
    const int y = kTop + kRow * static_cast<int>(i);
    s << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 18 << "\" text-anchor=\"end\">"
      << XmlEscaped(l.level) << "</text>\n";
    // In the order of kParts, whose colours and labels are picked by the same index.
    const std::array<long, 4> counts{l.grades[2], l.grades[1], l.grades[0], l.unfinished};
    double x = kLeft;
    for (std::size_t p = 0; p < counts.size(); ++p) {
      // Leaves out empty parts, and avoids a division by zero when there are no runs.
      if (!counts[p] || !l.runs) continue;
      // The part's share of the 400 pixel bar: 50 of 200 runs make 100 pixels. Kept as a double so
      // that rounding leaves no gaps between the parts.
      const double w =
          static_cast<double>(kBar) * static_cast<double>(counts[p]) / static_cast<double>(l.runs);
      s << "<rect x=\"" << x << "\" y=\"" << y + 4 << "\" width=\"" << w << "\" height=\""
        << kRow - 10 << "\" fill=\"" << kParts[p].color << "\"><title>" << XmlEscaped(l.level)
        << ": " << kParts[p].label << ' ' << ShareWithInterval(counts[p], l.runs)
        << "</title></rect>\n";
      // A part under 40 pixels, a tenth of the bar, has no room for its share. Its title still
      // gives it.
      if (w >= 40)
        s << "<text x=\"" << x + w / 2 << "\" y=\"" << y + 22 << "\" text-anchor=\"middle\" fill=\""
          << kParts[p].ink << "\">" << Percent(counts[p], l.runs) << "</text>\n";
      x += w;
    }
  }
  const int legendY = kTop + kRow * levels + 16;
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    const int x = kLeft + static_cast<int>(p) * 100;
    s << "<rect x=\"" << x << "\" y=\"" << legendY << "\" width=\"14\" height=\"14\" fill=\""
      << kParts[p].color << "\"/><text x=\"" << x + 20 << "\" y=\"" << legendY + 12 << "\">"
      << kParts[p].label << "</text>\n";
  }

  if (judgedRows) {
    // Each level's judged timings as a histogram over its bands, 0 to 1 s.
    s << "<text x=\"" << kLeft << "\" y=\"" << timingsTop + 14
      << "\" font-size=\"15\" font-weight=\"bold\">Timings judged, 0 to 1 s, over the bands"
      << "</text>\n";
    // Maps seconds to an x position, with 0.5 s at 320. Times outside 0 to 1 s are drawn at the
    // nearer edge.
    auto at = [&](float seconds) { return kLeft + kBar * std::clamp(seconds, 0.0f, 1.0f); };
    int row = 0;
    for (const auto& l : report.levels) {
      if (!l.judged || l.timings.empty()) continue;
      // `row` counts the rows drawn and not the levels, so that skipped levels leave no gap.
      const int y = timingsTop + 24 + kStrip * row++;
      s << "<text x=\"" << kLeft - 8 << "\" y=\"" << y + 22 << "\" text-anchor=\"end\">"
        << XmlEscaped(l.level) << "</text>\n";
      const std::array<float, 6> edges{0, l.bands[0], l.bands[1], l.bands[2], l.bands[3], 1};
      constexpr std::array<const char*, 5> kBandColors{"#f4c6c3", "#fbe9ad", "#bfe5c2", "#fbe9ad",
                                                       "#f4c6c3"};
      constexpr std::array<const char*, 5> kBandNames{"bad", "good", "ideal", "good", "bad"};
      for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        // Keeps each band within the plot and never narrower than nothing. With a last bound of
        // 1.2 the second good band stops at 1 and the bad one after it is empty and skipped.
        // Bounds out of order also give an empty band, not a negative width.
        const float from = std::min(edges[b], 1.0f), to = std::clamp(edges[b + 1], from, 1.0f);
        if (to <= from) continue;
        s << "<rect x=\"" << at(from) << "\" y=\"" << y << "\" width=\"" << at(to) - at(from)
          << "\" height=\"" << kStrip - 8 << "\" fill=\"" << kBandColors[b] << "\"><title>"
          << kBandNames[b] << ' ' << platform::Trace::Format(from) << " to "
          << platform::Trace::Format(to) << " s</title></rect>\n";
      }
      // Heights are relative to the level's own fullest bin, so they show the shape of its timings
      // and cannot be compared between rows. The list is not empty here, as such levels were
      // skipped above.
      const long most = *std::max_element(l.timings.begin(), l.timings.end());
      for (std::size_t bin = 0; bin < l.timings.size(); ++bin) {
        if (!l.timings[bin]) continue;
        // The fullest bin is 34 pixels high. With 20 timings in it, a bin of 5 is 8.5.
        const double h = (kStrip - 10) * static_cast<double>(l.timings[bin]) /
                         static_cast<double>(std::max(most, 1L));
        // Moved left by half its width of 3, so that the bar is centred on its timing.
        s << "<rect x=\"" << at(static_cast<float>(bin) * kJudgedBin) - 1.5 << "\" y=\""
          << y + kStrip - 8 - h << "\" width=\"3\" height=\"" << h << "\" fill=\"#333333\"><title>"
          << platform::Trace::Format(static_cast<float>(bin) * kJudgedBin)
          << " s: " << l.timings[bin] << "</title></rect>\n";
      }
    }
    const int axisY = timingsTop + 24 + kStrip * judgedRows + 12;
    for (int tick = 0; tick <= 10; tick += 2)
      s << "<text x=\"" << at(static_cast<float>(tick) / 10) << "\" y=\"" << axisY
        << "\" text-anchor=\"middle\" fill=\"#555555\">" << platform::Trace::Format(tick / 10.0f)
        << "</text>\n";
  }

  if (sweep) {
    // The three-star share of each level against the skill, one line a level.
    constexpr std::array<const char*, 8> kLines{"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                                "#9467bd", "#8c564b", "#e377c2", "#17becf"};
    s << "<text x=\"" << kLeft << "\" y=\"" << sweepTop + 14
      << "\" font-size=\"15\" font-weight=\"bold\">Three-star share against the skill</text>\n";
    const int plotTop = sweepTop + 24;
    // The skills must be in rising order, with the first and last different, since the scale below
    // divides by their distance.
    const float lo = kSweepSkills.front(), hi = kSweepSkills.back();
    auto px = [&](float skill) { return kLeft + kBar * (skill - lo) / (hi - lo); };
    // SVG's y grows downwards, so a share of 1 is at the top of the plot and 0.75 lies 50 pixels
    // below it.
    auto py = [&](double share) { return plotTop + kPlot * (1 - share); };
    s << "<rect x=\"" << kLeft << "\" y=\"" << plotTop << "\" width=\"" << kBar << "\" height=\""
      << kPlot << "\" fill=\"none\" stroke=\"#999999\"/>\n";
    for (int pct = 0; pct <= 100; pct += 25)
      s << "<text x=\"" << kLeft - 6 << "\" y=\"" << py(pct / 100.0) + 4
        << "\" text-anchor=\"end\" fill=\"#555555\">" << pct << "%</text>\n";
    for (float skill : kSweepSkills)
      s << "<text x=\"" << px(skill) << "\" y=\"" << plotTop + kPlot + 16
        << "\" text-anchor=\"middle\" fill=\"#555555\">" << platform::Trace::Format(skill)
        << "</text>\n";
    for (std::size_t i = 0; i < report.levels.size(); ++i) {
      const LevelOutcomes& l = report.levels[i];
      // Colours start again after eight, so the ninth level has the first one's. The title on each
      // line still tells them apart.
      const char* color = kLines[i % kLines.size()];
      s << "<polyline fill=\"none\" stroke=\"" << color << "\" stroke-width=\"2\" points=\"";
      for (std::size_t k = 0; k < l.sweepThreeStars.size() && k < kSweepSkills.size(); ++k)
        s << (k ? " " : "") << px(kSweepSkills[k]) << ','
          << py(l.runs ? static_cast<double>(l.sweepThreeStars[k]) / l.runs : 0);
      s << "\"><title>" << XmlEscaped(l.level) << "</title></polyline>\n";
      // The 18 pixels a line match the 18 a level that the height was given above.
      const int y = plotTop + kPlot + 34 + 18 * static_cast<int>(i);
      s << "<rect x=\"" << kLeft << "\" y=\"" << y - 10 << "\" width=\"14\" height=\"4\" fill=\""
        << color << "\"/><text x=\"" << kLeft + 20 << "\" y=\"" << y << "\">" << XmlEscaped(l.level)
        << "</text>\n";
    }
  }
  s << "</svg>\n";
  return s.str();
}

// Returns 0 when the table and chart are written, 3 for bad data, and 2 when the simulation cannot
// be set up or the chart cannot be written.
int RunSimulation(const CommandLine& cl, const Wiring& wiring, std::ostream& out,
                  std::ostream& err) {
  SimulationSettings settings;
  settings.dataDir = cl.dataDir;
  settings.level = cl.scene;
  settings.runs = cl.simulate;
  settings.hand = {cl.reaction, cl.spread, cl.weber, cl.bias};
  settings.sweep = cl.sweep;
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
  // Started after the data check, so the time reported is that of the simulation alone.
  const auto started = std::chrono::steady_clock::now();
  SimulationReport report;
  SimulationCost cost;
  // DataError is caught ahead of runtime_error so that bad data keeps its own exit code, 3,
  // whatever that type derives from.
  try {
    report = Simulate(settings, wiring.players, *checked.data, cl.stats ? &cost : nullptr);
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

  // Written before the chart, so that a chart file that cannot be written does not cost the
  // results already computed.
  WriteTable(report, settings, out);
  try {
    platform::Files::WriteAllTextAtomic(cl.chartFile, ChartSvg(report, settings));
  } catch (const std::runtime_error& e) {
    err << wiring.messagePrefix << e.what() << '\n';
    return 2;
  }
  out << "chart: " << cl.chartFile << '\n';
  // Flushed before the lines to `err`, so that the two keep their order when both go to the same
  // terminal.
  out.flush();
  std::size_t runs = 0;
  // The sweep plays each level again at every skill but the one just played.
  const std::size_t plays =
      settings.sweep
          ? static_cast<std::size_t>(std::count_if(kSweepSkills.begin(), kSweepSkills.end(),
                                                   [](float skill) { return skill != 1; })) +
                1
          : 1;
  // Counts what was really played. With 3 levels of 100 runs and a sweep of five skills, one of
  // them 1, `plays` is 5 and the total 1500.
  for (const auto& l : report.levels) runs += static_cast<std::size_t>(l.runs) * plays;
  err << wiring.messagePrefix << "simulated " << runs << " runs in " << std::fixed
      << std::setprecision(1) << took << " s\n";
  // The factor is the runs' whole processor time over that spent in frames: 12 s against 10 s
  // gives 1.20x, so a fifth more went on setting up and clearing away. The fixed format set for
  // the line above still holds here.
  if (cl.stats)
    err << wiring.messagePrefix << "the runs took " << std::setprecision(2) << cost.runCpuSeconds
        << " s of processor time, " << cost.frameCpuSeconds
        << " s of it in frames and players' decisions ("
        << (cost.frameCpuSeconds > 0 ? cost.runCpuSeconds / cost.frameCpuSeconds : 0.0) << "x)\n";
  // Runs that wrote errors are told under the table and do not change the exit code.
  return 0;
}

}  // namespace app
