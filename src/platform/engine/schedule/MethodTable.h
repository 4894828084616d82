#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

class Component;

// The optional single argument of a call by name (a message or a tween completion).
using MethodArg = std::any;

// The methods of one component class that can be called by name: delayed calls,
// repeating delayed calls, messages to all components of an object, tween completions.
// The names are the game's own strings; each class keeps one static table beside it.
//
// Giving a component its table takes three steps:
//   1. In the class: VELMORA_CALLABLE_METHODS()
//   2. In its source: the table, built once on first use, named as the class is:
//        const velmora::MethodTable& Foo::callableMethods() {
//          static const velmora::MethodTable t{"Foo", {velmora::method("bar", &Foo::bar)}};
//          return t;
//        }
//   3. In its library's list (run/RunMethodTables.cpp, menus/MenusMethodTables.cpp, ...,
//      one per game library), one line: tables.push_back(&Foo::callableMethods());
// Each list is a plain function; gameMethodTables() in content joins them and the game
// calls it when it registers its content, so every table of every game library is built
// before the first frame and seen by the check that no class lists a name twice, whatever
// the linker keeps of a static library (tables that registered themselves from static
// initialisers were there only if the linker happened to keep their object file). A
// table left out of its list still works when called, but the content tests fail on it:
// they find every class under src/ that defines a table and look for it among the listed
// ones. A new game library gets its own list, joined in gameMethodTables(). Test
// components, outside src/, list nothing.
class MethodTable {
 public:
  struct Entry {
    std::string_view name;
    std::function<bool(Component&, const MethodArg&)> invoke;  // false: argument did not fit
  };

  MethodTable(std::string_view className, std::vector<Entry> entries, const MethodTable* base = nullptr);

  const Entry* find(std::string_view name) const;
  std::string_view className() const { return className_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // Names listed more than once (a table must list each name once).
  std::vector<std::string_view> duplicates() const;

 private:
  std::string_view className_;
  std::vector<Entry> entries_;
  const MethodTable* base_;
};

// A library's tables, as its list hands them out.
using MethodTableList = std::vector<const MethodTable*>;

namespace detail {
template <class A>
bool argAs(const MethodArg& arg, A& out) {
  using T = std::remove_cvref_t<A>;
  if (const T* p = std::any_cast<T>(&arg)) {
    out = *p;
    return true;
  }
  if constexpr (std::is_arithmetic_v<T>) {
    if (auto p = std::any_cast<int>(&arg)) {
      out = static_cast<T>(*p);
      return true;
    }
    if (auto p = std::any_cast<float>(&arg)) {
      out = static_cast<T>(*p);
      return true;
    }
    if (auto p = std::any_cast<double>(&arg)) {
      out = static_cast<T>(*p);
      return true;
    }
    if (auto p = std::any_cast<bool>(&arg)) {
      out = static_cast<T>(*p);
      return true;
    }
  }
  if constexpr (std::is_same_v<T, std::string>) {
    if (auto p = std::any_cast<const char*>(&arg)) {
      out = *p;
      return true;
    }
    if (auto p = std::any_cast<std::string_view>(&arg)) {
      out = std::string(*p);
      return true;
    }
  }
  return false;
}
}  // namespace detail

// An entry for a method without arguments, or with one argument taken from the call.
template <class T>
MethodTable::Entry method(std::string_view name, void (T::*m)()) {
  return {name, [m](Component& c, const MethodArg&) {
            (static_cast<T&>(c).*m)();
            return true;
          }};
}

template <class T, class A>
MethodTable::Entry method(std::string_view name, void (T::*m)(A)) {
  return {name, [m](Component& c, const MethodArg& arg) {
            std::remove_cvref_t<A> value{};
            if (!detail::argAs(arg, value)) {
              if (arg.has_value()) return false;
            }
            (static_cast<T&>(c).*m)(value);
            return true;
          }};
}

// Declares, inside a component class, its table of methods callable by name. Define
// `const MethodTable& Class::callableMethods()` in the source file and list it in the
// library's list (see MethodTable above).
#define VELMORA_CALLABLE_METHODS()                        \
 public:                                                  \
  static const ::velmora::MethodTable& callableMethods(); \
  const ::velmora::MethodTable* methodTable() const override { return &callableMethods(); }

}  // namespace velmora
