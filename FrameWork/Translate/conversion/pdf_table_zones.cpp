// Table zones: the analysis that cuts a table zone into columns (from the
// blank gaps its lines share) and rows (bands of overlapping lines), and the
// export that writes it as a managed table of the HTML writer.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/data_sheet.h"
#include "FrameWork/Translate/conversion/pdf_html_detail.h"
#include "FrameWork/Translate/conversion/pdf_to_html.h"

using namespace pth_detail;

namespace {

// Column alignments, held as small numbers that are or'ed with xString::PT_KEYWORD to make a
// cell's text_align. The values reach the output that way, so they can't be renumbered freely.
constexpr uint32_t PTZ_ALIGN_LEFT = 1, PTZ_ALIGN_RIGHT = 2, PTZ_ALIGN_CENTER = 3;

// The number of boundaries before the sentinel (the first value below the
// zone's left edge).
int ptz_boundary_count(const double* boundaries, double left) {
  // The list carries no length: it ends at the first value left of the zone. An array passed here
  // must already hold that sentinel, and azt_get_text_columns writes it before the first search.
  int n = 0;
  while (n < PTH_MAX_BOUNDARIES && boundaries[n] >= left) ++n;
  return n;
}

// Appends a boundary before the sentinel; false when the list is full.
bool ptz_add_boundary(double* boundaries, double left, double value) {
  // Two slots are written, the value and the new sentinel, so the array needs PTH_MAX_BOUNDARIES +
  // 1 entries. The value must not lie below left, or it would itself end the list.
  const int n = ptz_boundary_count(boundaries, left);
  if (n >= PTH_MAX_BOUNDARIES) return false;
  boundaries[n] = value;
  boundaries[n + 1] = left - 100;
  return true;
}

// Consumed lines are left out of the analysis, so they must not count in the share of lines that a
// gap has to cover either.
int ptz_open_lines(const pdfth_tl_s* lines, int count) {
  int open = 0;
  for (int i = 0; i < count; ++i)
    if (!lines[i].consumed) ++open;
  return open;
}

// A line ends in a leader fill: three or more dots, hyphens or rules.
bool ptz_ends_in_leader(const std::u16string& text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == u' ') --end;
  int fill = 0;
  // Blanks between the fill characters are skipped, so "Total . . ." counts three and passes. An
  // ellipsis character counts as one, so a single one at the end is not enough.
  while (end > 0 && (text[end - 1] == u'.' || text[end - 1] == u'_' || text[end - 1] == u'-' ||
                     text[end - 1] == u'\u2026')) {
    --end;
    ++fill;
    while (end > 0 && text[end - 1] == u' ') --end;
  }
  return fill >= 3;
}

}  // namespace

// ---- Column boundaries ----

int pdf_html_page::azt_get_text_cols_p1(pdfth_tl_s* lines, int count, const pdfth_zone_s* z, double* boundaries,
                                        double step, float fraction, int line_count) {
  // A step of zero would keep the scan below from moving on, so tiny values fall back to 0.5.
  if (step <= 1e-6) step = 0.5;
  const int open = line_count >= 0 ? line_count : ptz_open_lines(lines, count);
  const int total = open > 0 ? open : count;
  // The outermost text edges of the open lines. Blank space outside them is margin, not a gap
  // between columns, and gives no boundary.
  double low = 1e300, high = -1e300;
  for (int i = 0; i < count; ++i) {
    if (lines[i].consumed) continue;
    low = std::min(low, lines[i].left);
    high = std::max(high, lines[i].right);
  }
  int recorded = 0;
  // Walks across the zone and counts at each position the lines that are blank there. A line's
  // gaps are a run in the shared gap list, starting at its gaps index and ending at the entry
  // marked last; a negative index means it has none.
  for (double d = z->left; d <= z->right; d += step) {
    int covered = 0;
    double e = 1e300;
    for (int i = 0; i < count; ++i) {
      if (lines[i].consumed || lines[i].gaps < 0) continue;
      for (int g = lines[i].gaps; g < gap_count(); ++g) {
        const pdfth_gap_s* gp = gap(g);
        if (gp->x0 <= d && d <= gp->x1) {
          ++covered;
          // Keeps the nearest end among the covering gaps, which is how far the blank strip shared
          // by these lines surely reaches.
          e = std::min(e, gp->x1);
          break;
        }
        if (gp->last) break;
      }
    }
    if (covered > 0 && covered >= double(fraction) * total && d > low && d < high) {
      // The boundary goes in the middle of the shared strip, and the scan resumes past its end so
      // that one strip isn't recorded at every step. With d = 100 and e = 110 the boundary is 105
      // and the next position tried is 110 + step.
      if (!ptz_add_boundary(boundaries, z->left, d + (e - d) / 2)) break;
      ++recorded;
      d = std::max(d, e);
    }
  }
  return recorded;
}

