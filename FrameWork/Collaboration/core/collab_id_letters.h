// The letters of a record identifier ("%c%c%05d"): the first letter of each
// location, and ASCII letters folded to upper case, as identifiers compare.
#pragma once

namespace collab_id_letters {

// By location, CM_LOCATION_GLOBAL (1) first.
inline constexpr char LOCATION_LETTERS[] = {'E', 'U', 'P', 'F', 'T'};

inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace collab_id_letters
