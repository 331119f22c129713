// Column resolution of a measured table: percentages rescaled, spanning
// columns split and their minimums spread, the widths stretched or shrunk
// to the target width, and the columns placed from the table's x.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"

namespace {

// Stands for "not given" in requests. All its bits are set, so it has to be ruled out before the
// unit bits of a measure are looked at.
constexpr int32_t COLUMNS_NO_VALUE = -1;

// Sums and products of widths are kept in 64 bits and brought back through here, so an extreme
// table ends at the 32-bit limit instead of wrapping to the other sign.
int32_t columns_clamp(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

bool columns_is_percent(int32_t value) {
  return value != COLUMNS_NO_VALUE && (static_cast<uint32_t>(value) & xString::PT_MASK) == xString::PT_PERCENT;
}

// The percentage in hundredths of a percent.
int32_t columns_percent_hundredths(int32_t value) {
  // The unit and the sign are both masked away, leaving the magnitude: 50% gives 5000.
  return static_cast<int32_t>(static_cast<uint32_t>(value) & xString::PT_VALUE_MASK & ~xString::PT_SIGN_BIT);
}

// A measure in twips against a base; 0 for none or what cannot be converted.
int32_t columns_twips(int32_t value, int32_t base) {
  if (value == COLUMNS_NO_VALUE) return 0;
  const uint32_t unit = static_cast<uint32_t>(value) & xString::PT_MASK;
  if (unit == xString::PT_KEYWORD || unit == xString::PT_STRING) return 0;
  int twips = 0;
  // The base only matters for relative units. It is raised to at least 1, so callers may pass 0
  // when they have no base, as for padding and spacing.
  if (xString::pv_to_twips(static_cast<uint32_t>(value), &twips, std::max(base, 1)) != 0) return 0;
  return twips;
}

// Keywords and strings count as no request, so such a column takes its share of spare width like
// one without a WIDTH.
bool columns_has_request(const table_column_entry_s& entry) {
  if (entry.effective_request == COLUMNS_NO_VALUE) return false;
  const uint32_t unit = static_cast<uint32_t>(entry.effective_request) & xString::PT_MASK;
  return unit != xString::PT_KEYWORD && unit != xString::PT_STRING;
}

// The span-1 entry of each column (the first one), -1 for a column without.
std::vector<int> columns_single_index(const table_data_s& table) {
  // The size comes from the furthest column reached by any entry, spanning ones included, so
  // columns_split_spans can later fill the slots of columns that have no entry yet. An entry at
  // column 2 with span 3 gives six slots, 0 to 5.
  int32_t last = -1;
  for (const table_column_entry_s& entry : table.columns) last = std::max(last, entry.start_column + entry.span);
  std::vector<int> index(static_cast<size_t>(std::max(last, 0)) + 1, -1);
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const table_column_entry_s& entry = table.columns[i];
    if (entry.span == 1 && entry.start_column >= 0 && index[static_cast<size_t>(entry.start_column)] < 0)
      index[static_cast<size_t>(entry.start_column)] = static_cast<int>(i);
  }
  return index;
}
// Columns outside the index give -1 just like columns without an entry, so callers need only one
// test.
int columns_single_at(const std::vector<int>& index, int32_t column) {
  return column >= 0 && static_cast<size_t>(column) < index.size() ? index[static_cast<size_t>(column)] : -1;
}

// The span-1 entry with the largest maximum among those `take` accepts
// (the first one on ties), -1 when none is accepted.
template <typename Accept>
int columns_largest_maximum(const table_data_s& table, Accept take) {
  int best = -1;
  for (size_t i = 0; i < table.columns.size(); ++i) {
    const table_column_entry_s& entry = table.columns[i];
    if (entry.span != 1 || !take(entry)) continue;
    if (best < 0 || entry.maximum > table.columns[static_cast<size_t>(best)].maximum) best = static_cast<int>(i);
  }
  return best;
}

// Step 5: span-1 percentages that do not add up to 100 are rescaled.
void columns_rescale_percentages(table_data_s* table, int32_t available, int32_t insets, int32_t* target_width) {
  // Only complete sets of percentages are changed. Three columns of 50% have a sum of 15000, so
  // whole is 150 and each becomes 5000 / 150 = 33; the missing 1 goes to the first, giving 34, 33
  // and 33.
  int32_t singles = 0, with_percent = 0;
  int64_t sum = 0;
  for (const table_column_entry_s& entry : table->columns) {
    if (entry.span != 1) continue;
    ++singles;
    if (columns_is_percent(entry.effective_request)) {
      ++with_percent;
      sum += columns_percent_hundredths(entry.effective_request);
    }
  }
  if (with_percent == 0) return;
  // Columns without a percentage can take up the difference, so the percentages stay as given and
  // only the flags record the case.
  if (with_percent < singles) {
    table->flags |= TDF_RESCALED | TDF_SOME_WITHOUT_PERCENT;
    return;
  }
  // Percentages of exactly 100 make a table without a WIDTH fill the available width. The target
  // becomes -1, no target, when the insets leave nothing.
  if (sum == 10000) {
    if (table->width_request == COLUMNS_NO_VALUE) *target_width = std::max(available - insets, -1);
    return;
  }
  table->flags |= TDF_RESCALED;
  // The sum of the percentages in whole percent, used as divisor. The floor of 1 prevents a
  // division by zero when all columns together ask for less than 1%.
  const int64_t whole = std::max<int64_t>(sum / 100, 1);
  int64_t total = 0;
  int largest = -1;
  int32_t largest_before = -1;
  for (size_t i = 0; i < table->columns.size(); ++i) {
    table_column_entry_s& entry = table->columns[i];
    if (entry.span != 1 || !columns_is_percent(entry.effective_request)) continue;
    const int32_t before = columns_percent_hundredths(entry.effective_request);
    // The strict comparison keeps the first of equal columns, which then receives the rounding
    // correction.
    if (before > largest_before) {
      largest_before = before;
      largest = static_cast<int>(i);
    }
    // No column falls below 1%, so a request of 0% still gets some width. The floor can push the
    // total over 100, in which case the correction below is negative.
    const int64_t percent = std::max<int64_t>(1, before / whole);
    total += percent;
    entry.effective_request = static_cast<int32_t>(xString::PT_PERCENT | static_cast<uint32_t>(percent * 100));
  }
  if (total != 100 && largest >= 0) {
    table_column_entry_s& entry = table->columns[static_cast<size_t>(largest)];
    const int64_t percent = std::max<int64_t>(1, columns_percent_hundredths(entry.effective_request) / 100 + 100 - total);
    entry.effective_request = static_cast<int32_t>(xString::PT_PERCENT | static_cast<uint32_t>(percent * 100));
  }
}

// Step 6: every column under a spanning entry gets a span-1 entry. The
// added ones share the spanning entry's widths equally.
void columns_split_spans(table_data_s* table) {
  // The index must be kept up to date while entries are added, or two spanning entries over the
  // same column would each add one for it.
  std::vector<int> index = columns_single_index(*table);
  // The count is fixed before the loop, because the loop appends to the same vector and the added
  // entries need no visit.
  const size_t count = table->columns.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy rather than a reference, since the push_back below may move the vector's storage
    // while the values are still needed.
    const table_column_entry_s spanning = table->columns[i];
    if (spanning.span <= 1) continue;
    for (int32_t column = spanning.start_column; column < spanning.start_column + spanning.span; ++column) {
      if (columns_single_at(index, column) >= 0) continue;
      // At the limit the remaining columns stay without an entry. Later steps allow for that by
      // testing columns_single_at for -1.
      if (table->columns.size() >= static_cast<size_t>(TABLE_MAX_COLUMNS)) return;
      table_column_entry_s added{};
      added.start_column = column;
      added.span = 1;
      added.request = added.effective_request = COLUMNS_NO_VALUE;
      added.flags = TCE_SPLIT;
      // The division drops the remainder: a minimum of 100 over three added columns gives 33 each,
      // 99 in all. table_spread_span_minimum later finds the missing twip and gives it to the
      // first of them.
      added.minimum = std::max(spanning.minimum / spanning.span, 1);
      added.maximum = std::max(spanning.maximum / spanning.span, added.minimum);
      added.resolved = spanning.minimum / spanning.span;
      added.first_line = spanning.first_line;
      added.first_pos = spanning.first_pos;
      table->columns.push_back(added);
      index[static_cast<size_t>(column)] = static_cast<int>(table->columns.size()) - 1;
      ++table->span1_count;
      ++table->column_count;
    }
  }
}

}  // namespace

