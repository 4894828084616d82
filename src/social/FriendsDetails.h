#pragma once

#include <string>

// One friend on the social network, as a friend list shows them.
struct FriendsDetails {
  std::string ID;
  std::string FirstName;
  std::string ImageURL;  // the friend's picture
};