// The same scan as azt_get_text_cols_p1, but over a given interval and without the check against
// the outer text edges. It returns a flag, not a count. zone_left is needed only to find and
// rewrite the sentinel.
int pdf_html_page::azt_get_text_cols_p2(pdfth_tl_s* lines, int count, double start, double end, double zone_left,
                                        double* boundaries, double step, float fraction, int line_count) {
  if (step <= 1e-6) step = 0.5;
  const int total = line_count >= 0 ? line_count : std::max(1, ptz_open_lines(lines, count));
  int recorded = 0;
  for (double d = start; d <= end; d += step) {
    int covered = 0;
    double e = 1e300;
    for (int i = 0; i < count; ++i) {
      if (lines[i].consumed || lines[i].gaps < 0) continue;
      for (int g = lines[i].gaps; g < gap_count(); ++g) {
        const pdfth_gap_s* gp = gap(g);
        if (gp->x0 <= d && d <= gp->x1) {
          ++covered;
          e = std::min(e, gp->x1);
          break;
        }
        if (gp->last) break;
      }
    }
    if (covered > 0 && covered >= double(fraction) * total) {
      if (!ptz_add_boundary(boundaries, zone_left, d + (e - d) / 2)) break;
      ++recorded;
      d = std::max(d, e);
    }
  }
  return recorded > 0 ? 1 : 0;
}

// Second pass: looks inside each column already found for a further split that the scan of the
// whole zone missed. It relies on the boundaries being in ascending order, as the first pass
// leaves them.
int pdf_html_page::azt_get_text_cols_p2(pdfth_tl_s* lines, int count, const pdfth_zone_s* z, double* boundaries,
                                        double step) {
  if (step <= 1e-6) step = 0.5;
  const int open = ptz_open_lines(lines, count);
  // Counted once before the loop. Boundaries found below are appended behind these, so the columns
  // being walked don't change, but the list is no longer sorted afterwards.
  const int columns = ptz_boundary_count(boundaries, z->left);
  int added = 0;
  double previous = z->left;
  for (int k = 0; k <= columns; ++k) {
    const double next = k < columns ? boundaries[k] : z->right;
    // Keeps four steps clear of both column edges, so the gap that made the boundary isn't found
    // again. With step 0.5 a column from 100 to 200 is searched from 102 to 197.995, and an
    // interval under 5 is skipped.
    const double c = previous + 4 * step, e = next - 4 * step - 0.005;
    previous = next;
    if (e - c < 10 * step) continue;
    int counted = 0;
    double f = 1e300, g = -1e300;
    for (int i = 0; i < count; ++i) {
      if (lines[i].consumed || lines[i].gaps < 0) continue;
      bool counts = false;
      for (int n = lines[i].gaps; n < gap_count(); ++n) {
        const pdfth_gap_s* gp = gap(n);
        // A line that is blank across the whole interval agrees with any split, so it counts but
        // doesn't change f and g. Otherwise only a gap wider than ten steps and wholly inside the
        // interval counts, and it widens the range to be searched.
        if (gp->x0 <= c && gp->x1 >= e) {
          counts = true;
        } else if (gp->x1 - gp->x0 > 10 * step && gp->x0 > c && gp->x1 < e) {
          counts = true;
          f = std::min(f, gp->x0);
          g = std::max(g, gp->x1);
        }
        if (gp->last) break;
      }
      if (counts) ++counted;
    }
    // Goes on only if at least 80 percent of the open lines agree: with 10 lines, 8 are needed. f
    // > g means that no line had an inner gap, so there is no range to search.
    if (open == 0 || counted < 0.8 * open || f > g) continue;
    // Tries the strictest share first and lowers it only when nothing is found, so a boundary
    // backed by more lines wins over a weaker one.
    for (float fraction = 1.0f; fraction >= 0.8f; fraction -= 0.05f)
      if (azt_get_text_cols_p2(lines, count, f + step, g - step, z->left, boundaries, step, fraction, -1) > 0) {
        added = 1;
        break;
      }
  }
  return added;
}

