// A configuration document as a hostile or broken server could send it: the reading
// never crashes, stops at the first thing missing or wrong, and keeps only what it read
// before that.
#include "remoteconfig/ConfigDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Says which promise broke before it stops the run.
#define check(holds)                                                     \
  do {                                                                   \
    if (!(holds)) {                                                      \
      std::fprintf(stderr, "config_document_fuzz: broke: %s\n", #holds); \
      std::abort();                                                      \
    }                                                                    \
  } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the game reads it: orientation, test build, promotions, game.
  const std::uint8_t how = data[0];
  const DocumentOptions options{(how & 1) != 0, 1 + ((how >> 3) & 3), (how & 2) != 0, (how & 4) != 0};
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  (void)ConfigValues::toInt(text);
  (void)ConfigValues::toFloat(text);
  check(!ConfigValues::split(text, '_').empty());
  if (const auto png = ConfigValues::pngUrl("base/", text)) check(png->size() >= 9);

  pugi::xml_document doc;
  if (!doc.load_buffer(text.data(), text.size())) return 0;
  const DocumentValues v = readConfigDocument(doc, options);
  check((v.stoppedAt == DocumentValues::kRead) == v.why.empty());
  check(!v.menuAdLink || v.menuAdImage);
  check(!v.menuAdImage || v.menuAdAsked);
  const auto past = [&v](int step) { return v.stoppedAt == DocumentValues::kRead || v.stoppedAt > step; };
  if (past(DocumentValues::kPluginPages)) {
    check(v.exitPage.has_value() && v.st.size() >= 3);
  }
  if (past(DocumentValues::kVersion)) {
    check(v.levelXmlVersion.has_value());
  }
  if (v.stoppedAt == DocumentValues::kRead) {
    check(v.storeVersion && v.fullScreen && v.completeDelay && v.failDelay);
    check(!options.withPromotions || (v.promotions.rateCoins && v.promotions.rateMessage));
  }
  for (const PromotionValues::MoreGame& game : v.promotions.moreGames) {
    check(game.slot < v.promotions.moreGameSlots);
    check(game.downloadCoins.has_value() == game.image.empty());
  }
  return 0;
}
