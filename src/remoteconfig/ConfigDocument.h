#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the configuration document: its values taken the way its writers write them
// (numbers as the maker's tools write them, lists joined by "_"), in the order the parse
// takes them. The components of the configuration's folder share this header; the XML
// library stays inside it.
namespace ConfigValues {

// A whole number: digits with an optional sign, blanks around allowed ("01" is 1, " 7 "
// is 7); nothing for anything else, or for a number out of the 32-bit range.
std::optional<int> toInt(std::string_view text);
// A decimal number ("1.3", "-0.5", "2"), blanks around allowed; nothing for anything
// else, or for infinity and not-a-number.
std::optional<float> toFloat(std::string_view text);
// The parts between the separators, empty ones included: "1_0_" is "1", "0", "".
std::vector<std::string> split(std::string_view text, char separator);
// The more-games image of a package id: the folder + the third dot-separated part of the
// id + ".jpg"; nothing for an id with fewer than three parts.
std::optional<std::string> pngUrl(std::string_view folder, std::string_view packageId);

}  // namespace ConfigValues

// The promotion elements, as far as they could be read.
struct PromotionValues {
  struct MoreGame {
    size_t slot = 0;  // the element's place among the moregame elements
    std::string packageId;
    std::optional<int> downloadCoins;  // a free-cash game; it has no image and no link
    std::string image;
    std::string link;
  };

  std::optional<std::string> freeGameImage;  // DownLoadFreegame, when there is one
  std::optional<std::string> freeGameLink;
  std::optional<std::string> moreGamesFolder;  // moregamepngs, when there is one
  size_t moreGameSlots = 0;                    // how many moregame elements there are then
  std::vector<MoreGame> moreGames;
  std::vector<int> rateLevels;
  std::optional<int> rateCoins;
  std::optional<std::string> rateMessage;
};

// What the document says, in the order of the parse's steps. Reading stops at the first
// value that is missing or wrong, as the parse does: `stoppedAt` names that step (0 when
// the whole document was read) and `why` says what was wrong; what was read before is
// kept, down to the values read earlier in the same step.
struct DocumentValues {
  // The parse's steps that read something.
  enum Step : int {
    kRead = 0,
    kMenuAd = 2,
    kExitPage = 3,
    kGame = 4,
    kRelayPages = 9,
    kPluginPages = 10,
    kVersion = 14,
    kStoreAndDelays = 16,
    kPromotions = 17,
    kSubscribe = 18,
    kShareCoins = 19,
  };
  int stoppedAt = kRead;
  std::string why;

  bool menuAdAsked = false;
  std::optional<std::string> menuAdImage;
  std::optional<std::string> menuAdLink;
  std::optional<std::string> exitPage;
  std::vector<std::string> st;         // this game's switches, split at "_"
  std::optional<std::string> adDelay;  // as written, when there and not empty
  std::optional<std::string> levelXmlVersion;
  std::optional<std::string> storeVersion;
  std::optional<std::string> fullScreen;
  std::optional<float> completeDelay;
  std::optional<float> failDelay;
  PromotionValues promotions;
  std::vector<int> subscribeLevels;
  std::optional<int> shareCoins;  // 0 for an empty value
};

// What the reading depends on besides the document.
struct DocumentOptions {
  bool portrait = false;       // img1 and mg1 instead of img2 and mg2
  int gameId = 1;              // the element "g" + id
  bool testingBuild = false;   // the menu ad is asked for whatever the document says
  bool withPromotions = true;  // the promotion elements are read (the promotions are there)
};

// Reads the document under its root element "gameconfigs".
DocumentValues readConfigDocument(const pugi::xml_document& document, const DocumentOptions& options);
