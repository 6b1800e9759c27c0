// The browser's entry point. The page hands over the command line (from its address) and runs
// main once the data package is in place; main begins the run and returns, and the browser's
// frame callback steps it, since a loop that never returns would freeze the page. When the run
// ends the page is told its exit code (3: bad data, shown on the page).
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Wiring.h"
#include "platform/data/ExactDecimal.h"

// Every strtod of the module comes here (the link wraps it), the JSON parser's above all: this
// C library reads every number through long-double arithmetic, which WebAssembly does in
// software, a large share of parsing the data (docs/web.md). The numbers the data holds are
// read exactly without it; the rest go on to the library.
extern "C" double __real_strtod(const char* text, char** end);
extern "C" double __wrap_strtod(const char* text, char** end) {
  const char* stop = nullptr;
  if (const std::optional<double> exact = platform::ExactDecimal(text, &stop)) {
    if (end) *end = const_cast<char*>(stop);
    return *exact;
  }
  return __real_strtod(text, end);
}

namespace {

// The one run of the page: it outlives main, which returns to the browser at once.
std::unique_ptr<app::Runner> theRun;

// A run without a window (the page's headless mode) takes this much of each browser frame.
constexpr double kHeadlessSliceMs = 12;
// The data is checked after the first frame, a part in each browser frame whose own work took
// at most this long, so that a part is not added to a busy frame (a level's load); and in any
// frame after this many without room, so that it ends.
constexpr double kCheckRoomMs = 6;
constexpr int kFramesWithoutRoom = 30;
int framesWithoutRoom = 0;

void Finish(int code) {
  emscripten_cancel_main_loop();
  std::cout.flush();
  std::cerr.flush();
  theRun.reset();
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      code);
}

// False when the check found bad data, which ended the run.
bool CheckSomeData(double frameBegan) {
  if (!theRun->DataCheckPending()) return true;
  if (emscripten_get_now() - frameBegan > kCheckRoomMs && ++framesWithoutRoom < kFramesWithoutRoom)
    return true;
  framesWithoutRoom = 0;
  const double at = emscripten_get_now();
  const bool sound = theRun->CheckMoreData();
  // Each part's frame and time, for the page's budget measurement.
  EM_ASM(
      {
        (tf.timing.checks = tf.timing.checks || []).push([ $0, $1 ]);
      },
      theRun->Frame(), emscripten_get_now() - at);
  if (sound) return true;
  Finish(theRun->End());
  return false;
}

void BrowserFrame() {
  if (!theRun) return;
  const double began = emscripten_get_now();
  if (theRun->HasWindow()) {
    const bool first = theRun->Frame() == 0;
    if (!theRun->Step()) return Finish(theRun->End());
    if (first) {
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
      return;
    }
    CheckSomeData(began);
    return;
  }
  const double until = began + kHeadlessSliceMs;
  while (emscripten_get_now() < until)
    if (!theRun->Step() || !theRun->CheckMoreData()) return Finish(theRun->End());
}

bool StepsByHand() {
  return EM_ASM_INT({ return Module.stepByHand ? 1 : 0; }) != 0;
}

}  // namespace

// For the browser checks: runs `frames` frames at once, drawing only the last; 1 while the run
// goes on, 0 once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE int tf_advance(int frames) {
  for (int i = 0; i < frames && theRun; ++i)
    if (!theRun->Step(i + 1 == frames) || !theRun->CheckMoreData()) Finish(theRun->End());
  return theRun ? 1 : 0;
}

// The trace so far, out to the page.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_flush() {
  std::cout.flush();
}

// For the browser checks: the engine's one UI layout as JSON (app/UiLayoutReport.h), into the
// page's tf.uiLayout.
extern "C" EMSCRIPTEN_KEEPALIVE void tf_ui_layout() {
  const std::string layout = theRun ? theRun->UiLayout() : std::string();
  EM_ASM({ tf.uiLayout = UTF8ToString($0); }, layout.c_str());
}

extern "C" EMSCRIPTEN_KEEPALIVE long tf_frame() {
  return theRun ? theRun->Frame() : -1;
}

int main(int argc, char** argv) {
  app::SetUpProcess();
  std::ios::sync_with_stdio(false);
  EM_ASM({ performance.mark('tf main'); });
  theRun = std::make_unique<app::Runner>(std::cout, std::cerr, app::GameWiring());
  // Where the start-up time goes, for the page's budget measurement.
  theRun->OnStartupStep(
      [](const char* step) { EM_ASM({ performance.mark('tf ' + UTF8ToString($0)); }, step); });
  if (StepsByHand()) theRun->StepAtFixedTime();
  theRun->SpreadDataCheck();
  const std::optional<int> code = theRun->Begin(std::vector<std::string>(argv + 1, argv + argc));
  if (code) {
    Finish(*code);
    return *code;
  }
  EM_ASM({
    if (Module.onGameStart) Module.onGameStart();
  });
  if (!StepsByHand()) emscripten_set_main_loop(&BrowserFrame, 0, false);
  return 0;
}