// Fills boundaries with ascending column cuts, ended by a sentinel below the zone's left edge. The
// result is 0 even when no cut is found; only null arguments give an error.
int pdf_html_page::azt_get_text_columns(pdfth_tl_s* lines, int count, const pdfth_zone_s* z, double* boundaries,
                                        double step) {
  if (!lines || !z || !boundaries) return ERROR_PARAMETER;
  if (step <= 1e-6) step = 0.5;
  boundaries[0] = z->left - 100;
  float fraction = 1.0f;
  // Asks for a gap shared by all lines first, then gives way by 5 percent a time, down to about 55
  // percent. With 10 lines that means 10 at first and 6 at the end.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (azt_get_text_cols_p1(lines, count, z, boundaries, step, fraction, -1) > 0) break;
    fraction -= 0.05f;
  }
  // The sentinel is still in front, so no gap was shared by enough lines. One boundary just inside
  // the right edge makes the zone a single column, and the second pass is not run.
  if (boundaries[0] < z->left) {
    boundaries[0] = z->right - 0.5;
    boundaries[1] = z->left - 100;
    return 0;
  }
  // The second pass appends its finds at the end, so the values before the sentinel are sorted
  // again. The sentinel is left out of the sort and stays last.
  if (azt_get_text_cols_p2(lines, count, z, boundaries, step) & 1) {
    const int n = ptz_boundary_count(boundaries, z->left);
    std::sort(boundaries, boundaries + n);
  }
  return 0;
}

// ---- Table analysis ----

int pdf_html_page::auto_zone_table(pdfth_zone_s* table, int find_columns, int find_rows, void* given, int given_count) {
  if (!table) return ERROR_PARAMETER;
  // Worked on as a copy, because table may point into the zone list that add_zone extends below.
  const pdfth_zone_s z = *table;
  int owner = -1;
  // The index by which export_table later finds the parts of this table. It stays -1 when the zone
  // passed in is not an element of the zone list.
  if (zones.acd.pointer && table >= zone(0) && table < zone(0) + zone_count()) owner = int(table - zone(0));
  const int content_before = content_count();
  const int gaps_before = gap_count();
  std::vector<pdfth_tl_s> own;
  pdfth_tl_s* lines = static_cast<pdfth_tl_s*>(given);
  int count = given_count;
  double glyph = 0;
  // Drops the entries appended here. Content is left alone when the lines were given, since none
  // was loaded then. Each way out after this point has to call it, or the lists would keep growing
  // with every table.
  auto restore = [&]() {
    if (!given && zone_content.is_allocated()) zone_content.acd.used = std::min(content_before, content_count());
    if (space_map.is_allocated()) space_map.acd.used = std::min(gaps_before, gap_count());
  };
  // With given lines glyph stays 0, so the scan step below falls back to 0.5 and the minimum
  // column width to zero.
  if (!given) {
    pdfth_zone_s work = z;
    int result = load_zone_content(&work, 0);
    if (result >= 0 && work.content_end > work.content_first) {
      int32_t* first = content_index(work.content_first);
      std::stable_sort(first, first + (work.content_end - work.content_first),
                       [this](int32_t a, int32_t b) { return sort_zone_data_az(this, &a, &b) < 0; });
    }
    if (result >= 0) {
      own.resize(PTH_TABLE_LINES + 1);
      count = 0;
      double pitch = 0;
      result = get_text_lines(&work, own.data(), &count, &pitch, &glyph, PTH_TABLE_LINES, 2.0, 1);
    }
    if (result < 0) {
      restore();
      return result;
    }
    lines = own.data();
  }
  if (!lines || count <= 0) {
    restore();
    return 0;
  }
  // Lowers a line's bottom to its lowest entry while its top stays put: bottom 100, height 10 and
  // an entry at 97 give bottom 97 and height 13, with the top still at 110. The row bands below
  // are built from these edges.
  for (int i = 0; i < count; ++i) {
    pdfth_tl_s& line = lines[i];
    if (line.consumed) continue;
    for (int k = line.first; k >= 0 && k <= line.last && k < content_count(); ++k) {
      const double y = entry(*content_index(k))->y;
      if (y < line.bottom) {
        line.height += line.bottom - y;
        line.bottom = y;
      }
    }
  }
  auto part = [&](double left, double right, double top, double bottom, uint8_t kind) {
    pdfth_zone_s p{};
    p.left = left;
    p.right = right;
    p.top = top;
    p.bottom = bottom;
    p.kind = kind;
    p.parent = z.parent;
    p.table_part = 1;
    p.owner = owner;
    return add_zone(&p);
  };
  int result = 0;
  if (find_columns) {
    for (int i = 0; i < count && result >= 0; ++i)
      if (!lines[i].consumed) result = load_space_map(&z, &lines[i], nullptr);
    double boundaries[PTH_MAX_BOUNDARIES + 1];
    // The scan step is a quarter of the glyph width, so a glyph of 6 gives steps of 1.5.
    if (result >= 0) result = azt_get_text_columns(lines, count, &z, boundaries, glyph / 4 > 1e-6 ? glyph / 4 : 0.5);
    if (result >= 0 && boundaries[0] >= z.left) {
      const int n = ptz_boundary_count(boundaries, z.left);
      double p = z.left;
      for (int k = 0; k < n && result >= 0; ++k) {
        // A strip narrower than a glyph makes no zone, but p still moves on, so the strip isn't
        // joined to the next column either.
        if (boundaries[k] - 0.005 - p >= glyph) {
          // The first column is a lead column when its boundary lies at least an eighth of the
          // width in. In a zone from 40 to 440 that limit is 90, so a boundary at 100 qualifies
          // and one at 80 doesn't.
          const bool lead = k == 0 && boundaries[0] >= z.left + (z.right - z.left) / 8;
          result = part(p, boundaries[k] - 0.005, z.top, z.bottom, lead ? PTH_ZONE_LEAD_COLUMN : PTH_ZONE_COLUMN);
        }
        p = boundaries[k];
      }
      if (result >= 0 && n > 0 && z.right - boundaries[n - 1] > glyph)
        result = part(boundaries[n - 1], z.right, z.top, z.bottom, PTH_ZONE_COLUMN);
    }
  }
  if (find_rows && result >= 0) {
    auto usable = [&](int i) { return !lines[i].consumed && std::fabs(lines[i].height) > 1e-6; };
    auto next_lower = [&](int i) {
      for (int j = i - 1; j >= 0; --j)
        if (usable(j)) return j;
      return -1;
    };
    // Lines are taken from the highest index down, which is from the top of the page. Each next
    // line whose top is above the current bottom joins the band. Lines at 700 to 690 and 692 to
    // 680 make one row from 700 to 680; a line at 675 to 665 starts another.
    for (int i = count - 1; i >= 0 && result >= 0;) {
      if (!usable(i)) {
        --i;
        continue;
      }
      const double top = lines[i].bottom + lines[i].height;
      int current = i;
      for (int j = next_lower(current); j >= 0 && lines[j].bottom + lines[j].height > lines[current].bottom + 1e-6;
           j = next_lower(current))
        current = j;
      result = part(z.left, z.right, top, lines[current].bottom, PTH_ZONE_TABLE_ROW);
      i = current - 1;
    }
  }
  restore();
  return result < 0 ? result : 0;
}

