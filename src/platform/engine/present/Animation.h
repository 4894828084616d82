#pragma once

#include "platform/engine/objects/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The legacy player of named clips, on the game clock. Each clip has a layer (0 unless
// set), a weight and a time. `play` starts a clip alone in its layer at full weight;
// `blend` and `crossFade` move weights over a fade, as a walk blends into a gallop.
//
// Mixing: the layers are served from the highest down. A layer takes the weights of its
// playing clips out of what the layers above it left (all of it, if they leave enough;
// otherwise in proportion), and the layers below share the rest (`mixedWeight`).
//
// Times: a clip's time grows by the frame time while it plays, past its length for a
// looped clip; a clip that does not loop stops at its end and rewinds. The clips of a
// synchronised layer share one normalised time, which advances at the average of their
// rates weighted by their weights.
class Animation : public Component {
 public:
  void addClip(std::string name, float length = 1, bool loop = false);
  bool hasClip(std::string_view name) const { return findClip(name) >= 0; }

  // Starts the clip from its beginning at full weight and stops the other clips of its
  // layer. An unknown name (here and below) is a diagnostic and changes nothing.
  bool play(std::string_view name);
  // Stops every clip.
  void stop();
  // Some clip plays / that clip plays.
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // The clip last started by play or crossFade, while it plays; empty otherwise.
  std::string_view currentClip() const;

  void setLayer(std::string_view name, int layer);
  void setLoop(std::string_view name, bool loop);
  // Moves the clip's weight to `targetWeight` over `fadeLength` seconds, starting it
  // where it stands if it was not playing; the other clips keep theirs.
  bool blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
  // Fades the clip in to full weight and the other clips of its layer out (they stop
  // once faded out) over `fadeLength` seconds.
  bool crossFade(std::string_view name, float fadeLength = 0.3f);
  // Back to the clip's beginning, playing or not.
  void rewind(std::string_view name);
  void syncLayer(int layer);

  float weight(std::string_view name) const;
  float time(std::string_view name) const;
  // The time in lengths of the clip (past 1 after a loop).
  float normalizedTime(std::string_view name) const;
  // The share of the pose the clip has after the layers are mixed (see above).
  float mixedWeight(std::string_view name) const;

  void update() override;

 private:
  struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    int layer = 0;
    bool playing = false;
    float weight = 0;
    float targetWeight = 0;
    float fadeRate = 0;  // weight per second towards the target; 0: none
    bool stopWhenFaded = false;
    float time = 0;
  };
  int findClip(std::string_view name) const;
  Clip* clip(std::string_view name);
  void fadeTo(Clip& c, float target, float fadeLength, bool stopWhenFaded);
  void advance(float dt);
  bool synced(int layer) const;
  void advanceTime(Clip& c, float time);
  static void rewind(Clip& c);

  std::vector<Clip> clips_;
  std::vector<int> syncedLayers_;
  int current_ = -1;
};

}  // namespace velmora
