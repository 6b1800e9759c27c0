#include "platform/backends/web/WebDisplay.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <stdexcept>

#include "platform/backends/FontBaker.h"
#include "platform/base/Files.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";

std::string FontFile(const std::string& dataDir) {
  const std::string own = Files::Join(dataDir, "fonts/Text.ttf");
  // An empty dataDir is refused because the joined path would then be relative and could pick up a
  // font from the working directory.
  return !dataDir.empty() && Files::FileExists(own) ? own : TF_DEFAULT_FONT;
}

// A point in the page's start-up timeline, for its budget measurement.
void Mark(const char* name) {
  EM_ASM({ performance.mark(UTF8ToString($0)); }, name);
}

}  // namespace

WebDisplay::WebDisplay(const DisplayOptions& options) {
  slots_.fill(-1);
  // The page made this context already, with these attributes (index.html), while the module
  // downloaded; here it is taken over.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  // The renderer needs nothing beyond WebGL2; turning on every extension there is costs a lot of
  // the start-up on a software renderer.
  attributes.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) throw std::runtime_error("this browser has no WebGL2");
  emscripten_webgl_make_context_current(context_);
  FollowCanvasSize();
  Mark("tf context");
  font_ = std::make_unique<Font>(BakeFont(FontFile(options.dataDir)));
  renderer_ = std::make_unique<GlRenderer>(*font_, [log = options.log](std::string_view line) {
    if (log) log(line);
  });
  Mark("tf renderer");

  // Returning true from a touch handler stops the browser's own use of it: scrolling, zooming,
  // the long-press menu and the mouse events it would make up afterwards.
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebDisplay::OnTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebDisplay::OnTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebDisplay::OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebDisplay::OnTouch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebDisplay::OnMouse);
  // A press that leaves the canvas still ends where it is let go.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                  &WebDisplay::OnMouse);
  emscripten_set_visibilitychange_callback(
      this, EM_TRUE,
      reinterpret_cast<em_visibilitychange_callback_func>(&WebDisplay::OnVisibility));
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                               reinterpret_cast<em_focus_callback_func>(&WebDisplay::OnFocus));
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                reinterpret_cast<em_focus_callback_func>(&WebDisplay::OnFocus));
}

WebDisplay::~WebDisplay() {
  // Listeners go first because they hold a pointer to this object. The call removes every listener
  // set through html5.h in the program, not just the ones set here. The renderer then goes while
  // its context still exists.
  emscripten_html5_remove_all_event_listeners();
  renderer_.reset();
  emscripten_webgl_destroy_context(context_);
}

int WebDisplay::OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  WebDisplay& self = *static_cast<WebDisplay*>(data);
  const bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
  const bool finish = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that are merely resting; only changed ones belong to this event.
    // A move matches neither branch below, so it queues nothing.
    if (!t.isChanged) continue;
    // Both values are in CSS pixels: 200 on a canvas 800 wide gives 0.25.
    const float x = static_cast<float>(static_cast<double>(t.targetX) / self.cssWidth_);
    const float y = static_cast<float>(static_cast<double>(t.targetY) / self.cssHeight_);
    if (start) {
      for (int s = 0; s < kSlots; ++s) {
        // The lowest free slot wins: with two fingers down as pointers 1 and 2, lifting the first
        // makes the next finger pointer 1 again. When all slots are taken the finger gets no Down,
        // and its lift, finding no slot, gives no Up.
        if (self.slots_[static_cast<std::size_t>(s)] != -1) continue;
        self.slots_[static_cast<std::size_t>(s)] = t.identifier;
        self.Pointer(true, x, y, s + 1);
        break;
      }
    } else if (finish) {
      for (int s = 0; s < kSlots; ++s) {
        if (self.slots_[static_cast<std::size_t>(s)] != t.identifier) continue;
        self.slots_[static_cast<std::size_t>(s)] = -1;
        self.Pointer(false, x, y, s + 1);
        break;
      }
    }
  }
  return EM_TRUE;
}

