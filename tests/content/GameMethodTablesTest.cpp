// The game's lists of tables of methods callable by name hold every table, each once, and
// no table lists a name twice. A class's table is found by its definition in the sources
// (`Foo::callableMethods() {`), so a class left out of its library's list fails here
// instead of going unseen by the duplicate check.
#include "content/GameMethodTables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code of a source without its comments and the insides of its string and character
// literals, so an example in a comment or a text is not taken for code, and a "//" inside
// a text starts no comment. Line breaks stay where they were.
std::string codeOnly(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (c == '/' && next == '*') {
      for (i += 2; i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/'); ++i)
        if (text[i] == '\n') out += '\n';
      ++i;
      out += ' ';
    } else if (c == '"' && i > 0 && text[i - 1] == 'R') {
      // A raw string runs to its own closing ")delimiter\"", past any quote inside it.
      const size_t open = text.find('(', i);
      const std::string close = ")" + std::string(text.substr(i + 1, open - i - 1)) + "\"";
      const size_t end = open == std::string_view::npos ? open : text.find(close, open);
      i = end == std::string_view::npos ? text.size() : end + close.size() - 1;
      out += "\"\"";
    } else if (c == '"' || (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
      // (A quote after a digit or a letter separates digits, 1'000, and opens no literal.)
      out += c;
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\') ++i;
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

// The classes whose tables a source defines.
std::vector<std::string> tableDefinitions(std::string_view source) {
  static const std::regex definition(R"(([A-Za-z_]\w*)\s*::\s*callableMethods\s*\(\s*\)\s*\{)");
  const std::string code = codeOnly(source);
  std::vector<std::string> classes;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), definition); it != std::sregex_iterator(); ++it)
    classes.push_back((*it)[1]);
  return classes;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every class that defines a table somewhere under the sources, with the file it is in.
std::map<std::string, std::string> tableDefinitionsUnder(const fs::path& root) {
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    for (const std::string& cls : tableDefinitions(readFile(entry.path())))
      found.emplace(cls, fs::relative(entry.path(), root).string());
  }
  return found;
}

TEST(GameMethodTables, TheSourceScanFindsEachTableDefinitionAndNothingElse) {
  const struct {
    const char* source;
    std::vector<std::string> classes;
  } cases[] = {
      {"const velmora::MethodTable& Foo::callableMethods() {\n  static const velmora::MethodTable t{};", {"Foo"}},
      {"const MethodTable&\nBar :: callableMethods( )\n{\n", {"Bar"}},
      {"const MethodTable& Outer::Inner::callableMethods() {", {"Inner"}},
      {"const MethodTable& A::callableMethods() { return t; }\nconst MethodTable& B::callableMethods() {", {"A", "B"}},
      // The declaration the class carries, a list naming the table, a call: no definition.
      {"  static const ::velmora::MethodTable& callableMethods();", {}},
      {"  return {\n      &Foo::callableMethods(),\n  };", {}},
      {"if (&Foo::callableMethods() == t) {", {}},
      // An example in a comment is not a definition, nor is text in a string.
      {"// const MethodTable& Foo::callableMethods() {\n", {}},
      {"/* const MethodTable& Foo::callableMethods() {\n */", {}},
      {"const char* s = \"Foo::callableMethods() {\";", {}},
      // A "//" inside a string starts no comment; a raw string or a digit separator ends
      // no more than it should.
      {"const char* u = \"a//b\"; const MethodTable& Baz::callableMethods() {", {"Baz"}},
      {"auto r = R\"x(\")x\"; const MethodTable& Raw::callableMethods() {", {"Raw"}},
      {"auto r = R\"(Foo::callableMethods() {)\";", {}},
      {"int n = 1'000; const MethodTable& Sep::callableMethods() { return '}'; }", {"Sep"}},
  };
  for (const auto& c : cases) EXPECT_EQ(tableDefinitions(c.source), c.classes) << c.source;
}

TEST(GameMethodTables, EveryClassThatDefinesATableIsListedUnderItsOwnName) {
  const std::map<std::string, std::string> defined = tableDefinitionsUnder(VELMORA_SOURCES);
  std::set<std::string> listed;
  for (const velmora::MethodTable* table : gameMethodTables()) listed.emplace(table->className());
  for (const auto& [cls, file] : defined)
    EXPECT_TRUE(listed.contains(cls)) << cls << " (" << file
                                      << ") defines a table of methods callable by name that is in no list: add "
                                         "&"
                                      << cls << "::callableMethods() to its library's list";
  for (const std::string& name : listed)
    EXPECT_TRUE(defined.contains(name)) << "a listed table is named '" << name
                                        << "', and no class of that name defines a table: name a table as its class";
}

TEST(GameMethodTables, EachTableIsListedOnceAndListsEachNameOnce) {
  std::map<std::string_view, int> listings;
  for (const velmora::MethodTable* table : gameMethodTables()) {
    ++listings[table->className()];
    EXPECT_EQ(table->duplicates(), std::vector<std::string_view>{}) << table->className();
  }
  for (const auto& [name, count] : listings) EXPECT_EQ(count, 1) << name;
}

}  // namespace