// Puts all span-1 entries first, from left to right, then the spanning ones by growing span.
// table_spread_span_minimum and the placing of the columns both depend on this order.
bool compose::table_column_compare(const table_column_entry_s& a, const table_column_entry_s& b) {
  if (a.span != b.span) return a.span < b.span;
  return a.start_column < b.start_column;
}

// Raises the columns under a spanning entry until their minimums add up to its own. With a minimum
// of 300 over columns of 50 and 100 the deficit is 150, shared in proportion as 50 and 100, which
// gives 100 and 200. The columns must already be sorted.
void compose::table_spread_span_minimum(table_data_s* table) {
  std::vector<table_column_entry_s>& columns = table->columns;
  const std::vector<int> index = columns_single_index(*table);
  // Going backwards handles the widest spans first, so narrower ones see minimums that are already
  // raised. The first span-1 entry ends the loop, as only such entries lie before it.
  for (size_t k = columns.size(); k-- > 0;) {
    const table_column_entry_s& spanning = columns[k];
    if (spanning.span <= 1) break;
    std::vector<int> covered;
    int64_t sum = 0;
    for (int32_t column = spanning.start_column; column < spanning.start_column + spanning.span; ++column) {
      const int at = columns_single_at(index, column);
      if (at < 0) break;
      covered.push_back(at);
      sum += columns[static_cast<size_t>(at)].minimum;
    }
    // A span with a column that has no entry is left alone, as is one whose columns are already
    // wide enough.
    if (covered.size() != static_cast<size_t>(spanning.span) || sum >= spanning.minimum) continue;
    const int64_t deficit = spanning.minimum - sum;
    int64_t given = 0;
    for (const int at : covered) {
      table_column_entry_s& column = columns[static_cast<size_t>(at)];
      // Columns with no minimum at all offer no proportion to share by, so they get equal parts.
      const float share = sum > 0 ? static_cast<float>(deficit) * static_cast<float>(column.minimum) / static_cast<float>(sum)
                                  : static_cast<float>(deficit) / static_cast<float>(covered.size());
      // Float rounding could make the shares add up to more than the deficit; the cap stops at
      // what is still left to give.
      const int64_t grow = std::min<int64_t>(static_cast<int64_t>(share), deficit - given);
      column.minimum = columns_clamp(column.minimum + grow);
      given += grow;
    }
    // The twips lost to truncation go to the column that is widest after the growth, the first one
    // on ties, so the sum meets the spanning minimum.
    int widest = covered.front();
    for (const int at : covered)
      if (columns[static_cast<size_t>(at)].minimum > columns[static_cast<size_t>(widest)].minimum) widest = at;
    columns[static_cast<size_t>(widest)].minimum = columns_clamp(columns[static_cast<size_t>(widest)].minimum + deficit - given);
  }
}