// ---- Table export ----

int pdf_html_page::exp_tab_sort_cols(void* context, const void* first, const void* second) {
  auto* page = static_cast<pdf_html_page*>(context);
  const double a = page->zone(*static_cast<const int*>(first))->left;
  const double b = page->zone(*static_cast<const int*>(second))->left;
  return a < b ? -1 : a > b ? 1 : 0;
}

// Larger bottoms come first, which puts the rows in order from the top of the page down.
int pdf_html_page::exp_tab_sort_rows(void* context, const void* first, const void* second) {
  auto* page = static_cast<pdf_html_page*>(context);
  const double a = page->zone(*static_cast<const int*>(first))->bottom;
  const double b = page->zone(*static_cast<const int*>(second))->bottom;
  return a > b ? -1 : a < b ? 1 : 0;
}

// Number of columns the text starting at x runs across. The columns must be sorted from left to
// right, and the line's gaps must be loaded. Without gaps, or in the last column, the answer is 1.
int pdf_html_page::export_table_get_colspan(double x, int column, const int* columns, int column_count,
                                            const pdfth_tl_s* line) {
  if (!line || line->gaps < 0 || column >= column_count - 1) return 1;
  double a = 0;
  bool found = false;
  for (int g = line->gaps; g < gap_count(); ++g) {
    const pdfth_gap_s* gp = gap(g);
    // The first gap at or after x is where the text run ends. If no gap follows, the end is
    // unknown and the cell keeps to one column.
    if (gp->x0 >= x) {
      a = gp->x0;
      found = true;
      break;
    }
    if (gp->last) break;
  }
  if (!found) return 1;
  // The text must pass both its own column's right edge and the next one's left edge to span. With
  // column lefts at 0, 100 and 200, text from 10 to a gap at 150 covers two columns.
  if (a < zone(columns[column])->right || a < zone(columns[column + 1])->left) return 1;
  int last = column;
  for (int c = column; c < column_count; ++c)
    if (zone(columns[c])->left < a) last = c;
  return last == column ? 1 : last - column + 1;
}

