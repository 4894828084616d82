/*
 * Advances named clips by the frame's delta time, keeping a weight and a time for each and
 * computing no pose. Play, blend and crossFade set the state that update then works on: first the
 * fading weights move, then the times of clips outside synchronised layers, then each synchronised
 * layer as a group. A clip that fades out this frame therefore no longer counts in either time
 * step. Clips are replaced in place or appended and never removed, which keeps the index in
 * current_ valid.
 */
#include "platform/engine/present/Animation.h"

#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void Animation::addClip(std::string name, float length, bool loop) {
  Clip fresh;
  fresh.name = std::move(name);
  // normalizedTime and advance divide by the length, so a zero or negative one becomes 1 here.
  fresh.length = length > 0 ? length : 1;
  fresh.loop = loop;
  if (const int i = findClip(fresh.name); i >= 0) {
    // A clip added again under its name keeps its slot and layer, but its time, weight and playing
    // state start over, so one that was playing stops.
    fresh.layer = clips_[static_cast<size_t>(i)].layer;
    clips_[static_cast<size_t>(i)] = std::move(fresh);
    return;
  }
  clips_.push_back(std::move(fresh));
}

int Animation::findClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

Animation::Clip* Animation::clip(std::string_view name) {
  const int i = findClip(name);
  if (i < 0) {
    engine().log().warn("animation of {}: no clip named '{}'", this->name(), name);
    return nullptr;
  }
  return &clips_[static_cast<size_t>(i)];
}

void Animation::rewind(Clip& c) { c.time = 0; }

bool Animation::play(std::string_view name) {
  Clip* c = clip(name);
  if (!c) return false;
  for (Clip& other : clips_)
    if (&other != c && other.layer == c->layer) {
      other.playing = false;
      other.weight = other.targetWeight = other.fadeRate = 0;
      rewind(other);
    }
  c->playing = true;
  c->weight = c->targetWeight = 1;
  c->fadeRate = 0;
  c->stopWhenFaded = false;
  rewind(*c);
  current_ = static_cast<int>(c - clips_.data());
  return true;
}

void Animation::stop() {
  for (Clip& c : clips_) {
    c.playing = false;
    c.weight = c.targetWeight = c.fadeRate = 0;
    rewind(c);
  }
  current_ = -1;
}

bool Animation::isPlaying() const {
  return std::any_of(clips_.begin(), clips_.end(), [](const Clip& c) { return c.playing; });
}

bool Animation::isPlaying(std::string_view name) const {
  const int i = findClip(name);
  return i >= 0 && clips_[static_cast<size_t>(i)].playing;
}

std::string_view Animation::currentClip() const {
  // The index stays set when a clip ends or fades out by itself, so the playing flag decides
  // whether there is a name to give.
  if (current_ < 0 || !clips_[static_cast<size_t>(current_)].playing) return {};
  return clips_[static_cast<size_t>(current_)].name;
}

void Animation::setLayer(std::string_view name, int layer) {
  if (Clip* c = clip(name)) c->layer = layer;
}

void Animation::setLoop(std::string_view name, bool loop) {
  if (Clip* c = clip(name)) c->loop = loop;
}

void Animation::fadeTo(Clip& c, float target, float fadeLength, bool stopWhenFaded) {
  c.targetWeight = std::max(target, 0.0f);
  c.stopWhenFaded = stopWhenFaded;
  if (fadeLength <= 0) {
    c.weight = c.targetWeight;
    c.fadeRate = 0;
    if (stopWhenFaded && c.weight == 0) {
      c.playing = false;
      rewind(c);
    }
    return;
  }
  // The rate is fixed from the weight as it stands: going from 0.25 to 1 over 0.3 seconds gives
  // 2.5 per second.
  c.fadeRate = std::abs(c.targetWeight - c.weight) / fadeLength;
}

bool Animation::blend(std::string_view name, float targetWeight, float fadeLength) {
  Clip* c = clip(name);
  if (!c) return false;
  c->playing = true;
  fadeTo(*c, targetWeight, fadeLength, false);
  return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
  Clip* c = clip(name);
  if (!c) return false;
  // Fades start from the present weights and no time is reset, so turning back to a clip in the
  // middle of its fade continues it without a jump.
  for (Clip& other : clips_)
    if (&other != c && other.layer == c->layer && other.playing) fadeTo(other, 0, fadeLength, true);
  c->playing = true;
  fadeTo(*c, 1, fadeLength, false);
  current_ = static_cast<int>(c - clips_.data());
  return true;
}

