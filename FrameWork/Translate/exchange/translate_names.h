// Names of the front end (conversions, views, settings keys, verbs) compare
// without ASCII case, whatever the character set of the rest.
#pragma once

namespace translate_detail {

inline bool same_name_any_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace translate_detail
