/*
 * Reads the parsed configuration into a DocumentValues, section by section in a fixed order. A
 * Reader looks up elements and attributes, turns text into numbers and notes the first failure in
 * the result under the current step. Each function returns as soon as a required value fails, so
 * whatever was read before the stop stays in the result. The helpers in ConfigValues do the strict
 * parsing of numbers, lists and package names.
 */
#include "remoteconfig/ConfigDocument.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace ConfigValues {

namespace {
// The result is a view into the caller's text, which has to outlive it.
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes a minus but no plus.
std::string_view withoutPlus(std::string_view text) {
  // "+5" becomes "5", but "+-5" keeps its plus so that parsing fails rather than giving -5. A lone
  // "+" fails as well.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}
}  // namespace

// The whole text must be one number: " +12 " gives 12, while "12a", an empty text and a value too
// large for int give nothing.
std::optional<int> toInt(std::string_view text) {
  text = withoutPlus(trimmed(text));
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Same rules as toInt, and the finite check is there because from_chars also accepts "inf" and
// "nan". The decimal sign is a point whatever the locale, so "1,5" is refused.
std::optional<float> toFloat(std::string_view text) {
  text = withoutPlus(trimmed(text));
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Empty parts are kept: "3__7" gives "3", "" and "7", and an empty text gives one empty part. The
// result therefore has at least one entry.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Takes the third part of the package name, so folder "x/" and "a.b.c" give "x/c.jpg". No slash is
// added; the folder has to end with its own.
std::optional<std::string> pngUrl(std::string_view folder, std::string_view packageId) {
  const std::vector<std::string> parts = split(packageId, '.');
  if (parts.size() < 3) return std::nullopt;
  return std::string(folder) + parts[2] + ".jpg";
}

}  // namespace ConfigValues

namespace {

// One pass of reading that stops at the first thing missing or wrong, noting where.
class Reader {
 public:
  // Holds a reference to the result, which must outlive the reader.
  Reader(pugi::xml_node root, DocumentValues& out) : root_(root), out_(out) {}

  // Call this before the first read: a stop noted while the step is still kRead would not count as
  // stopped.
  void at(int step) { step_ = step; }
  bool stopped() const { return out_.stoppedAt != DocumentValues::kRead; }

  // The first stop wins; later ones leave its step and reason untouched.
  void stop(std::string why) {
    if (stopped()) return;
    out_.stoppedAt = step_;
    out_.why = std::move(why);
  }
  std::optional<pugi::xml_node> element(const char* name) {
    const pugi::xml_node node = root_.child(name);
    if (!node) {
      stop(fmt::format("no element <{}>", name));
      return std::nullopt;
    }
    return node;
  }
  // Absent and empty differ here: a missing attribute gives nothing, an empty one gives an empty
  // string. The required form, attribute, therefore accepts an empty value.
  static std::optional<std::string> optionalAttribute(const pugi::xml_node& e, const char* name) {
    const pugi::xml_attribute a = e.attribute(name);
    if (!a) return std::nullopt;
    return std::string(a.value());
  }
  std::optional<std::string> attribute(const pugi::xml_node& e, const char* name) {
    auto value = optionalAttribute(e, name);
    if (!value) stop(fmt::format("<{}> has no {}", e.name(), name));
    return value;
  }
  std::optional<int> whole(std::string_view what, std::string_view text) {
    auto value = ConfigValues::toInt(text);
    if (!value) stop(fmt::format("{} '{}' is not a whole number", what, text));
    return value;
  }
  std::optional<int> wholeAttribute(const pugi::xml_node& e, const char* name) {
    const auto text = attribute(e, name);
    if (!text) return std::nullopt;
    return whole(fmt::format("<{}> {}", e.name(), name), *text);
  }
  std::optional<float> decimalAttribute(const pugi::xml_node& e, const char* name) {
    const auto text = attribute(e, name);
    if (!text) return std::nullopt;
    auto value = ConfigValues::toFloat(*text);
    if (!value) stop(fmt::format("<{}> {} '{}' is not a decimal number", e.name(), name, *text));
    return value;
  }

 private:
  pugi::xml_node root_;
  DocumentValues& out_;
  int step_ = DocumentValues::kRead;
};

// The first two sections may be absent, but once their element exists its attributes are required.
// The rate popup is required in any case.
void readPromotions(Reader& in, pugi::xml_node root, PromotionValues& out) {
  if (const pugi::xml_node freeGame = root.child("DownLoadFreegame")) {
    if (!(out.freeGameImage = in.attribute(freeGame, "FreegameImg"))) return;
    if (!(out.freeGameLink = in.attribute(freeGame, "FreegameLink"))) return;
  }
  if (const pugi::xml_node pngs = root.child("moregamepngs")) {
    if (!(out.moreGamesFolder = in.attribute(pngs, "FolderLocation"))) return;
    // Counted in a pass of its own, so the total covers every entry even when the loop below stops
    // early.
    for (pugi::xml_node game = root.child("moregame"); game; game = game.next_sibling("moregame")) ++out.moreGameSlots;
    size_t slot = 0;
    for (pugi::xml_node game = root.child("moregame"); game; game = game.next_sibling("moregame"), ++slot) {
      PromotionValues::MoreGame g;
      g.slot = slot;
      const auto packageId = in.attribute(game, "packageID");
      if (!packageId) return;
      g.packageId = *packageId;
      // An entry with coins gets no image or link; one where the attribute is absent or empty gets
      // both, built from its package name.
      if (const auto coins = Reader::optionalAttribute(game, "downloadcoins"); coins && !coins->empty()) {
        if (!(g.downloadCoins = in.whole("<moregame> downloadcoins", *coins))) return;
      } else {
        const auto image = ConfigValues::pngUrl(*out.moreGamesFolder, g.packageId);
        if (!image) {
          in.stop(fmt::format("<moregame> packageID '{}' has fewer than three parts", g.packageId));
          return;
        }
        g.image = *image;
        g.link = "market://details?id=" + g.packageId;
      }
      // Added only once fully read, so a stop never leaves a half-filled entry in the list.
      out.moreGames.push_back(std::move(g));
    }
  }
  const auto rate = in.element("ratepopup");
  if (!rate) return;
  const auto levels = in.attribute(*rate, "levelNums");
  if (!levels) return;
  // "3_7_12" adds three levels; "3_x_12" adds 3 and then stops. An empty list stops too, as its
  // single empty part is not a number.
  for (const std::string& part : ConfigValues::split(*levels, '_')) {
    const auto level = in.whole("<ratepopup> levelNums level", part);
    if (!level) return;
    out.rateLevels.push_back(*level);
  }
  if (!(out.rateCoins = in.wholeAttribute(*rate, "ratecoins"))) return;
  out.rateMessage = in.attribute(*rate, "ratemsg");
}

void readSkip(Reader& in, pugi::xml_node root, const DocumentOptions& options, DocumentValues& out) {
  in.at(DocumentValues::kVersion);
  const auto skip = in.element("skip");
  if (!skip) return;
  if (!(out.levelXmlVersion = in.attribute(*skip, "levelxmlversion"))) return;
  in.at(DocumentValues::kStoreAndDelays);
  if (!(out.storeVersion = in.attribute(*skip, "gameversion"))) return;
  if (!(out.fullScreen = in.attribute(*skip, "isfullscreen"))) return;
  if (!(out.completeDelay = in.decimalAttribute(*skip, "lcaddelay"))) return;
  if (!(out.failDelay = in.decimalAttribute(*skip, "lfaddelay"))) return;
  in.at(DocumentValues::kPromotions);
  if (options.withPromotions) {
    readPromotions(in, root, out.promotions);
    // readPromotions returns nothing, so the reader has to be asked whether it stopped.
    if (in.stopped()) return;
  }
  in.at(DocumentValues::kSubscribe);
  // A value of one character or none is passed over without a stop; "5_9" adds two levels.
  if (const auto levels = Reader::optionalAttribute(*skip, "subcribeon"); levels && levels->size() > 1) {
    for (const std::string& part : ConfigValues::split(*levels, '_')) {
      const auto level = in.whole("<skip> subcribeon level", part);
      if (!level) return;
      out.subscribeLevels.push_back(*level);
    }
  }
  in.at(DocumentValues::kShareCoins);
  // Absent leaves the field alone, empty means 0, and other text must be a whole number.
  if (const auto coins = Reader::optionalAttribute(*skip, "fbcoinsgive"))
    out.shareCoins = coins->empty() ? std::optional<int>(0) : in.whole("<skip> fbcoinsgive", *coins);
}

}  // namespace

DocumentValues readConfigDocument(const pugi::xml_document& document, const DocumentOptions& options) {
  DocumentValues out;
  // Without this root the node is null and its lookups find nothing, so reading stops at the first
  // step with mpad missing.
  const pugi::xml_node root = document.child("gameconfigs");
  Reader in(root, out);

  in.at(DocumentValues::kMenuAd);
  const auto mpad = in.element("mpad");
  if (!mpad) return out;
  const auto need = in.attribute(*mpad, "need");
  if (!need) return out;
  // A testing build asks for the ad whatever the value, though the attribute must still be there.
  out.menuAdAsked = *need == "true" || options.testingBuild;
  if (out.menuAdAsked) {
    if (!(out.menuAdImage = in.attribute(*mpad, options.portrait ? "img1" : "img2"))) return out;
    if (!(out.menuAdLink = in.attribute(*mpad, "linkto"))) return out;
  }

  in.at(DocumentValues::kExitPage);
  const auto exitPage = in.element(options.portrait ? "mg1" : "mg2");
  if (!exitPage || !(out.exitPage = in.attribute(*exitPage, "exitlinkto"))) return out;

  in.at(DocumentValues::kGame);
  // The element's name carries the game's number: gameId 7 reads <g7>.
  const auto game = in.element(fmt::format("g{}", options.gameId).c_str());
  if (!game) return out;
  const auto st = in.attribute(*game, "st");
  if (!st) return out;
  out.st = ConfigValues::split(*st, '_');
  if (auto delay = Reader::optionalAttribute(*game, "adtoaddelay"); delay && !delay->empty()) out.adDelay = delay;

  in.at(DocumentValues::kRelayPages);
  // The two checks differ only in the step they report: one part stops at kRelayPages, two at
  // kPluginPages, and three or more read on. The parts stay in the result either way.
  if (out.st.size() < 2) {
    in.stop("st has no pages of Actionchartboost");
    return out;
  }
  in.at(DocumentValues::kPluginPages);
  if (out.st.size() < 3) {
    in.stop("st has no pages of Actionadmob");
    return out;
  }

  readSkip(in, root, options, out);
  return out;
}
