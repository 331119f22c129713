// The sheet names of a spreadsheet archive, read from the XML island of its
// frame part.
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Translate/conversion/mht_to_html.h"

namespace {

// Loads the whole frame part into memory, finds its first "<xml" and walks on from there word by
// word, building one sheet record at a time until the closing ExcelWorksheets tag or the end of
// the text. One tokenizer yields both tags and text and moves a position shared with the main
// loop; a tag met while a name is being collected is handed back through the pending flag. Fields
// longer than this constant are cut, not refused.
constexpr size_t MHT_SHEET_FIELD = 128;

bool sheet_word_begins(const std::string& word, const char* start) {
  const size_t n = std::strlen(start);
  if (word.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != std::tolower(static_cast<unsigned char>(start[i])))
      return false;
  return true;
}

bool sheet_word_is(const std::string& word, const char* text) {
  return word.size() == std::strlen(text) && sheet_word_begins(word, text);
}

// The next word from `at`: the white space before it and the word. A tag
// is a word of its own, whatever it holds; text words end at white space or
// at the next tag.
bool sheet_next_word(const std::string& text, size_t* at, std::string* space, std::string* word) {
  size_t i = *at;
  const size_t start = i;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  *space = text.substr(start, i - start);
  const size_t begin = i;
  if (i < text.size() && text[i] == '<') {
    const size_t close = text.find('>', i);
    // An unclosed tag takes the rest of the text, so the position still reaches the end and the
    // caller's loop finishes.
    i = close == std::string::npos ? text.size() : close + 1;
  } else {
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '<') ++i;
  }
  *word = text.substr(begin, i - begin);
  *at = i;
  // An empty word can only mean the end of the text, since any character left that is not white
  // space yields a word.
  return !word->empty();
}

std::string sheet_leaf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int mht_to_html::read_worksheet_names(const char* file, std::vector<mht_sheet_s>* sheets) {
  if (!file || !sheets) return ERROR_PARAMETER;
  std::ifstream in(file, std::ios::binary);
  if (!in) return ERROR_FILE | 2;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t island = text.find("<xml");
  if (island == std::string::npos) return ERROR_EOD;
  size_t at = island;
  std::string space, word;
  mht_sheet_s current;
  bool pending = false;  // a word already read ahead
  for (;;) {
    if (!pending && !sheet_next_word(text, &at, &space, &word)) break;
    pending = false;
    if (sheet_word_is(word, "</x:ExcelWorksheets>")) break;
    if (sheet_word_is(word, "</x:ExcelWorksheet>")) {
      if (!current.sheet_name.empty() || !current.file_name.empty()) sheets->push_back(current);
      // The name is built by appending, so without this reset the next sheet's name would start
      // with this one's.
      current = mht_sheet_s{};
      continue;
    }
    if (sheet_word_begins(word, "<x:Name")) {
      while (sheet_next_word(text, &at, &space, &word)) {
        if (word[0] == '<') {
          pending = true;
          break;
        }
        // Inner spacing is kept: "<x:Name>Q1  Sales</x:Name>" gives "Q1  Sales", while white space
        // just before the closing tag is dropped.
        current.sheet_name += space;
        current.sheet_name += word;
      }
      if (current.sheet_name.size() > MHT_SHEET_FIELD) current.sheet_name.resize(MHT_SHEET_FIELD);
      continue;
    }
    // A prefix test is needed because the tag's word carries its attributes, HRef among them.
    if (sheet_word_begins(word, "<x:WorksheetSource")) {
      const size_t href = word.find("HRef=");
      if (href == std::string::npos) continue;
      const size_t quote = word.find('"', href);
      if (quote == std::string::npos) continue;
      const size_t close = word.find('"', quote + 1);
      std::string name = word.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);
      if (name.size() > MHT_SHEET_FIELD) name.resize(MHT_SHEET_FIELD);
      // The archive conversion compares this with a part's bare file name, so
      // "Book_files/sheet001.htm" must become "sheet001.htm".
      current.file_name = sheet_leaf(name);
    }
  }
  // Keeps a sheet whose closing tag never came; after a closed sheet the record is empty and
  // nothing is added twice.
  if (!current.sheet_name.empty() || !current.file_name.empty()) sheets->push_back(current);
  return 0;
}