int pdf_html_page::export_table_get_bordersfills(const pdfth_zone_s* table, html_code* writer, const int* columns,
                                                 int first, int span, const int* rows, int row, int column_count,
                                                 int row_count) {
  if (zone_path_count() == 0) return 0;
  const int after = first + span;
  pdfth_rect10_s cell{};
  // The rectangle is in tenths of a page unit. The side edges are cut to whole units before
  // scaling, so 72.6 becomes 720, while the inner row edges are cut after it, so 700.46 becomes
  // 7004.
  cell.left = 10 * int64_t(zone(columns[first])->left);
  const double right = column_count == 1 ? zone(columns[0])->right
                       : after < column_count ? zone(columns[after])->left
                                              : zone(columns[column_count - 1])->right;
  cell.right = 10 * int64_t(right);
  // The bottom field takes the row's own top edge and the top field takes the next row's top, so
  // neighbouring cells meet without a gap. The outer rows use the table's edges instead.
  cell.bottom = row == 0 ? 10 * int64_t(table->top) : int64_t(10 * zone(rows[row])->top);
  cell.top = row + 1 < row_count ? int64_t(10 * zone(rows[row + 1])->top) : 10 * int64_t(table->bottom);
  // Three quarters of the cell's area, made absolute because either side may come out negative. A
  // cell of 1000 by 200 tenths gives 150000.
  const int64_t area = std::llabs((cell.right - cell.left) * (cell.bottom - cell.top)) * 3 / 4;
  const int result = get_borders_for_rect(&writer->cell_style, cell, area, 0, nullptr);
  hc_border_s& bottom = writer->cell_style.borders[2];
  if (bottom.style == (xString::PT_KEYWORD | 6) && pth_value_twips(bottom.width) < 40) bottom.width = pth_point_value(40);
  return result;
}

// Frees nothing: it checks that the writer still has a valid data sheet before the table is
// completed. The failure is also reported as an internal error, unless the writer is marked
// HC_SILENT.
int pdf_html_page::export_table_cleanup(html_code* writer) {
  if (writer && data_sheet::is_valid_class(writer->table_get_data_sheet())) return 0;
  if (!writer || !(writer->flags & HC_SILENT)) mb::internal("pdf_html_page::export_table_cleanup", 1, -1);
  return ERROR_CONDITION;
}

