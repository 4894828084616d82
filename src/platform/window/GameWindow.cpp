/*
 * Opens the game's desktop window, turns SDL events into game input, paces the game frames and
 * draws the picture. All state sits in Parts, built by open(), which must succeed before another
 * method is called. Events set the closed, suspended and inspector flags; framesDue() reads the
 * pause state to decide how many frames run, and present() reads the flags to decide what lies
 * over the scene. The rectangle from layoutView() serves both drawing and mouse mapping, so the
 * two agree. A pause, a speed change or a long delay restarts the frame count through resetPace().
 */
#include "platform/window/GameWindow.h"

#include "platform/app/App.h"
#include "platform/window/DebugPanels.h"
#include "platform/window/GlApi.h"
#include "platform/window/RenderTarget.h"
#include "platform/window/SceneCapture.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/WindowInput.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace velmora {

namespace {

constexpr double kFramesPerSecond = 60;
// At most this many game frames catch up before one picture: a slow machine plays slower
// instead of jumping ahead.
constexpr int kMostFramesPerPicture = 4;
// The window opens at the screen's shape, as large as this share of the desktop allows.
constexpr float kDesktopShare = 0.85f;

// Letters and digits are mapped by their distance from the first one, so Key must list A to Z and
// Alpha0 to Alpha9 without gaps and in order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Keys
// without a counterpart give nothing, and the caller ignores them.
std::optional<Key> keyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_RETURN:
      return Key::Return;
    default:
      return std::nullopt;
  }
}

}  // namespace

struct GameWindow::Parts {
  explicit Parts(App& a) : app(a), inspector(a) {}
  App& app;
  Options options;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool imguiStarted = false;
  std::unique_ptr<SceneRenderer> renderer;
  WindowInput input;
  DebugPanels inspector;
  bool showInspector = false;
  bool suspended = false;
  bool closed = false;
  // Frame pacing: frames owed since `paceStart`, at 60 a second times the play speed.
  std::chrono::steady_clock::time_point paceStart;
  // The frames framesDue() has already handed out since paceStart; the next one falls due at
  // (framesOwed + 1) divided by the frames per second.
  double framesOwed = 0;
  // The play speed this count was started with; framesDue() compares it with the inspector's to
  // notice a change.
  float paceScale = 1;
  // Where the game is drawn, in drawable pixels from the top left of the window.
  Rect view{};

  // Also runs when open() gives up halfway, so each step checks what was really made. The watcher
  // goes first because it holds a reference to the inspector. The context is made current before
  // the renderer and ImGui's GL backend go, as deleting GL objects needs it, and the context goes
  // before its window. The app must still be alive here.
  ~Parts() {
    app.engine().trace().setWatcher(nullptr);
    if (context) SDL_GL_MakeCurrent(window, context);
    renderer.reset();
    if (imguiStarted) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL's video stays up until the program ends: closing the display connection unloads
    // the GL driver, and what the driver keeps for the process would then show as lost.
  }

  // The game's screen, as large as the drawable part of the window allows, centred.
  void layoutView() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    SDL_GetWindowSize(window, &ww, &wh);
    const Screen& s = app.engine().screen();
    const float sw = static_cast<float>(s.width()), sh = static_cast<float>(s.height());
    // The smaller ratio fits the whole screen and keeps its shape. A 640 x 960 screen in a 1280 x
    // 720 drawable gives min(2, 0.75) = 0.75, so the view is 480 x 720 with 400 pixels free on the
    // left and right.
    const float k = std::min(static_cast<float>(dw) / sw, static_cast<float>(dh) / sh);
    view = {(static_cast<float>(dw) - sw * k) / 2, (static_cast<float>(dh) - sh * k) / 2, sw * k, sh * k};
    // Mouse points come in window units, which a high-density display scales.
    const float toWindow = dw > 0 ? static_cast<float>(ww) / static_cast<float>(dw) : 1;
    // The input gets the same rectangle in mouse units: a window 1280 units wide with 2560
    // drawable pixels halves each number. The screen's own size goes along as the range to map to.
    input.setView({view.x * toWindow, view.y * toWindow, view.width * toWindow, view.height * toWindow}, {sw, sh});
  }

  // Starts the count at this moment, so time that passed before it is not caught up, and the next
  // frame is due one full frame from now.
  void resetPace() {
    paceStart = std::chrono::steady_clock::now();
    framesOwed = 0;
    paceScale = inspector.timeScale();
  }
};

GameWindow::GameWindow(App& app) : parts_(std::make_unique<Parts>(app)) {}
// Defined here because deleting the unique_ptr needs the complete Parts, which the header only
// declares.
GameWindow::~GameWindow() = default;

