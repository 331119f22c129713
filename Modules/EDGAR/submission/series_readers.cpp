// The series and class readers: they turn the nested series, class and
// merger elements back into the flat entries of NewSer, ExSer and MerSer,
// every entry carrying the values of its series (and of its acquiring
// side) so that each stands alone.
#include <cstring>
#include <string>

#include "FrameWork/Support/core/result_codes.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Modules/EDGAR/submission/edgar_text.h"
#include "Modules/EDGAR/submission/project_reader.h"

namespace {

using namespace load_detail;
namespace tag = elo_tag;

// Makes entry[index] exist (a cleared record); ERROR_MEMORY when the list
// cannot grow.
int srs_ensure(std::vector<qvxedgar_series_s>& list, size_t index) {
  // Adds cleared records until the index exists: with 2 entries and index 3 it adds two, and with
  // index 1 none. Growing can move the whole vector, so pointers and references taken before a
  // call must be fetched again after it.
  try {
    while (list.size() <= index) list.push_back(qvxedgar::new_series());
  } catch (...) {
    // Records added before the failure stay in the list; the callers trim by their own count.
    return ERROR_MEMORY;
  }
  return 0;
}

// A series list being filled: the entries before `count` are counted, the
// one at `count` (when it exists) is being filled.
struct srs_list {
  // A reference to the model's own list, so entries are filled in place and need no copying back.
  std::vector<qvxedgar_series_s>& entries;
  // Starts at the present size, so entries of earlier sections stay and new ones are added behind
  // them.
  size_t count;
  explicit srs_list(std::vector<qvxedgar_series_s>& list) : entries(list), count(list.size()) {}
  // The pointer holds only until the list grows again. It is null when memory runs out, so callers
  // test it unless the entry is known to exist.
  qvxedgar_series_s* at(size_t index) {
    if (srs_ensure(entries, index) < 0) return nullptr;
    return &entries[index];
  }
  qvxedgar_series_s* current() { return at(count); }
  // A counted entry was always created first, so this resize only shrinks the list. It has to run
  // after the walk, whatever its result, or a half-filled entry would stay behind.
  void finish() { entries.resize(count); }  // drops an entry begun and never counted
};

int srs_text(qvxedgar_load_data_s* ld, char* field, int size) {
  return qvxedgar::load_get_and_set_field(ld, field, size);
}
// A macro because sizeof must see the array itself: field has to be a char array member, since a
// pointer would give the size of the pointer.
#define SRS_TEXT(ld, field) srs_text(ld, field, int(sizeof(field)))

int srs_inv_type(qvxedgar_load_data_s* ld, int32_t* field) {
  return read_code(ld, edgar_strings::investment_type, field, INVALID_TEXT);
}

}  // namespace

