// Translating XML Schema pattern facets into ECMAScript expressions.
#include "FrameWork/SGML/xbrl/xbrl_pattern_facet.h"

#include <cstring>

namespace xm_pattern {

namespace {

// The members of the schema's character class escapes, as class bodies.
const char* const NAME_START = "A-Za-z_:\\x80-\\xFF";
const char* const NAME_CHAR = "\\-.0-9A-Za-z_:\\x80-\\xFF";

// The class body of a \p{..} category (ASCII letters and digits, and the
// bytes of non-ASCII characters for the letter categories).
std::string category(const std::string& name) {
  if (name == "Lu") return "A-Z";
  if (name == "Ll") return "a-z";
  if (name == "Nd" || name == "N") return "0-9";
  if (name == "P" || name == "Po") return "!-/:-@\\[-`{-~";
  if (name == "Zs" || name == "Z") return " ";
  if (name == "IsBasicLatin") return "\\x00-\\x7F";
  return "A-Za-z\\x80-\\xFF";  // L and the other letter categories
}

// Reads an escape at pattern[i] == '\\'; `inside` is true within a class.
// Sets *next past it and answers the ECMAScript text, or "" when the escape
// is ECMAScript's own and is copied unchanged.
std::string escape(const std::string& p, size_t i, bool inside, size_t* next) {
  *next = i + 2;
  if (i + 1 >= p.size()) return "\\\\";
  const char e = p[i + 1];
  auto body = [&](const std::string& members, bool negated) {
    if (inside) return members;  // a negated escape inside a class is not translated
    return std::string(negated ? "[^" : "[") + members + "]";
  };
  switch (e) {
    case 'i':
      return body(NAME_START, false);
    case 'I':
      return body(NAME_START, true);
    case 'c':
      return body(NAME_CHAR, false);
    case 'C':
      return body(NAME_CHAR, true);
    case 'p':
    case 'P': {
      const size_t close = p.find('}', i);
      if (i + 2 >= p.size() || p[i + 2] != '{' || close == std::string::npos) return p.substr(i, 2);
      *next = close + 1;
      return body(category(p.substr(i + 3, close - i - 3)), e == 'P');
    }
    default:
      return p.substr(i, 2);
  }
}

// The body of the class that starts after '[' at `start` up to its own ']'
// (nested classes of a subtraction included); *end is the ']'.
size_t class_end(const std::string& p, size_t start) {
  int depth = 1;
  for (size_t i = start; i < p.size(); ++i) {
    if (p[i] == '\\') {
      ++i;
    } else if (p[i] == '[') {
      ++depth;
    } else if (p[i] == ']' && --depth == 0) {
      return i;
    }
  }
  return std::string::npos;
}

std::string translate_class_body(const std::string& body) {
  std::string out;
  for (size_t i = 0; i < body.size();) {
    if (body[i] == '\\') {
      size_t next;
      out += escape(body, i, true, &next);
      i = next;
    } else {
      if (body[i] == '[') out += '\\';
      out += body[i++];
    }
  }
  return out;
}

std::string translate_class(const std::string& body) {
  // A subtraction "base-[sub]" matches what base does and sub does not.
  for (size_t i = 0; i + 1 < body.size(); ++i) {
    if (body[i] == '\\') {
      ++i;
      continue;
    }
    if (body[i] == '-' && body[i + 1] == '[' && i > 0) {
      const size_t end = class_end(body, i + 2);
      if (end == std::string::npos) break;
      const std::string base = body.substr(0, i), sub = body.substr(i + 2, end - i - 2);
      return "(?:(?!" + translate_class(sub) + ")[" + translate_class_body(base) + "])";
    }
  }
  return "[" + translate_class_body(body) + "]";
}

}  // namespace

std::string to_ecmascript(const std::string& p) {
  std::string out;
  for (size_t i = 0; i < p.size();) {
    const char c = p[i];
    if (c == '\\') {
      size_t next;
      out += escape(p, i, false, &next);
      i = next;
    } else if (c == '[') {
      const size_t end = class_end(p, i + 1);
      if (end == std::string::npos) return p;  // unbalanced: let the compiler refuse it
      out += translate_class(p.substr(i + 1, end - i - 1));
      i = end + 1;
    } else if (c == '^' || c == '$') {
      out += '\\';  // schema patterns have no anchors
      out += c;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace xm_pattern
