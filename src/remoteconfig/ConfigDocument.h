#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class Log;
}  // namespace velmora

// Reading the configuration document's values the way its writers write them: numbers as
// the maker's tools write them, lists joined by "_". The configuration's own components
// share this header; the XML library stays inside their folder.
namespace ConfigValues {

// A whole number: digits with an optional sign, blanks around allowed ("01" is 1, " 7 "
// is 7); nothing for anything else, or for a number out of the 32-bit range.
std::optional<int> toInt(std::string_view text);
// A decimal number ("1.3", "-0.5", "2"), blanks around allowed; nothing for anything
// else, or for infinity and not-a-number.
std::optional<float> toFloat(std::string_view text);
// The parts between the separators, empty ones included: "1_0_" is "1", "0", "".
std::vector<std::string> split(std::string_view text, char separator);

}  // namespace ConfigValues

// One pass over the document that stops at the first thing missing: each lookup that
// finds nothing writes why to the log ("the parse stops here") and gives nothing, so a
// reader returns at once and what was set before stays.
class ConfigReader {
 public:
  ConfigReader(velmora::Log& log, pugi::xml_node root);

  // The first child element of that name under the root.
  std::optional<pugi::xml_node> element(std::string_view name) const;
  // The attribute's text (which may be empty).
  std::optional<std::string> attribute(const pugi::xml_node& element, std::string_view name) const;
  std::optional<int> intAttribute(const pugi::xml_node& element, std::string_view name) const;
  std::optional<float> floatAttribute(const pugi::xml_node& element, std::string_view name) const;
  // A value read some other way that is not a whole number.
  std::optional<int> toInt(std::string_view what, std::string_view text) const;

  // An optional attribute: nothing when it is not there, without a line.
  static std::optional<std::string> optionalAttribute(const pugi::xml_node& element, std::string_view name);

  // Writes why the parse stops.
  void stop(std::string_view why) const;

 private:
  velmora::Log& log_;
  pugi::xml_node root_;
};