// Three element names share the new series reader, which gets the tag value so that its walk ends
// at the right element. Nested readers are entered only for elements with content.
int qvxedgar::load_seriesclass_data(qvxedgar_load_data_s* ld) {
  return walk(ld, tag::seriesClasses, EXTRANEOUS, [&](uint32_t t) -> int {
    const bool empty = is_empty_element(ld);
    switch (t) {
      case tag::mergeSeriesClass: return empty ? 0 : load_rp_merge_data(ld);
      case tag::newClass:
      case tag::newClass2:
      case tag::newSeriesClass: return empty ? 0 : load_rp_new_series_data(ld, t);
      case tag::reportClass: return empty ? 0 : load_rp_class_data(ld);
      case tag::reportSeriesClass: return empty ? 0 : load_rp_seriesclass_data(ld);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
}

// Flattens a series and its classes into NewSer, one entry per class. With series A and classes x
// and y, entry 0 becomes A/x, entry 1 is prepared with A and becomes A/y, and entry 2 is prepared
// with A but dropped by finish.
int qvxedgar::load_rp_new_series_data(qvxedgar_load_data_s* ld, uint32_t section) {
  srs_list list(NewSer);
  const size_t first = list.count;
  // True while the current entry holds series data that no class has counted yet.
  bool pending = false;
  const int result = walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    // Fetched again for each element, since a className step can move the list. This creates an
    // entry even for an unknown element; finish removes it if nothing counts it.
    qvxedgar_series_s* entry = list.current();
    if (!entry) return ERROR_MEMORY;
    switch (t) {
      case tag::seriesName:
      case tag::seriesId: {
        const int read = t == tag::seriesName ? SRS_TEXT(ld, entry->sSeriesName) : SRS_TEXT(ld, entry->sSeriesID);
        pending = true;
        return read;
      }
      case tag::className: {
        const int read = SRS_TEXT(ld, entry->sClassName);
        // Copied before the list grows, because growth can leave entry pointing at freed memory.
        // Only the series name and id go on to the next entry.
        const qvxedgar_series_s counted = *entry;
        ++list.count;
        qvxedgar_series_s* next_entry = list.current();
        if (!next_entry) return ERROR_MEMORY;
        qvxedgar_text::copy(next_entry->sSeriesName, counted.sSeriesName);
        qvxedgar_text::copy(next_entry->sSeriesID, counted.sSeriesID);
        // The prepared entry holds nothing but carried-over series data, so it must not count
        // until a new series value or class arrives.
        pending = false;
        return read;
      }
      case tag::useCompNameAsSeriesNameFlag: {
        const int read = read_flag(ld, &entry->bUseCompanyForSeries);
        if (entry->bUseCompanyForSeries == 1) pending = true;
        return read;
      }
      case tag::useCompNameAsClassNameFlag:
      case tag::useSeriesNameAsClassNameFlag: {
        // These two flags hold for the whole section, so they go to its first entry however many
        // classes have been read since.
        qvxedgar_series_s* head = list.at(first);
        if (!head) return ERROR_MEMORY;
        return read_flag(ld, t == tag::useCompNameAsClassNameFlag ? &head->bUseCompanyForClass
                                                                  : &head->bUseSeriesForClass);
      }
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
  // Counts a series that ended without a class, such as a section holding only a seriesName.
  if (pending) ++list.count;
  list.finish();
  return result;
}

// Fills ExSer with one entry per class id. The names come from comments on different sides of the
// id: the series name before it, the class name after it.
int qvxedgar::load_rp_class_data(qvxedgar_load_data_s* ld) {
  srs_list list(ExSer);
  int state = 0;
  const int result = walk(ld, tag::reportClass, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::rptIncludeAllClassesFlag: {
        // Allowed only while ExSer is empty, entries of earlier sections included. A later flag is
        // read, logged and ignored.
        if (list.count != 0) {
          char text[LOAD_TEXT_SIZE];
          const int read = read_value(ld, text);
          load_log_error(ld, t, OUT_OF_CONTEXT);
          return read;
        }
        qvxedgar_series_s* entry = list.at(0);
        if (!entry) return ERROR_MEMORY;
        const int read = read_flag(ld, &entry->bAllClass);
        // The flag takes entry 0 for itself whatever its value, so with a flag of 0 the first
        // class id goes into entry 1.
        list.count = 1;
        state = entry->bAllClass;
        return read;
      }
      case tag::rptClassId: {
        // Naming single classes contradicts an include-all flag of 1, so the error is logged once
        // and the rest of the section skipped.
        if (state == 1) {
          load_log_error(ld, t, OUT_OF_CONTEXT);
          skip_to_end(ld, tag::reportClass);
          return STEP_END_READER;
        }
        qvxedgar_series_s* entry = list.current();
        if (!entry) return ERROR_MEMORY;
        const int read = SRS_TEXT(ld, entry->sClassID);
        ++list.count;
        return read;
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    if (id == "Series Name") {
      // No id has been read for this series name yet, so it goes to the entry the next id will
      // fill and count.
      qvxedgar_series_s* entry = list.current();
      if (!entry) return ERROR_MEMORY;
      take_comment_value(ld, entry->sSeriesName, sizeof entry->sSeriesName, value);
    } else if (id == "Class Name" && list.count > 0) {
      // The id has already counted its entry, so the class name belongs to the one before count.
      // That entry exists, so at cannot fail here, and the count > 0 test keeps the index from
      // wrapping.
      qvxedgar_series_s* entry = list.at(list.count - 1);
      take_comment_value(ld, entry->sClassName, sizeof entry->sClassName, value);
    }
    return STEP_DONE;
  });
  list.finish();
  return result;
}

// reportSeriesClass and reportseries: an include-all-series flag or series
// infos with their classes.
int qvxedgar::load_rp_seriesclass_data(qvxedgar_load_data_s* ld) {
  int state = 0;
  return load_rp_seriesclass_data(ld, &state);
}

// Reads the same structure under another section element; the mark is passed in through state
// because the shared reader takes no section argument.
int qvxedgar::load_rp_series_data(qvxedgar_load_data_s* ld) {
  int state = 0x100;  // marks the reportseries form
  return load_rp_seriesclass_data(ld, &state);
}

// state works in both directions: on entry the 0x100 bit picks the section element, and on return
// it holds the include-all-series value, which overwrites the mark. A caller has to set it again
// before another call.
int qvxedgar::load_rp_seriesclass_data(qvxedgar_load_data_s* ld, int* state) {
  const bool series_form = (*state & 0x100) != 0;
  const uint32_t section = series_form ? tag::reportseries : tag::reportSeriesClass;
  int all_series = 0;
  srs_list list(ExSer);
  const int result = walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::rptIncludeAllSeriesFlag: {
        // The include-all flag must be the first entry of ExSer, as in load_rp_class_data.
        if (list.count != 0) {
          char text[LOAD_TEXT_SIZE];
          const int read = read_value(ld, text);
          load_log_error(ld, t, OUT_OF_CONTEXT);
          return read;
        }
        qvxedgar_series_s* entry = list.at(0);
        if (!entry) return ERROR_MEMORY;
        const int read = read_flag(ld, &entry->bAllSeries);
        list.count = 1;
        all_series = entry->bAllSeries;
        return read;
      }
      case tag::rptSeriesClassInfo: {
        if (all_series == 1) {
          load_log_error(ld, t, OUT_OF_CONTEXT);
          skip_to_end(ld, section);
          return STEP_END_READER;
        }
        if (is_empty_element(ld)) return 0;
        const size_t before = list.count;
        // The series reader counts through this pointer, so list.count already covers its entries
        // on return.
        const int read = load_rp_series_info(ld, &list.count);
        // In reportseries a series without classes is an entry of its own.
        if (series_form && list.count == before) {
          // In the reportSeriesClass form the count stays as it was for such a series.
          if (!list.current()) return ERROR_MEMORY;
          ++list.count;
        }
        return read;
      }
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
  list.finish();
  *state = all_series;
  return result;
}

// One rptSeriesClassInfo: its series and the entries of its classes.
int qvxedgar::load_rp_series_info(qvxedgar_load_data_s* ld, size_t* count) {
  const size_t base = *count;
  if (srs_ensure(ExSer, base) < 0) return ERROR_MEMORY;
  int all_classes = 0;
  bool class_read = false;
  return walk(ld, tag::rptSeriesClassInfo, EXTRANEOUS, [&](uint32_t t) -> int {
    // Taken anew in each step, because the classId case can grow and so move the list.
    qvxedgar_series_s& b = ExSer[base];
    switch (t) {
      case tag::seriesId: return SRS_TEXT(ld, b.sSeriesID);
      case tag::includeAllClassesFlag:
      case tag::rptIncludeAllClassesFlag: {
        // Once a class id has been taken, an include-all flag comes too late and is only logged.
        if (class_read) {
          char text[LOAD_TEXT_SIZE];
          const int read = read_value(ld, text);
          load_log_error(ld, t, OUT_OF_CONTEXT);
          return read;
        }
        const int read = read_flag(ld, &b.bAllClass);
        all_classes = b.bAllClass;
        // Counts the series entry once; a repeated flag finds *count already past base. A class id
        // after a flag of 0 then goes into base + 1.
        if (*count == base) ++*count;
        return read;
      }
      case tag::classId: {
        if (all_classes == 1) {
          load_log_error(ld, t, OUT_OF_CONTEXT);
          skip_to_end(ld, tag::rptSeriesClassInfo);
          return STEP_END_READER;
        }
        // After this call b may be stale, which is why the copies below go through ExSer[base].
        if (srs_ensure(ExSer, *count) < 0) return ERROR_MEMORY;
        qvxedgar_series_s& entry = ExSer[*count];
        // The first class fills the series entry itself, which already holds the id and name.
        if (*count != base) {
          qvxedgar_text::copy(entry.sSeriesID, ExSer[base].sSeriesID);
          qvxedgar_text::copy(entry.sSeriesName, ExSer[base].sSeriesName);
        }
        const int read = SRS_TEXT(ld, entry.sClassID);
        ++*count;
        class_read = true;
        return read;
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    if (id == "Series Name") {
      // Goes to the base entry only; classes read after it receive the name by copying.
      take_comment_value(ld, ExSer[base].sSeriesName, sizeof ExSer[base].sSeriesName, value);
    } else if (id == "Class Name" && *count > 0) {
      qvxedgar_series_s& last = ExSer[*count - 1];
      take_comment_value(ld, last.sClassName, sizeof last.sClassName, value);
    }
    return STEP_DONE;
  });
}

// Brings the shared counter in ld into line with the list. The nested merger readers all advance
// this counter, and each mgrSeriesClass starts at the index it has reached.
int qvxedgar::load_rp_merge_data(qvxedgar_load_data_s* ld) {
  ld->merger_count = MerSer.size();
  return walk(ld, tag::mergeSeriesClass, EXTRANEOUS, [&](uint32_t t) -> int {
    if (t != tag::mgrSeriesClass) return STEP_UNKNOWN;
    if (is_empty_element(ld)) return 0;
    return load_rp_merge_data(ld, int(ld->merger_count));
  }, pass_comment);
}

// Reads one merger whose own entry is m. Further target blocks and classes copy from it, so the
// acquiring side has to be read before the target side for those copies to carry its values.
int qvxedgar::load_rp_merge_data(qvxedgar_load_data_s* ld, int entry) {
  const size_t m = size_t(entry);
  if (srs_ensure(MerSer, m) < 0) return ERROR_MEMORY;
  const size_t before = ld->merger_count;
  const int result = walk(ld, tag::mgrSeriesClass, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::acquiringInfo: return is_empty_element(ld) ? 0 : load_rp_mrg_acq_data(ld, entry);
      case tag::targetInfo: return is_empty_element(ld) ? 0 : load_rp_mrg_tar_data(ld, entry);
      default: return STEP_UNKNOWN;
    }
  }, pass_comment);
  // 4: the merger's own entry counts when nothing counted it.
  if (ld->merger_count == before) ld->merger_count = m + 1;
  // Drops an entry that a class name prepared but no id counted, so list and counter agree for the
  // next merger.
  MerSer.resize(ld->merger_count);
  return result;
}

// Writes only to entry m and counts nothing; the target reader or the caller does the counting.
int qvxedgar::load_rp_mrg_acq_data(qvxedgar_load_data_s* ld, int entry) {
  const size_t m = size_t(entry);
  return walk(ld, tag::acquiringInfo, EXTRANEOUS, [&](uint32_t t) -> int {
    qvxedgar_series_s& e = MerSer[m];
    switch (t) {
      // These value readings' results are not looked at.
      case tag::acquiringCik: SRS_TEXT(ld, e.sAcqCIK); return 0;
      case tag::acquiringClassId: SRS_TEXT(ld, e.sClassID); return 0;
      case tag::acquiringSeriesId: SRS_TEXT(ld, e.sSeriesID); return 0;
      case tag::acquiringInvCompanyType: return srs_inv_type(ld, &e.fAcqInvComp);
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    // Indexed anew for each comment, so no reference is held from one step to the next.
    qvxedgar_series_s& e = MerSer[m];
    if (id == "Series Name") take_comment_value(ld, e.sSeriesName, sizeof e.sSeriesName, value);
    else if (id == "Class Name") take_comment_value(ld, e.sClassName, sizeof e.sClassName, value);
    return STEP_DONE;
  });
}

// Reads the target side from entry m on. The first block uses m itself and each later block a new
// entry: if the first leaves merger_count at 2 with m = 0, the second gets base 2, filled from
// entry 0.
int qvxedgar::load_rp_mrg_tar_data(qvxedgar_load_data_s* ld, int entry) {
  const size_t m = size_t(entry);
  const size_t before = ld->merger_count;
  int state = 0;
  const int result = walk(ld, tag::targetInfo, EXTRANEOUS, [&](uint32_t t) -> int {
    switch (t) {
      case tag::targetCik: SRS_TEXT(ld, MerSer[m].sTarCIK); return 0;  // not looked at
      case tag::targetInvCompanyType: return srs_inv_type(ld, &MerSer[m].fTarInvComp);
      case tag::targetIncludeAllSeriesFlag: {
        // An include-all flag is accepted only while the merger has no counted entry.
        if (ld->merger_count > m) {
          char text[LOAD_TEXT_SIZE];
          const int read = read_value(ld, text);
          load_log_error(ld, t, OUT_OF_CONTEXT);
          return read;
        }
        const int read = read_flag(ld, &MerSer[m].bAllSeries);
        ld->merger_count = m + 1;
        state = 1;
        return read;
      }
      case tag::targetClassInfo:
      case tag::targetSeriesClassInfo: {
        if (state == 1) {
          load_log_error(ld, t, OUT_OF_CONTEXT);
          skip_to_end(ld, tag::targetInfo);
          return STEP_END_READER;
        }
        if (is_empty_element(ld)) return 0;
        // The block's base: the entry being filled, made from entry[M]
        // when it is a later one.
        const size_t base = ld->merger_count > m ? ld->merger_count : m;
        if (srs_ensure(MerSer, base) < 0) return ERROR_MEMORY;
        if (base != m) {
          MerSer[base] = MerSer[m];
          // These flags belong to the entry they were read for, so a copy must not inherit them.
          MerSer[base].bAllSeries = MerSer[base].bAllClass = 0;
          if (t == tag::targetClassInfo) MerSer[base].sTarSeriesID[0] = MerSer[base].sTarClassID[0] = 0;
        }
        return t == tag::targetClassInfo ? load_rp_mgr_tcls_data(ld, int(base)) : load_rp_mgr_tser_data(ld, int(base));
      }
      default: return STEP_UNKNOWN;
    }
  }, [&]() -> int { return STEP_DONE; });
  // A target side with nothing but its CIK or company type still counts as one entry.
  if (ld->merger_count == before && ld->merger_count <= m) ld->merger_count = m + 1;
  return result;
}

// A target block (targetClassInfo or targetSeriesClassInfo) with base B.
// The writer puts a class's name before its id, so a name prepares the
// entry its id then fills.
int qvxedgar::load_rp_mgr_block(qvxedgar_load_data_s* ld, int entry, uint32_t section) {
  const size_t b = size_t(entry);
  const bool series_block = section == tag::targetSeriesClassInfo;
  int state = 0;
  // The largest size_t value stands for "no entry prepared", as no list index reaches it.
  size_t prepared = size_t(-1);
  // The entry the next class fills: B until B is counted, then the next one,
  // a copy of B without its include-all-classes flag.
  const auto next_class_entry = [&]() -> qvxedgar_series_s* {
    const size_t at = ld->merger_count > b ? ld->merger_count : b;
    if (srs_ensure(MerSer, at) < 0) return nullptr;
    // Copies only once per entry: a second copy when the id arrives would wipe the class name just
    // stored.
    if (at != b && prepared != at) {
      MerSer[at] = MerSer[b];
      MerSer[at].bAllClass = 0;
      MerSer[at].sTarClassID[0] = MerSer[at].sTarClassName[0] = 0;
    }
    prepared = at;
    return &MerSer[at];
  };
  return walk(ld, section, EXTRANEOUS, [&](uint32_t t) -> int {
    // The two blocks name the class id differently. The other block's name falls through to
    // STEP_UNKNOWN.
    const bool class_id = series_block ? t == tag::classId : t == tag::rptClassId;
    if (class_id) {
      if (state == 1) {
        load_log_error(ld, t, OUT_OF_CONTEXT);
        skip_to_end(ld, section);
        return STEP_END_READER;
      }
      qvxedgar_series_s* target = next_class_entry();
      if (!target) return ERROR_MEMORY;
      const int read = SRS_TEXT(ld, target->sTarClassID);
      // The index is worked out from the pointer, which is still valid since nothing has grown the
      // list since next_class_entry.
      ld->merger_count = size_t(target - MerSer.data()) + 1;
      prepared = size_t(-1);
      return read;
    }
    if (t == tag::rptIncludeAllClassesFlag || t == tag::includeAllClassesFlag) {
      if (ld->merger_count > b) {
        char text[LOAD_TEXT_SIZE];
        const int read = read_value(ld, text);
        load_log_error(ld, t, OUT_OF_CONTEXT);
        return read;
      }
      const int read = read_flag(ld, &MerSer[b].bAllClass);
      // Counts B itself, so the flag is accepted once and class ids after it are refused through
      // state.
      ld->merger_count = b + 1;
      state = 1;
      return read;
    }
    // Stored in B alone; load_rp_mgr_tser_data passes it on after the walk.
    if (series_block && t == tag::seriesId) return SRS_TEXT(ld, MerSer[b].sTarSeriesID);
    return STEP_UNKNOWN;
  }, [&]() -> int {
    std::string id, value;
    if (!data_field(ld, &id, &value)) return is_coded_field(ld) ? STEP_DONE : STEP_END_READER;
    if (id == "Class Name") {
      qvxedgar_series_s* target = next_class_entry();
      if (!target) return ERROR_MEMORY;
      take_comment_value(ld, target->sTarClassName, sizeof target->sTarClassName, value);
    } else if (series_block && id == "Series Name") {
      // Also stored in B alone, and it reaches only the entries copied from B afterwards.
      take_comment_value(ld, MerSer[b].sTarSeriesName, sizeof MerSer[b].sTarSeriesName, value);
    }
    return STEP_DONE;
  });
}

int qvxedgar::load_rp_mgr_tcls_data(qvxedgar_load_data_s* ld, int entry) {
  return load_rp_mgr_block(ld, entry, tag::targetClassInfo);
}

int qvxedgar::load_rp_mgr_tser_data(qvxedgar_load_data_s* ld, int entry) {
  const int result = load_rp_mgr_block(ld, entry, tag::targetSeriesClassInfo);
  // The series id reaches every entry of the block.
  const size_t b = size_t(entry);
  // Needed because the id can come after classes that were already copied from B. With b = 2 and a
  // merger_count of 5 it goes to entries 3 and 4; the size test keeps the loop inside the list.
  for (size_t i = b + 1; i < ld->merger_count && i < MerSer.size(); ++i)
    qvxedgar_text::copy(MerSer[i].sTarSeriesID, MerSer[b].sTarSeriesID);
  return result;
}
