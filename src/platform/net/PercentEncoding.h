#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Encodes a query value (or a form field): the unreserved characters of RFC 3986
// (letters, digits, "-", ".", "_", "~") stay, every other byte becomes %XX in upper
// case, a space included, so a value can never add a parameter or end the query.
std::string percentEncode(std::string_view value);

// The inverse for a query value: %XX becomes its byte and "+" a space; a "%" not
// followed by two hex digits stays as it is.
std::string percentDecode(std::string_view value);

struct QueryParam {
  std::string_view name;
  std::string_view value;
};

// "name=value&name=value" with names and values encoded; also a valid form body.
std::string buildQuery(std::span<const QueryParam> params);
std::string buildQuery(std::initializer_list<QueryParam> params);

}  // namespace velmora