// Shares the extra width in proportion to the maximums. With 100 extra and maximums of 100 and 200
// the shares are 33 and 66, and the remaining 1 goes to the second column. Nothing changes when no
// span-1 column has a positive maximum.
void compose::table_stretch_columns(table_data_s* table, int32_t extra) {
  if (extra <= 0) return;
  int64_t weights = 0;
  for (const table_column_entry_s& entry : table->columns)
    if (entry.span == 1) weights += std::max(entry.maximum, 0);
  if (weights <= 0) return;
  int64_t given = 0;
  for (table_column_entry_s& entry : table->columns) {
    if (entry.span != 1) continue;
    const int64_t share = static_cast<int64_t>(extra) * std::max(entry.maximum, 0) / weights;
    entry.final_width = columns_clamp(entry.final_width + share);
    given += share;
  }
  const int widest = columns_largest_maximum(*table, [](const table_column_entry_s&) { return true; });
  if (widest >= 0) {
    table_column_entry_s& entry = table->columns[static_cast<size_t>(widest)];
    entry.final_width = columns_clamp(entry.final_width + extra - given);
  }
}

// Here need is negative, and so is each slack, the distance from a column's width down to its
// minimum_total. With slacks of -80 and -40 a need of -50 comes wholly from the first column,
// while -100 is shared as -66 and -33 and the last -1 goes to the column with the largest maximum.
void compose::table_shrink_columns(table_data_s* table, int32_t need) {
  if (need >= 0) return;
  std::vector<table_column_entry_s>& columns = table->columns;
  std::vector<int64_t> slack(columns.size(), 0);
  int64_t total_slack = 0;
  int most = -1;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].span != 1) continue;
    const int64_t room = static_cast<int64_t>(columns[i].minimum_total) - columns[i].final_width;
    // A column at or below its minimum has no room and takes no part in the sharing.
    slack[i] = room < 0 ? room : 0;
    total_slack += slack[i];
    if (slack[i] < 0 && (most < 0 || slack[i] < slack[static_cast<size_t>(most)])) most = static_cast<int>(i);
  }
  // One column with room enough takes the whole change.
  if (most >= 0 && slack[static_cast<size_t>(most)] <= need) {
    columns[static_cast<size_t>(most)].final_width += need;
    return;
  }
  // With every column at its minimum the widths stay, and the table remains wider than its target.
  // The test also keeps the division below from having a zero divisor.
  if (total_slack == 0) return;
  int64_t taken = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].span != 1 || slack[i] == 0) continue;
    int64_t change = static_cast<int64_t>(static_cast<double>(slack[i]) / static_cast<double>(total_slack) * need);
    // Both values are negative, so the larger one is the smaller cut; the share never takes a
    // column below its minimum_total.
    change = std::max<int64_t>(change, static_cast<int64_t>(columns[i].minimum_total) - columns[i].final_width);
    columns[i].final_width = columns_clamp(columns[i].final_width + change);
    taken += change;
  }
  const int widest = columns_largest_maximum(*table, [](const table_column_entry_s&) { return true; });
  if (widest >= 0) {
    table_column_entry_s& entry = columns[static_cast<size_t>(widest)];
    entry.final_width = columns_clamp(entry.final_width + need - taken);
  }
}