// Writes a zone as a managed table: collects its column and row parts, opens the table, settles
// widths and column alignments, then fills the cells row by row. A table with no parts of its own
// is written as one column or one row, so both lists have at least one entry.
int pdf_html_page::export_table(html_code* writer, int table_index) {
  const pdfth_zone_s t = *zone(table_index);
  if (const int loaded = load_zone_paths(table_index); loaded < 0) return loaded;
  std::vector<int> columns, rows;
  for (int n = 0; n < zone_count(); ++n) {
    const pdfth_zone_s* p = zone(n);
    if (p->owner != table_index || n == table_index) continue;
    if (p->kind == PTH_ZONE_LEAD_COLUMN || p->kind == PTH_ZONE_COLUMN) columns.push_back(n);
    if (p->kind == PTH_ZONE_ROW || p->kind == PTH_ZONE_TABLE_ROW) rows.push_back(n);
  }
  if (columns.empty()) columns.push_back(table_index);
  if (rows.empty()) rows.push_back(table_index);
  std::stable_sort(columns.begin(), columns.end(), [this](int a, int b) { return exp_tab_sort_cols(this, &a, &b) < 0; });
  std::stable_sort(rows.begin(), rows.end(), [this](int a, int b) { return exp_tab_sort_rows(this, &a, &b) < 0; });
  const int column_total = int(columns.size()), row_total = int(rows.size());

  // Margins around the table.
  const double above = rotated ? t.top - current_y : current_y - t.top;
  // Moved to the table's bottom edge at once, so what follows measures its distance from there.
  current_y = t.bottom;
  const double left_space = t.left - content_left, right_space = content_right - t.right;
  // The writer's managed tables carry no margins of their own: a table set
  // in or down from the text stands in a division that holds them.
  html_code::clear_style(&writer->block_style);
  bool framed = false;
  if (std::fabs(left_space) > 60) writer->block_style.margin_left = pdf_to_pt_margin(left_space, table_index), framed = true;
  if (std::fabs(right_space) > 60)
    writer->block_style.margin_right = pdf_to_pt_margin(right_space, table_index), framed = true;
  // A table that starts above the current position gets a top margin of 0, not a negative one,
  // though the division is still opened for it.
  if (std::fabs(above) > 60)
    writer->block_style.margin_top = pdf_to_pt_margin(std::max(above, 0.0), table_index), framed = true;
  int result = 0;
  if (framed && (result = writer->div_open(0, 0, 0)) < 0) return result;
  html_code::clear_style(&writer->block_style);
  // Closes the division if one was opened and keeps the first error: a failed close counts only
  // when the code so far is good. Every return after div_open has to pass through it.
  auto close_frame = [&](int code) {
    if (framed) {
      const int closed = writer->div_close();
      if (code >= 0 && closed < 0) code = closed;
    }
    return code;
  };

  result = writer->table_begin(row_total, column_total);
  if (result < 0) return close_frame(result);
  if (result < 0) return result;
  // One entry more than there are columns; the last one stays 0.
  std::vector<unsigned long> widths(size_t(column_total) + 1, 0);
  for (int c = 0; c < column_total; ++c) {
    // Each column reaches to the left edge of the next, so the widths add up to the whole table. A
    // column from 100 to 172.5 is 1450 twips. The clamp keeps a width from becoming 0 and the
    // conversion to int from overflowing.
    const double from = c == 0 ? t.left : zone(columns[c])->left;
    const double to = c + 1 < column_total ? zone(columns[c + 1])->left : t.right;
    const int twips = int(std::clamp((to - from) * 20, 1.0, 1e7));
    widths[size_t(c)] = sgml_element::twips_to_pv(twips, xString::PT_PT);
  }
  if ((result = writer->table_set_column_widths(widths.data())) < 0) {
    writer->table_complete();
    return close_frame(result);
  }

  // The alignment of each column from its lines.
  std::vector<uint32_t> alignment(size_t(column_total), PTZ_ALIGN_LEFT);
  // Sorts the zone's stretch of the content index list in place before get_text_lines reads it. An
  // empty stretch is left alone.
  auto sorted_content = [this](pdfth_zone_s* p) {
    if (p->content_end > p->content_first) {
      int32_t* first = content_index(p->content_first);
      std::stable_sort(first, first + (p->content_end - p->content_first),
                       [this](int32_t a, int32_t b) { return sort_zone_data(this, &a, &b) < 0; });
    }
  };
  // One buffer for all columns and then all rows: every get_text_lines call overwrites it, so
  // nothing may be kept from an earlier zone.
  std::vector<pdfth_tl_s> lines(PTH_TABLE_EXPORT_LINES + 1);
  std::u16string raw;
  for (int c = 0; c < column_total; ++c) {
    pdfth_zone_s* p = zone(columns[c]);
    sorted_content(p);
    int count = 0;
    double pitch = 0, glyph = 0;
    if (get_text_lines(p, lines.data(), &count, &pitch, &glyph, PTH_TABLE_EXPORT_LINES, 2.0, 1) < 0) continue;
    const double l = get_text_lines_left_avg(lines.data(), count, 1);
    const double r = get_text_lines_right_avg(lines.data(), count, 1);
    const double tolerance = 1.5 * glyph;
    int lefts = 0, rights = 0, both = 0, measured = 0;
    for (int i = 0; i < count; ++i) {
      const pdfth_tl_s& line = lines[i];
      if (line.consumed || line.space_count == line.char_count) continue;
      ++measured;
      az_get_raw_text(&line, &raw, 0);
      // A line with a leader fill counts as left-aligned only, because its dots can reach the
      // right edge and would look like right alignment.
      if (ptz_ends_in_leader(raw)) {
        ++lefts;
        continue;
      }
      const bool at_left = std::fabs(line.left - l) <= tolerance, at_right = std::fabs(line.right - r) <= tolerance;
      lefts += at_left;
      rights += at_right;
      both += at_left && at_right;
    }
    if (measured == 0) continue;
    // Centred only if every measured line meets both average edges and the text fills at most
    // three quarters of the column, such as 60 of 100. Otherwise the edge met by more lines wins,
    // and a tie goes to the right.
    if (r - l <= 0.75 * (p->right - p->left) && both == measured && measured > 0)
      alignment[size_t(c)] = PTZ_ALIGN_CENTER;
    else
      alignment[size_t(c)] = rights < lefts ? PTZ_ALIGN_LEFT : PTZ_ALIGN_RIGHT;
  }

  // The cells of each row.
  bool any_cell = false;
  // For the current row, cell_start holds for each column the first column of the cell that covers
  // it, or -1 while it is free. cell_span is valid only at that first column.
  std::vector<int> cell_start(size_t(column_total), -1), cell_span(size_t(column_total), 0);
  auto band_holds = [&](int r, double y) {
    const pdfth_zone_s* band = zone(rows[size_t(r)]);
    return y >= std::min(band->bottom, band->top) - 1e-6 && y <= std::max(band->bottom, band->top) + 1e-6;
  };
  std::u16string words;
  std::vector<double> starts;
  for (int row = 0; row < row_total && result >= 0; ++row) {
    pdfth_zone_s* rz = zone(rows[row]);
    sorted_content(rz);
    int count = 0;
    double pitch = 0, glyph = 0;
    if (get_text_lines(rz, lines.data(), &count, &pitch, &glyph, PTH_TABLE_EXPORT_LINES, 2.0, 1) < 0) continue;
    std::fill(cell_start.begin(), cell_start.end(), -1);
    std::fill(cell_span.begin(), cell_span.end(), 0);
    export_glyph_width = glyph;
    int open_first = -1, open_span = 0;
    double limit = t.right;
    // Begins the cell for text at x, or takes up the one already covering that column, so the
    // wrapped lines of a cell end up together. It also sets open_first, open_span and limit, which
    // the letter loop uses to tell when text leaves the cell.
    auto open_cell = [&](int column, double x, const pdfth_tl_s& line, double entry_x) -> int {
      int first = column, span = 0;
      const bool again = cell_start[size_t(column)] >= 0;
      if (again) {
        // A cell written before in this row is taken up again.
        first = cell_start[size_t(column)];
        span = cell_span[size_t(first)];
      } else {
        // The span is cut short at the first column already taken in this row. If three columns
        // are wanted from column 1 but column 3 has a cell, two are used.
        span = export_table_get_colspan(x, column, columns.data(), column_total, &line);
        int fits = 1;
        while (fits < span && column + fits < column_total && cell_start[size_t(column + fits)] < 0) ++fits;
        span = std::max(1, fits);
      }
      html_code::clear_style(&writer->cell_style);
      writer->cell_style.kind = HC_STYLE_CELL;
      if (span == 1) writer->cell_style.text_align = xString::PT_KEYWORD | alignment[size_t(first)];
      int r = export_table_get_bordersfills(&t, writer, columns.data(), first, span, rows.data(), row, column_total,
                                            row_total);
      if (r < 0) return r;
      // Only a cell's first opening can set an indent, and only where the text runs from the left:
      // in a left-aligned column or across several.
      const double indent = entry_x - zone(columns[size_t(first)])->left;
      if (cell_start[size_t(first)] < 0 && (span > 1 || alignment[size_t(first)] == PTZ_ALIGN_LEFT) && indent >= 0)
        writer->cell_style.text_indent = pdf_to_pt_indent(indent, table_index);
      if ((r = writer->table_cell_begin(span, first, row)) < 0) return r;
      if ((r = writer->table_set_cell_style(nullptr, -1, -1)) < 0) return r;
      // Every covered column points to the first, so later text there returns to this cell and the
      // pass for blank cells skips it.
      for (int c = first; c < first + span && c < column_total; ++c) cell_start[size_t(c)] = first;
      cell_span[size_t(first)] = span;
      open_first = first;
      open_span = span;
      limit = first + span < column_total ? zone(columns[size_t(first + span)])->left : t.right;
      any_cell = true;
      // A cell taken up again goes on after the space its last line left
      // pending; a new cell starts without one.
      if (!again) space_pending = false;
      return 0;
    };
    // The last column starting left of x, but none before at_least. With lefts at 50, 150 and 250,
    // x = 180 gives column 1, and an x left of all columns gives at_least itself.
    auto column_at = [&](double x, int at_least) {
      int column = std::max(at_least, 0);
      for (int c = column; c < column_total; ++c)
        if (zone(columns[size_t(c)])->left < x) column = c;
      return column;
    };
    const bool single = count == 1;
    for (int i = count - 1; i >= 0 && result >= 0; --i) {
      pdfth_tl_s& line = lines[i];
      // Lines of blanks are skipped unless the row has just that one line.
      if (line.consumed || (!single && line.space_count == line.char_count)) continue;
      // A row's zone takes in the edges of the lines next to it: a line
      // whose middle lies in another row's band is that row's, and is
      // written there only (one in no band is written where it is seen).
      const double middle = line.bottom + line.height / 2;
      if (!band_holds(row, middle)) {
        bool elsewhere = false;
        for (int other = 0; other < row_total && !elsewhere; ++other) elsewhere = other != row && band_holds(other, middle);
        if (elsewhere) continue;
      }
      if (line.first >= 0 && line.last >= line.first) {
        int32_t* first = content_index(line.first);
        std::stable_sort(first, first + (line.last - line.first + 1),
                         [this](int32_t a, int32_t b) { return sort_zone_data_ln(this, &a, &b) < 0; });
      }
      // Loads the line's gaps, which export_table_get_colspan needs once open_cell is called for
      // this line.
      load_space_map(rz, &line, nullptr);
      // Each line starts with no open cell, so its first letter picks the column anew; cell_start
      // then leads back to a cell begun by an earlier line.
      open_first = -1;
      open_span = 0;
      bool subsup_before = line.superscripts >= 0 || line.subscripts >= 0;
      int pending_blanks = 0;
      bool line_start = true;
      double previous_ink = -1e300, previous_em = 1;
      for (int k = line.first; k >= 0 && k <= line.last && result >= 0; ++k) {
        const int index = *content_index(k);
        const pdf_pi_entry_s* e = entry(index);
        if (e->kind != PDF_PI_TEXT) continue;
        if (run_text(index, &words, &starts) <= 0) continue;
        std::string css;
        get_style_for_text(e, &css);
        if (const int mark = line_rule_mark(&line, k); mark != 0)
          css += mark == 1 ? "text-decoration: underline; " : "text-decoration: line-through; ";
        size_t c = 0;
        if (line_start) {
          while (c < words.size() && words[c] == u' ') ++c;
          // Leading blanks are only counted here, across runs that are all blank too. When the
          // line's first cell opens, more than three are written as no-break spaces and fewer are
          // dropped.
          pending_blanks += int(c);
          if (c == words.size()) continue;
          line_start = false;
        } else if (open_first >= 0 && pth_word_space(e->x, previous_ink, previous_em, words.size())) {
          space_pending = true;
        }
        previous_ink = e->x;
        std::u16string chunk;
        // Writes the letters gathered so far into the open cell. A pending space goes in front
        // only if the text doesn't begin with one, so words are never parted by two.
        auto flush = [&]() -> int {
          if (chunk.empty() || open_first < 0) return 0;
          if (!css.empty()) writer->set_inline_style(css.c_str());
          if (space_pending && chunk.front() != u' ') chunk.insert(0, 1, u' ');
          space_pending = false;
          const int r = pth_add_text(writer, chunk);
          chunk.clear();
          return r < 0 ? r : 0;
        };
        for (; c < words.size() && result >= 0; ++c) {
          const double x = c < starts.size() ? starts[c] : e->x;
          const bool outside = open_first < 0 || x >= limit;
          if (outside) {
            const int column = column_at(x, open_first >= 0 ? open_first : 0);
            if (open_first >= 0 && column < open_first + open_span) continue;  // fits nowhere: dropped
            // A blank beyond the open cell doesn't open a new one, so the space between columns
            // leaves no trace in the output.
            if (words[c] == u' ') continue;
            // The gathered letters belong to the cell still open, so they must be written before
            // open_cell moves on to another.
            if ((result = flush()) < 0) break;
            if ((result = open_cell(column, x, line, x)) < 0) break;
            if (subsup_before) {
              subsup_before = false;
              write_line_subsup(writer, &line, -1);
            }
            if (pending_blanks > 3) chunk.append(size_t(pending_blanks), u'\u00A0');
            pending_blanks = 0;
          }
          chunk += words[c];
        }
        if (result < 0) break;
        if ((result = flush()) < 0) break;
        // The raised and lowered letters written after this run end its ink
        // (the E of a TeX logo set in a cell is followed by its X).
        if (open_first >= 0 && (line.superscripts >= 0 || line.subscripts >= 0)) write_line_subsup(writer, &line, k);
        previous_ink = last_ink_end;
        previous_em = last_ink_em;
      }
      // The next line's text in the same cell follows after a space.
      space_pending = true;
    }
    if (result < 0) break;
    // Columns the text left free get an empty cell with their own alignment and borders, so the
    // row is complete. This must come last, since a text cell may still have claimed these columns
    // as part of its span.
    for (int c = 0; c < column_total && result >= 0; ++c) {
      if (cell_start[size_t(c)] >= 0) continue;
      html_code::clear_style(&writer->cell_style);
      writer->cell_style.kind = HC_STYLE_CELL;
      writer->cell_style.text_align = xString::PT_KEYWORD | alignment[size_t(c)];
      if ((result = export_table_get_bordersfills(&t, writer, columns.data(), c, 1, rows.data(), row, column_total,
                                                  row_total)) < 0)
        break;
      if ((result = writer->table_cell_begin(1, c, row)) < 0) break;
      if ((result = writer->table_set_cell_style(nullptr, -1, -1)) < 0) break;
      cell_start[size_t(c)] = c;
      cell_span[size_t(c)] = 1;
      any_cell = true;
    }
  }
  // Cleared so that a space left pending by the last line doesn't show up in the text after the
  // table.
  space_pending = false;
  if (result < 0) {
    if (writer->table_get_data_sheet()) writer->table_complete();
    return close_frame(result);
  }
  // The last cell is still open at this point and has to be completed before the table is.
  if (any_cell && writer->is_in_cell_styled_mode() && (result = writer->table_cell_complete()) < 0) {
    writer->table_complete();
    return close_frame(result);
  }
  if ((result = export_table_cleanup(writer)) < 0) return close_frame(result);
  // The table is completed before the division around it closes, and an error from either is
  // returned. Other codes become 0.
  result = close_frame(writer->table_complete());
  return result < 0 ? result : 0;
}
