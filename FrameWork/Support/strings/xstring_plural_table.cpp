// Word lists of the singular and plural rules: words ending in s that are no
// plurals, plurals in ies that only drop the s, words without a plural, and
// the irregular pairs (kept exactly as the rows stand).
#include "FrameWork/Support/strings/xstring_plural.h"

namespace xString::plural_detail {

// Singular_rules looks here before it strips anything, so a listed word ends in ERROR_CANCEL.
// Without its row "lens" would come out as "len", because a plain final s is dropped with no
// dictionary check.
const char* const not_plural_words[] = {
    "aids",     "alas",    "alms",     "apropos",  "as",       "axes",     "axis",     "basis",   "bathos",
    "bellows",  "bias",    "chaos",    "dregs",    "epos",     "ethos",    "eyas",     "gallows", "gas",
    "gobs",     "has",     "hers",     "hops",     "its",      "jinks",    "kudos",    "lens",    "measles",
    "molasses", "mucuos",  "mumps",    "news",     "oats",     "odds",     "ours",     "pathos",  "pinchers",
    "rabies",   "scissors", "series",  "shears",   "snuffers", "sops",     "suds",     "theirs",  "tongs",
    "topos",    "trews",   "trousers", "tweezers", "undies",   "upwards",  "vespers",  "victuals", "wads",
    "wages",    "was",     "yes",      "yours",    ""};

// Matched against the lower-cased word with its s still on, so each row is the full plural. A
// match keeps the ie: "movies" gives "movie", while an unlisted "cities" is cut to "cit" and
// becomes "city".
const char* const ie_plural_words[] = {
    "calories",  "cookies",  "crossties",   "dies",      "doggies",   "faeries",      "genies",
    "ghoulies",  "goalies",  "goonies",     "hippies",   "hoagies",   "hogties",      "kilocalories",
    "laddies",   "lassies",  "lies",        "lingeries", "magpies",   "movies",       "moxies",
    "muskis",    "neckties", "outlies",     "overlies",  "pasties",   "paties",       "patooties",
    "pies",      "piggies",  "potpies",     "prairies",  "preemies",  "preppies",     "reties",
    "reveries",  "rookies",  "roomies",     "rotisseries", "sharpies", "smoothies",   "superlies",
    "swabbies",  "ties",     "tootsies",    "toughies",  "underlies", "unties",       "valkyries",
    "veggies",   "vies",     "wedgies",     "weenies",   "wheelies",  "wienies",      "zombies",
    ""};

// Read by word_to_plural after the pairs and before the suffix rules. The y rule asks no
// dictionary, so without its row "my" would become "mies".
const char* const no_plural_words[] = {"from", "than", "for", "and", "to", "on", "by", "my", "fair", "temporary",
                                       "dice", ""};

// The index found in one list is used directly in the other, so a row must be added or removed at
// the same position in both: "child" and "children" both stand at 6. The result takes the spelling
// of the row, not the case of the input.
const char* const pair_first_words[] = {
    "alumni", "analysis", "axis",  "bacteria", "cactus", "calf",     "child",    "cow",   "data",  "foot",  "goose",
    "knife",  "man",      "mouse", "nucleus",  "ox",     "radius",   "stimulus", "tooth", "ton",   "wife",  "woman",
    ""};

// Word_to_singular scans this list before any rule, which is how "feet" gets a singular although
// it has no final s.
const char* const pair_second_words[] = {
    "alumnus", "analyses", "axes", "bacterium", "cacti",  "calves", "children", "kine",  "datum",  "feet",  "geese",
    "knives",  "men",      "mice", "nuclei",    "oxen",   "radii",  "stimuli",  "teeth", "tonnes", "wives", "women",
    ""};

}  // namespace xString::plural_detail