void Animation::rewind(std::string_view name) {
  if (Clip* c = clip(name)) rewind(*c);
}

void Animation::syncLayer(int layer) {
  if (std::find(syncedLayers_.begin(), syncedLayers_.end(), layer) == syncedLayers_.end())
    syncedLayers_.push_back(layer);
}

float Animation::weight(std::string_view name) const {
  const int i = findClip(name);
  return i >= 0 && clips_[static_cast<size_t>(i)].playing ? clips_[static_cast<size_t>(i)].weight : 0;
}

float Animation::time(std::string_view name) const {
  const int i = findClip(name);
  return i >= 0 ? clips_[static_cast<size_t>(i)].time : 0;
}

float Animation::normalizedTime(std::string_view name) const {
  const int i = findClip(name);
  return i >= 0 ? clips_[static_cast<size_t>(i)].time / clips_[static_cast<size_t>(i)].length : 0;
}

float Animation::mixedWeight(std::string_view name) const {
  const int i = findClip(name);
  if (i < 0) return 0;
  const Clip& wanted = clips_[static_cast<size_t>(i)];
  if (!wanted.playing) return 0;
  // Each layer above takes its clips' weights out of what is left; as none takes less
  // than nothing, that leaves one minus all of theirs, or nothing.
  float above = 0, own = 0;
  for (const Clip& c : clips_) {
    if (!c.playing) continue;
    if (c.layer > wanted.layer) above += c.weight;
    if (c.layer == wanted.layer) own += c.weight;
  }
  const float left = std::max(0.0f, 1 - above);
  if (own <= 0) return 0;
  // With 0.75 taken above, 0.25 is left; two clips of weight 0.5 here add up to 1, so each gets
  // 0.5 * 0.25 / 1 = 0.125.
  return own <= left ? wanted.weight : wanted.weight * left / own;
}

void Animation::advance(float dt) {
  for (Clip& c : clips_) {
    if (!c.playing || c.fadeRate <= 0) continue;
    // The clamp lands the weight exactly on its target, which the equality test below relies on:
    // 0.9 at 2.5 per second for 0.1 seconds would reach 1.15 and becomes 1.
    c.weight = c.weight < c.targetWeight ? std::min(c.targetWeight, c.weight + c.fadeRate * dt)
                                         : std::max(c.targetWeight, c.weight - c.fadeRate * dt);
    if (c.weight == c.targetWeight) {
      c.fadeRate = 0;
      if (c.stopWhenFaded && c.weight == 0) {
        c.playing = false;
        rewind(c);
      }
    }
  }
  for (Clip& c : clips_)
    if (c.playing && !synced(c.layer)) advanceTime(c, c.time + dt);
  for (int layer : syncedLayers_) {
    // One normalised time for the layer: the heaviest clip's, moved on at the rates of
    // the layer's clips weighted by their weights.
    const Clip* lead = nullptr;
    float weights = 0, weighted = 0;
    for (const Clip& c : clips_)
      if (c.layer == layer && c.playing) {
        weights += c.weight;
        weighted += c.weight / c.length;
        if (!lead || c.weight > lead->weight) lead = &c;
      }
    if (!lead) continue;
    // Worked out before any clip of the layer moves, since the loop below overwrites the lead's
    // time too. Lengths 1 and 2 at weight 0.5 each give a rate of 0.75, so 0.1 seconds adds 0.075
    // to the shared time. When all weights are 0 the shared time stands still.
    const float shared = lead->time / lead->length + (weights > 0 ? weighted / weights : 0) * dt;
    for (Clip& c : clips_)
      if (c.layer == layer && c.playing) advanceTime(c, shared * c.length);
  }
}

bool Animation::synced(int layer) const {
  return std::find(syncedLayers_.begin(), syncedLayers_.end(), layer) != syncedLayers_.end();
}

void Animation::advanceTime(Clip& c, float time) {
  c.time = time;
  // Time beyond the end is dropped, not carried over. Clearing the weight as well means a later
  // blend or crossFade of this clip rises from 0.
  if (!c.loop && c.time >= c.length) {
    c.playing = false;
    c.weight = c.targetWeight = c.fadeRate = 0;
    rewind(c);
  }
}

void Animation::update() { advance(engine().time().deltaTime()); }

}  // namespace velmora