// The order matters: video, GL attributes, window, context, renderer, ImGui. From the first line
// on, the new object owns whatever has been made, so an early return takes it all down through
// ~Parts.
std::unique_ptr<GameWindow> GameWindow::open(App& app, const Options& options, std::string* error) {
  std::unique_ptr<GameWindow> w(new GameWindow(app));
  Parts& p = *w->parts_;
  p.options = options;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(std::string("no display to open a window on (") + SDL_GetError() +
                "); without one, run it under xvfb-run, or take --screenshot pictures instead");
  // SDL falls back to drivers that show nothing to anyone; a window there would play
  // unseen, so it is refused as having no display.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
    return fail("no display to open a window on (SDL found only its '" + driver +
                "' driver); without one, run it under xvfb-run, or take --screenshot pictures instead");
  // SDL reads these while it creates the window and the context, so they have to be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  const Screen& s = app.engine().screen();
  int width = s.width(), height = s.height();
  SDL_Rect desk{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    // Shrinks to fit but does not enlarge, as the factor is at most 1. A 1080 x 1920 screen on a
    // usable desktop of 1920 x 1000 gives min(1, 1.51, 0.443), a window of about 478 x 850. When
    // the desktop's bounds cannot be read, the screen's own size is used.
    const float k = std::min({1.0f, kDesktopShare * static_cast<float>(desk.w) / static_cast<float>(width),
                              kDesktopShare * static_cast<float>(desk.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(static_cast<float>(width) * k));
    height = std::max(1, static_cast<int>(static_cast<float>(height) * k));
  }
  p.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!p.window) return fail(std::string("the window would not open: ") + SDL_GetError());
  p.context = SDL_GL_CreateContext(p.window);
  if (!p.context) return fail(std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(p.window, p.context);
  SDL_GL_SetSwapInterval(1);  // paced to the display where it can; the pace below does the rest

  // Made only now that a context is current, since GL calls need one. A warning is logged and the
  // window still opens; an error ends the opening.
  p.renderer = std::make_unique<SceneRenderer>();
  if (!p.renderer->ok()) return fail("the drawing would not start: " + p.renderer->error());
  if (!p.renderer->warning().empty()) app.engine().log().warn("{}", p.renderer->warning());

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // the inspector's layout is not kept between plays
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(p.window, p.context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // Set after both backends have started, since the destructor shuts both down on this flag alone.
  p.imguiStarted = true;

  // The watcher refers to the inspector inside Parts, which stays at one address on the heap until
  // ~Parts has taken the watcher away.
  app.engine().trace().setWatcher([&inspector = p.inspector](const Json& e) { inspector.record(e); });
  p.layoutView();
  // Last, so that the time spent opening the window does not count as frames due.
  p.resetPace();
  return w;
}

// The reference points into Parts and is valid only as long as this window lives.
InputSource& GameWindow::input() { return parts_->input; }
bool GameWindow::inspectorShown() const { return parts_->showInspector; }
bool GameWindow::suspended() const { return parts_->suspended; }

// Empties the whole queue before answering, so events that arrive behind a close are still
// handled.
bool GameWindow::pollEvents() {
  Parts& p = *parts_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (p.imguiStarted) ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    // ImGui's claims on mouse and keys count only while the inspector is shown; ImGui runs all the
    // time, and a hidden inspector must not keep input from the game.
    const bool inspectorTakesMouse = p.showInspector && io.WantCaptureMouse;
    const bool inspectorTakesKeys = p.showInspector && io.WantCaptureKeyboard;
    switch (e.type) {
      case SDL_QUIT:
        p.closed = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) p.closed = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) p.layoutView();
        // Without focus the window may not hear of a later release, and a key would stay held in
        // the game.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) p.input.releaseAll();
        break;
      case SDL_KEYDOWN:
        // Tested before the inspector's claim on the keys, so F1 can close it even while one of
        // its fields has the keyboard.
        if (e.key.keysym.sym == SDLK_F1) {
          p.showInspector = !p.showInspector;
          break;
        }
        if (inspectorTakesKeys) break;
        // Key repeats are left out, or holding P would switch back and forth. This works without
        // playerInput too, as it is the window's own key.
        if (e.key.keysym.sym == SDLK_p && !e.key.repeat) {
          p.suspended = !p.suspended;
          p.resetPace();
          p.input.releaseAll();
          break;
        }
        // A press needs player input and an app that is not suspended. The releases below skip the
        // suspended and inspector tests, so that something pressed earlier can still be let go.
        if (auto k = keyOf(e.key.keysym.sym); k && p.options.playerInput && !p.suspended) p.input.keyDown(*k);
        break;
      case SDL_KEYUP:
        if (auto k = keyOf(e.key.keysym.sym); k && p.options.playerInput) p.input.keyUp(*k);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !inspectorTakesMouse && p.options.playerInput && !p.suspended)
          p.input.pointerDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (p.options.playerInput)
          p.input.pointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && p.options.playerInput)
          p.input.pointerUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      default:
        break;
    }
  }
  return !p.closed;
}