// Tables have to be resolved in rising index order, because a nested table reads the final width
// and x of its parent's column. The steps build on one another: requests are settled, entries are
// completed and sorted, widths are fitted to the target, and only then are positions given.
int compose::table_resolve_columns(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= tdm.size()) return ERROR_PARAMETER;
  table_data_s& table = tdm[static_cast<size_t>(index)];
  // 1. Padding, spacing and the side insets.
  const int32_t padding = std::max(columns_twips(table.cellpadding, 0), 0);
  const int32_t spacing = table.collapse ? 0 : std::max(columns_twips(table.cellspacing, 0), 0);
  // A side without a border width of its own falls back to the table's general border.
  const int32_t bl = table.border_width[TABLE_LEFT] ? table.border_width[TABLE_LEFT] : table.border_twips;
  const int32_t br = table.border_width[TABLE_RIGHT] ? table.border_width[TABLE_RIGHT] : table.border_twips;
  // 2. The available width: a nested table has its parent's column.
  int32_t available = table.available;
  // A parent counts only when its index is lower, which means it comes earlier in the resolving
  // order and its columns already have widths.
  const bool nested = table.parent >= 0 && table.parent < index;
  const table_column_entry_s* holder = nullptr;
  if (nested) {
    const table_data_s& parent = tdm[static_cast<size_t>(table.parent)];
    if (table.parent_column >= 0 && static_cast<size_t>(table.parent_column) < parent.columns.size()) {
      // The pointer stays valid to the end, since the steps below add to and reorder only this
      // table's own columns.
      holder = &parent.columns[static_cast<size_t>(table.parent_column)];
      available = holder->final_width;
    }
  }
  // 3. The WIDTH request, less the side insets.
  int32_t target_width = -1;
  if (table.width_request != COLUMNS_NO_VALUE) {
    // Percentages are taken of the available width. A result below zero once the borders are off
    // counts as no WIDTH at all.
    const int64_t width = static_cast<int64_t>(columns_twips(table.width_request, available)) - bl - br;
    target_width = width < 0 ? -1 : columns_clamp(width);
  }
  // 4. Empty entries count one twip.
  for (table_column_entry_s& entry : table.columns) {
    // Without this an empty column would have a weight of 0 and never receive spare width.
    if (entry.minimum == 0) entry.minimum = entry.maximum = 1;
    // The rescaling works on this copy, so the request as given is preserved.
    entry.effective_request = entry.request;
  }
  // 5. to 7.
  columns_rescale_percentages(&table, available, bl + br, &target_width);
  columns_split_spans(&table);
  std::vector<int32_t> order(table.columns.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  // Positions are sorted instead of the entries themselves, so that the move of each entry is
  // known afterwards.
  std::stable_sort(order.begin(), order.end(), [&table](int32_t a, int32_t b) {
    return table_column_compare(table.columns[static_cast<size_t>(a)], table.columns[static_cast<size_t>(b)]);
  });
  std::vector<table_column_entry_s> sorted;
  sorted.reserve(order.size());
  std::vector<int32_t> moved_to(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(table.columns[static_cast<size_t>(order[i])]);
    // Maps old positions to new ones. If entry 0 spans two columns and entry 1 is a single, they
    // change places and a nested table held by entry 0 is pointed to entry 1.
    moved_to[static_cast<size_t>(order[i])] = static_cast<int32_t>(i);
  }
  table.columns.swap(sorted);
  // Nested tables name their holding column by its entry.
  for (size_t t = static_cast<size_t>(index) + 1; t < tdm.size(); ++t)
    if (tdm[t].parent == index && tdm[t].parent_column >= 0 && static_cast<size_t>(tdm[t].parent_column) < moved_to.size())
      tdm[t].parent_column = static_cast<int16_t>(moved_to[static_cast<size_t>(tdm[t].parent_column)]);
  // 8. and 9.
  table_spread_span_minimum(&table);
  // Without a WIDTH the columns aim at what borders and outer spacing leave. With 9000 available,
  // spacing 30 and borders of 15 the target is 8910, and step 13 adds the 90 back.
  const int32_t target = target_width >= 0 ? target_width : columns_clamp(static_cast<int64_t>(available) - 2 * spacing - bl - br);
  // 10. Each entry from its minimum or request.
  int64_t sum = 0;
  for (table_column_entry_s& entry : table.columns) {
    int64_t resolved = entry.minimum;
    const bool request = columns_has_request(entry);
    if (request) {
      resolved = columns_twips(entry.effective_request, target);
      // The borders are added to every column below, so they come off a percentage first;
      // otherwise they would count twice.
      if (columns_is_percent(entry.effective_request)) resolved -= bl + br;
      if (resolved < entry.minimum) {
        resolved = entry.minimum;
        // Records that a request was too small for the content. Entries added by the split are
        // exempt, as they had no request of their own.
        if ((entry.flags & TCE_SPLIT) == 0) entry.flags |= TCE_RAISED;
      }
    }
    entry.weight = request ? std::max(entry.maximum - entry.minimum, 0) : entry.maximum;
    // The least width including padding and borders, the floor table_shrink_columns works with. A
    // minimum of 200 with padding 15 and borders of 15 gives 260.
    entry.minimum_total = columns_clamp(static_cast<int64_t>(entry.minimum) + 2 * padding + bl + br);
    entry.resolved = entry.final_width = columns_clamp(static_cast<int64_t>(bl) + 2 * padding + br + resolved);
    // Spanning entries cover the same columns again, so adding them would count that width twice.
    if (entry.span == 1) sum += entry.final_width;
  }
  // 11. and 12. The difference to the target.
  if (sum < target) {
    const int32_t extra = columns_clamp(target - sum);
    int64_t weights = 0;
    bool unrequested = false;
    for (const table_column_entry_s& entry : table.columns) {
      // Spare width goes first to columns without a request; those with one keep the width they
      // asked for.
      if (entry.span != 1 || columns_has_request(entry)) continue;
      unrequested = true;
      weights += std::max(entry.weight, 0);
    }
    if (unrequested && weights > 0) {
      int64_t given = 0;
      for (table_column_entry_s& entry : table.columns) {
        if (entry.span != 1 || columns_has_request(entry)) continue;
        const int64_t share = static_cast<int64_t>(extra) * std::max(entry.weight, 0) / weights;
        entry.final_width = columns_clamp(entry.final_width + share);
        given += share;
      }
      // The twips lost in the divisions go to the column with the largest maximum among those that
      // took a share, so a requested column is not widened by rounding.
      const int widest = columns_largest_maximum(
          table, [](const table_column_entry_s& entry) { return !columns_has_request(entry) && entry.weight > 0; });
      if (widest >= 0) {
        table_column_entry_s& entry = table.columns[static_cast<size_t>(widest)];
        entry.final_width = columns_clamp(entry.final_width + extra - given);
      }
    } else if (!unrequested && target_width >= 0) {
      table_stretch_columns(&table, extra);
    }
  } else {
    // An exact fit also comes this way, with a difference of 0 that returns at once.
    table_shrink_columns(&table, columns_clamp(target - sum));
  }
  // 13. The table's widths.
  int64_t content = 0;
  for (const table_column_entry_s& entry : table.columns)
    if (entry.span == 1) content += entry.final_width;
  table.content_width = columns_clamp(content);
  table.width = columns_clamp(static_cast<int64_t>(bl) + 2 * spacing + br + content);
  // 14. The table's x.
  int64_t x = nested && holder ? holder->x : static_cast<int64_t>(table.enclosing_x) + table.margin[TABLE_LEFT];
  // Only a table narrower than its space is moved. With 9000 available and a width of 6000, align
  // 3 shifts it by 1500 to the centre and align 2 by 3000 to the right edge; a wider table starts
  // at the left.
  if (available > table.width) {
    if (table.align == 3) x += (static_cast<int64_t>(available) - table.width) / 2;
    else if (table.align == 2) x += static_cast<int64_t>(available) - table.width;
  }
  table.x = columns_clamp(x);
  // 15. The columns' positions.
  int64_t column_x = static_cast<int64_t>(table.x) + br + spacing;
  // The running position is only right because the sort put the span-1 entries in column order.
  for (table_column_entry_s& entry : table.columns) {
    if (entry.span != 1) continue;
    entry.x = columns_clamp(column_x);
    column_x += entry.final_width;
  }
  // Built anew, since sorting changed the positions of the entries.
  const std::vector<int> singles = columns_single_index(table);
  for (table_column_entry_s& entry : table.columns) {
    if (entry.span == 1) continue;
    const int first = columns_single_at(singles, entry.start_column);
    if (first < 0) continue;
    entry.x = table.columns[static_cast<size_t>(first)].x;
    int64_t width = 0;
    for (int32_t column = entry.start_column; column < entry.start_column + entry.span; ++column) {
      const int at = columns_single_at(singles, column);
      // The width stops at the first column without an entry, so it covers only the unbroken run
      // from the left.
      if (at < 0) break;
      width += table.columns[static_cast<size_t>(at)].final_width;
    }
    // Replaces the width from step 10 with that of the columns beneath, so a table nested in a
    // spanning cell gets the space the cell really has.
    entry.final_width = columns_clamp(width);
  }
  return 0;
}
