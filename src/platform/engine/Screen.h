#pragma once

namespace velmora {

// The device screen. Sizes are pixels; the default is a 1920 x 1080 landscape phone.
class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  void setSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  void setDpi(float dpi) { dpi_ = dpi; }
  bool fullScreen() const { return fullScreen_; }
  void setFullScreen(bool on) { fullScreen_ = on; }
  // Whether the device may dim and sleep (the game switches it off for a run).
  bool neverSleep() const { return neverSleep_; }
  void setNeverSleep(bool on) { neverSleep_ = on; }

 private:
  int width_ = 1920;
  int height_ = 1080;
  float dpi_ = 160;
  bool fullScreen_ = true;
  bool neverSleep_ = false;
};

}  // namespace velmora