// Sleeps until the next frame is due and returns how many to run, from 1 to kMostFramesPerPicture;
// while paused or suspended it returns 0, or 1 for a single step.
int GameWindow::framesDue() {
  Parts& p = *parts_;
  using clock = std::chrono::steady_clock;
  const auto tick = std::chrono::duration<double>(1.0 / kFramesPerSecond);
  if (p.suspended || p.inspector.paused()) {
    // takeStep() stands first so that it is called even while suspended, when its answer is
    // dropped.
    const bool step = p.inspector.takeStep() && !p.suspended;
    // Without this sleep of 1/60 second the caller's loop would spin while nothing moves.
    if (!step) std::this_thread::sleep_for(tick);
    p.resetPace();
    return step ? 1 : 0;
  }
  // A count made at another speed would be misread. After 600 frames in 10 seconds, half speed
  // would put frame 601 at 601 / 30 = 20 seconds, and the game would stand still for 10.
  if (p.paceScale != p.inspector.timeScale()) p.resetPace();
  // Wait for the next frame that is due, then run every frame that is.
  const double perSecond = kFramesPerSecond * p.paceScale;
  const double nextDue = (p.framesOwed + 1) / perSecond;
  std::this_thread::sleep_until(p.paceStart +
                                std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(nextDue)));
  const double elapsed = std::chrono::duration<double>(clock::now() - p.paceStart).count();
  // With 60 frames handed out and 1.06 seconds gone, 63.6 - 60 gives 3 frames. The lower bound of
  // 1 covers rounding that leaves the awaited frame just short of whole.
  const int due = std::clamp(static_cast<int>(elapsed * perSecond - p.framesOwed), 1, kMostFramesPerPicture);
  p.framesOwed += due;
  // Far behind (a slow machine, a stop in a debugger): start counting afresh from here.
  if (elapsed * perSecond - p.framesOwed > kMostFramesPerPicture) p.resetPace();
  return due;
}

// Draws from back to front: black, the game, then ImGui on top, and swaps the buffers last.
void GameWindow::present() {
  Parts& p = *parts_;
  SDL_GL_MakeCurrent(p.window, p.context);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(p.window, &dw, &dh);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, dw, dh);
  glClearColor(0, 0, 0, 1);
  // Clears the whole window, which leaves the bars around the view black.
  glClear(GL_COLOR_BUFFER_BIT);
  p.renderer->setHighlight(p.showInspector ? p.inspector.selected() : nullptr);
  // OpenGL's window coordinates start at the bottom left, the view's at the top left.
  const int vx = static_cast<int>(p.view.x), vw = static_cast<int>(p.view.width), vh = static_cast<int>(p.view.height);
  // The bottom edge is counted from below: with a drawable 720 high, a view at y = 100 and 500
  // high starts at 720 - 100 - 500 = 120.
  p.renderer->render(p.app.engine(), vx, dh - static_cast<int>(p.view.y) - vh, vw, vh);

  // An ImGui frame runs even when there is nothing to show, because NewFrame() updates the capture
  // flags that pollEvents() reads.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  if (p.showInspector) p.inspector.draw();
  if (p.suspended) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos({vp->WorkPos.x + vp->WorkSize.x / 2, vp->WorkPos.y + vp->WorkSize.y / 2}, ImGuiCond_Always,
                            {0.5f, 0.5f});
    ImGui::Begin("suspended", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted("The app is in the background (P brings it back)");
    ImGui::End();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(p.window);
}

// Draws the scene again into a target of its own, so the window's size, the inspector and the
// suspended notice do not affect the picture.
bool GameWindow::screenshot(const std::filesystem::path& file, std::string* error) {
  Parts& p = *parts_;
  SDL_GL_MakeCurrent(p.window, p.context);
  const Screen& s = p.app.engine().screen();
  std::unique_ptr<RenderTarget> target = RenderTarget::create(s.width(), s.height(), error);
  if (!target) return false;
  target->bind();
  // Keeps the inspector's selection out of the picture; present() sets the highlight anew for each
  // frame.
  p.renderer->setHighlight(nullptr);
  p.renderer->render(p.app.engine(), s.width(), s.height());
  // Read while the target is still bound; the next line goes back to the window's framebuffer.
  const Texture picture = target->read("screenshot");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return writePicture(picture, file, error);
}

}  // namespace velmora
