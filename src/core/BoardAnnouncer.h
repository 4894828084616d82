#pragma once

#include "platform/app/GameComponent.h"

#include <string>
#include <string_view>

namespace velmora {
class Engine;
}

// Says that a board came in or went out: the `board` trace event, and the record that
// boardShown() reads (a scenario script waits for a board as a person would). Every
// board of the game goes through here.
void announceBoard(velmora::Engine& engine, std::string_view board, bool shown);
// The board came in since the scene was loaded and has not gone out.
bool boardShown(velmora::Engine& engine, std::string_view board);

// Tells the trace when the board it sits on comes in (its object becomes active) and when
// it goes out again, as a `board` event with the board's name and `shown`. The boards of a
// scene are built up and the game hides them on its first frame; that set-up is not news,
// so the first enabling is quiet and a board that never came in is not said to go out.
class BoardAnnouncer : public velmora::GameComponent {
 public:
  std::string boardName;

  void onEnable() override;
  void onDisable() override;

 private:
  void announce(bool shown);

  bool builtUp_ = false;
  bool shown_ = false;
};