int WebDisplay::OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  WebDisplay& self = *static_cast<WebDisplay*>(data);
  if (e->button != 0) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  // A mouse cannot press twice; the engine would take a second down as a fault.
  if (down == self.mouseDown_) return EM_FALSE;
  // A release whose press was not on the canvas has already been dropped above, so each Up follows
  // a Down.
  self.mouseDown_ = down;
  self.Pointer(down, static_cast<float>(static_cast<double>(e->targetX) / self.cssWidth_),
               static_cast<float>(static_cast<double>(e->targetY) / self.cssHeight_), 0);
  return EM_TRUE;
}

int WebDisplay::OnVisibility(int, const void* e, void* data) {
  WebDisplay& self = *static_cast<WebDisplay*>(data);
  self.visible_ = !static_cast<const EmscriptenVisibilityChangeEvent*>(e)->hidden;
  // Focus needs both flags: a page shown again while another window has the focus stays unfocused.
  self.SetFocused(self.visible_ && self.windowFocused_);
  return EM_FALSE;
}

int WebDisplay::OnFocus(int type, const void*, void* data) {
  WebDisplay& self = *static_cast<WebDisplay*>(data);
  self.windowFocused_ = type == EMSCRIPTEN_EVENT_FOCUS;
  self.SetFocused(self.visible_ && self.windowFocused_);
  return EM_FALSE;
}

void WebDisplay::Pointer(bool down, float x, float y, int pointer) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Pointer;
  e.pointer.kind = down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up;
  e.pointer.x = x;
  e.pointer.y = y;
  e.pointer.pointer = pointer;
  events_.push_back(e);
}

void WebDisplay::SetFocused(bool focused) {
  // Only changes are queued, so a blur followed by the page being hidden gives one event.
  if (focused == focused_) return;
  focused_ = focused;
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Focus;
  e.focused = focused;
  events_.push_back(e);
}

void WebDisplay::FollowCanvasSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  // A canvas without a layout measures zero; keeping the last size means the handlers never divide
  // by zero.
  if (w <= 0 || h <= 0) return;
  cssWidth_ = w;
  cssHeight_ = h;
  const double ratio = emscripten_get_device_pixel_ratio();
  // 333 CSS pixels at a ratio of 1.5 make 499.5, rounded to 500.
  const int pw = static_cast<int>(std::lround(w * ratio));
  const int ph = static_cast<int>(std::lround(h * ratio));
  // Setting a canvas's size clears its drawing buffer even when the size is the same, so it is set
  // only on a change.
  if (pw == width_ && ph == height_) return;
  width_ = pw;
  height_ = ph;
  emscripten_set_canvas_element_size(kCanvas, pw, ph);
}

std::vector<DisplayEvent> WebDisplay::PollEvents() {
  FollowCanvasSize();
  // Leaves the queue empty, so each event is delivered once.
  return std::exchange(events_, {});
}

void WebDisplay::ForgetImages() {
  renderer_->ForgetImages();
}

void WebDisplay::Draw(const DrawList& list) {
  // The pixel size stays 0 until the canvas has first been measured.
  if (width_ <= 0 || height_ <= 0) return;
  renderer_->Draw(list, width_, height_);
}

void WebDisplay::SaveScreenshot(const std::string& file) {
  // The page asks for no pictures (its address cannot name a file); the browser's own capture
  // shows the canvas. Leaving the PNG writer out keeps the module smaller.
  throw std::runtime_error(file + ": the page takes no screenshots (use the browser's capture)");
}

double WebDisplay::Now() const {
  // The browser's clock counts milliseconds: 2500 becomes 2.5 seconds.
  return emscripten_get_now() / 1000.0;
}

std::size_t WebDisplay::LiveGpuObjects() const {
  return renderer_->LiveObjects();
}

}  // namespace platform
