// The numbers of the revision tools' strings (revision_dialogs.rc).
#pragma once

namespace revision_strings {

constexpr int ONE_ADJUSTED = 1401, COUNT_ADJUSTED = 1402, NONE_FOUND = 1403, DESELECT_FIRST = 1404;
constexpr int FIRST_MODE = 1600, SAMPLE_TO_CHARACTERS = 1605, SAMPLE_TO_TAGS = 1606;

}  // namespace revision_strings
