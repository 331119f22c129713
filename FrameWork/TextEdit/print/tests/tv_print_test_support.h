// The print tests' pieces: a document made of lines, a job over it with the
// page measured in its own font's rows and columns, and a page drawn into a
// metafile whose text and rectangle records are read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/TextEdit/print/tv_print.h"
#include "FrameWork/TextEdit/view/tests/text_view_test_support.h"
#include "Platform/win/gdi.h"
#include "Platform/win/metafile.h"

namespace tv_print_testing {

// Builds in-memory documents from lists of lines and turns the job's results into plain values
// that tests can compare. A job has to be indexed before spans or draw_page is used, since both
// read its page table. draw_page lends the job a metafile's device context for one page, and
// collect_record then picks the text and rectangles out of the recorded picture. The results are
// copies, so they stay usable after the job and the metafile are gone.
inline std::unique_ptr<mapped_data> make_document(uint32_t type, const std::vector<std::string>& lines) {
  auto document = std::make_unique<mapped_data>();
  EXPECT_EQ(document->map_new(MD_MAP_SILENT, static_cast<int>(type), 0), 0);
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(document->insert_line(static_cast<int>(i), lines[i].c_str()), 0) << i;
  return document;
}

inline std::vector<std::string> numbered_lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

struct page_span {
  int first_line, last_line, first_column, end_column;
  bool operator==(const page_span&) const = default;
};
// Lets a failed comparison print readable spans.
inline std::ostream& operator<<(std::ostream& out, const page_span& p) {
  return out << "{" << p.first_line << ".." << p.last_line << " col " << p.first_column << "/" << p.end_column << "}";
}

// The braces below fill page_span by position, so their order has to follow the order of its
// fields.
inline std::vector<page_span> spans(tv_print& job) {
  int count = 0;
  print_page_s* pages = job.page_table(&count);
  std::vector<page_span> out;
  for (int i = 0; i < count; ++i)
    out.push_back({tv_page_entry::first_line(pages[i]), tv_page_entry::last_line(pages[i]),
                   tv_page_entry::first_column(pages[i]), tv_page_entry::end_column(pages[i])});
  return out;
}

// What a page drew: each text record's y and text, and each rectangle.
struct drawn_page {
  struct text_row {
    int y;
    std::u16string text;
  };
  std::vector<text_row> texts;
  std::vector<win::RECT> rectangles;
};

inline int collect_record(win::HDC, win::HANDLETABLE*, const win::ENHMETARECORD* record, int, LPARAM data) {
  auto* out = reinterpret_cast<drawn_page*>(data);
  const auto* bytes = reinterpret_cast<const uint8_t*>(record);
  // Fields are copied out by byte offset, which avoids reading through a pointer of another type.
  auto word = [&](size_t at) {
    int32_t value;
    std::memcpy(&value, bytes + at, 4);
    return value;
  };
  // In the text records y is at byte 40, the character count at 44 and the text's offset from the
  // start of the record at 48. The text is two bytes a character, hence the doubled count in the
  // copy.
  if (record->iType == 84) {
    const int count = word(44), offset = word(48);
    std::u16string text(static_cast<size_t>(count), u' ');
    std::memcpy(text.data(), bytes + offset, static_cast<size_t>(count) * 2);
    out->texts.push_back({word(40), text});
  } else if (record->iType == 43) {
    out->rectangles.push_back(win::RECT{word(8), word(12), word(16), word(20)});
  }
  // A nonzero result keeps the enumeration going to the next record.
  return 1;
}

inline drawn_page draw_page(tv_print& job, int index) {
  drawn_page out;
  int count = 0;
  print_page_s* pages = job.page_table(&count);
  // Checked before pages[index] is used; the failure is added to the test and an empty page is
  // returned.
  if (index >= count) {
    ADD_FAILURE() << "no page " << index;
    return out;
  }
  win::HDC metafile_dc = win::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(metafile_dc, nullptr);
  // job.dc points to a handle, here a local one, so the old pointer has to be back before this
  // function returns.
  win::HDC* saved = job.dc;
  job.dc = &metafile_dc;
  const int drawn = job.document->file_type == FT_ANSI ? job.text_render_page(&pages[index])
                                                        : job.code_render_page(&pages[index]);
  EXPECT_EQ(drawn, 0);
  job.dc = saved;
  // Closing ends the recording and yields the picture; until then there is nothing to enumerate.
  win::HENHMETAFILE picture = win::CloseEnhMetaFile(metafile_dc);
  EXPECT_NE(picture, nullptr);
  win::EnumEnhMetaFile(nullptr, picture, collect_record, reinterpret_cast<LPARAM>(&out), nullptr);
  win::DeleteEnhMetaFile(picture);
  return out;
}

}  // namespace tv_print_testing
