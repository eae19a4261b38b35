/*
 * Edits slash-separated paths as plain text. CleanPath builds a new string from a stack of
 * elements. BaseName and StripExtension return views, normally into their argument, so the
 * caller's text must outlive the result.
 */
#include "text/path.h"

#include <vector>

namespace digest {

std::string CleanPath(std::string_view path) {
  const bool rooted = !path.empty() && path.front() == '/';
  std::vector<std::string_view> elements;
  std::size_t leading_parents = 0;  // ".." that a relative path cannot drop
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view element = path.substr(pos, end - pos);
    pos = end + 1;
    if (element.empty() || element == ".") continue;
    // The lowest leading_parents entries are ".." and are never popped: "a/../../b" pops "a",
    // keeps one ".." and gives "../b".
    if (element != "..") {
      elements.push_back(element);
    } else if (elements.size() > leading_parents) {
      elements.pop_back();
    } else if (!rooted) {
      elements.push_back(element);
      ++leading_parents;
    }
  }
  if (!rooted && elements.empty()) return ".";
  std::string out;
  out.reserve(path.size());
  if (rooted) out += '/';
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += '/';
    out.append(elements[i]);
  }
  return out;
}

std::string_view BaseName(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // A path of only slashes has shrunk to "/" here; the search below would give it an empty name.
  if (path == "/") return path;
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view StripExtension(std::string_view name) {
  // A dot in first place counts too: ".profile" gives an empty view.
  for (std::size_t i = name.size(); i > 0; --i) {
    const char c = name[i - 1];
    if (c == '/') break;
    if (c == '.') return name.substr(0, i - 1);
  }
  return name;
}

}  // namespace digest
