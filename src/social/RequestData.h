#pragma once

#include <string>

// One request a friend sent the player: lives asked for or given, or an invitation
// (AskingFor holding "Invite").
struct RequestData {
  std::string SenderName;
  std::string SenderID;
  std::string AskingFor;
  std::string RequestID;
  bool IsSelected = false;
};
