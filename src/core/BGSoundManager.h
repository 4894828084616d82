#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <vector>

namespace velmora {
class AudioSource;
struct AudioClip;
}  // namespace velmora

// The one click-sound player of the whole game, kept across scene loads. A second one,
// brought by a later scene, removes itself, so the first one's clips serve for good.
class BGSoundManager : public velmora::GameComponent {
 public:
  static velmora::Ref<BGSoundManager> instance;

  velmora::Ref<velmora::AudioSource> Source;
  // 0: the play button's sound; 1: the ordinary click.
  std::vector<const velmora::AudioClip*> SoundClips;

  void start() override;
  void onDestroy() override;

  // Cuts the click that plays short and plays clip `clip` of `SoundClips`.
  void PlaySound(int clip);
};
