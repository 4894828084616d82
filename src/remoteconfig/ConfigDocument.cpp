#include "remoteconfig/ConfigDocument.h"

#include "platform/engine/base/Log.h"

#include <charconv>
#include <cmath>

namespace ConfigValues {

namespace {
std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<int> toInt(std::string_view text) {
  text = trimmed(text);
  // from_chars takes a minus but no plus.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> toFloat(std::string_view text) {
  text = trimmed(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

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

}  // namespace ConfigValues

ConfigReader::ConfigReader(velmora::Log& log, pugi::xml_node root) : log_(log), root_(root) {}

void ConfigReader::stop(std::string_view why) const {
  log_.warn("configuration document: {}; the parse stops here", why);
}

std::optional<pugi::xml_node> ConfigReader::element(std::string_view name) const {
  const pugi::xml_node node = root_.child(std::string(name).c_str());
  if (!node) {
    stop(fmt::format("no element <{}>", name));
    return std::nullopt;
  }
  return node;
}

std::optional<std::string> ConfigReader::optionalAttribute(const pugi::xml_node& element, std::string_view name) {
  const pugi::xml_attribute a = element.attribute(std::string(name).c_str());
  if (!a) return std::nullopt;
  return std::string(a.value());
}

std::optional<std::string> ConfigReader::attribute(const pugi::xml_node& element, std::string_view name) const {
  auto value = optionalAttribute(element, name);
  if (!value) stop(fmt::format("<{}> has no {}", element.name(), name));
  return value;
}

std::optional<int> ConfigReader::toInt(std::string_view what, std::string_view text) const {
  auto value = ConfigValues::toInt(text);
  if (!value) stop(fmt::format("{} '{}' is not a whole number", what, text));
  return value;
}

std::optional<int> ConfigReader::intAttribute(const pugi::xml_node& element, std::string_view name) const {
  const auto text = attribute(element, name);
  if (!text) return std::nullopt;
  return toInt(fmt::format("<{}> {}", element.name(), name), *text);
}

std::optional<float> ConfigReader::floatAttribute(const pugi::xml_node& element, std::string_view name) const {
  const auto text = attribute(element, name);
  if (!text) return std::nullopt;
  auto value = ConfigValues::toFloat(*text);
  if (!value) stop(fmt::format("<{}> {} '{}' is not a decimal number", element.name(), name, *text));
  return value;
}
