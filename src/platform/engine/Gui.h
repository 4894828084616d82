#pragma once

namespace velmora {

class Engine;

enum class GuiPass { Layout, Repaint };

// The immediate GUI: components draw labels and buttons in onGUI, which runs twice per
// frame, a layout pass and a drawing pass.
class Gui {
 public:
  explicit Gui(Engine& engine) : engine_(engine) {}
  void beginPass(GuiPass pass) { pass_ = pass; }
  void endPass() {}
  GuiPass pass() const { return pass_; }

 private:
  Engine& engine_;
  GuiPass pass_ = GuiPass::Layout;
};

}  // namespace velmora
