// Series and class sections of the submission XML: the orderings of the
// new, existing and merger lists, and the writers that turn runs of
// neighbouring records into nested elements (a series with its classes, a
// merger with its targets). The writers rely on the lists being sorted.
#include <algorithm>
#include <cstring>

#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/submission_xml.h"
#include "Modules/EDGAR/submission/submission_xml_section.h"

using submission_xml::open_section;
using submission_xml::close_section;
using submission_xml::section;
using submission_xml::with_namespace;

namespace {

// strcmp promises only the sign of its result, so the value is cut to -1, 0 or 1 and every helper
// below speaks the same scale.
int sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }
// Texts byte by byte as unsigned bytes (strcmp's order).
int by_text(const char* a, const char* b) { return sign(std::strcmp(a, b)); }
// A flag of 1 first; two flags other than 1 are equal.
int by_flag(int a, int b) { return (a == 1) == (b == 1) ? 0 : a == 1 ? -1 : 1; }
// Compares instead of subtracting, because a - b could overflow for codes far apart.
int by_code(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

const qvxedgar_series_s& record(const void* p) { return *static_cast<const qvxedgar_series_s*>(p); }

// Uses the same byte-exact comparison as the sort, so records that compare equal here on a sorted
// ExSer stand next to each other.
bool same_series(const qvxedgar_series_s& a, const qvxedgar_series_s& b) {
  return std::strcmp(a.sSeriesID, b.sSeriesID) == 0;
}

// The merger group key: acquiring CIK, series and class, target type and
// CIK (the acquiring type is not part of it).
bool same_merger_group(const qvxedgar_series_s& a, const qvxedgar_series_s& b) {
  // Needs all five fields to match. compare_mer_sc orders by these same fields directly after the
  // acquiring type, so within one acquiring type a group is one unbroken run.
  return std::strcmp(a.sAcqCIK, b.sAcqCIK) == 0 && std::strcmp(a.sSeriesID, b.sSeriesID) == 0 &&
         std::strcmp(a.sClassID, b.sClassID) == 0 && a.fTarInvComp == b.fTarInvComp &&
         std::strcmp(a.sTarCIK, b.sTarCIK) == 0;
}

// For these two codes the existing and new sections list classes without any series level;
// sf_exsc_data and sf_newsc_data both branch on this test.
bool is_class_only(int inv_company) { return inv_company == 4 || inv_company == 6; }

}  // namespace

// Each key counts only when all earlier ones tie. An empty text sorts before any other, so among
// records of one series name those without a series ID come ahead of those with one. The first
// parameter is an unused context pointer, here and in the other two comparators.
int qvxedgar::compare_new_sc(void*, const void* left, const void* right) {
  const qvxedgar_series_s& a = record(left);
  const qvxedgar_series_s& b = record(right);
  int r = by_flag(a.bUseCompanyForSeries, b.bUseCompanyForSeries);
  if (!r) r = by_text(a.sSeriesName, b.sSeriesName);
  if (!r) r = by_text(a.sSeriesID, b.sSeriesID);
  if (!r) r = by_flag(a.bUseSeriesForClass, b.bUseSeriesForClass);
  if (!r) r = by_flag(a.bUseCompanyForClass, b.bUseCompanyForClass);
  if (!r) r = by_text(a.sClassName, b.sClassName);
  return r;
}

// The leading flag puts an all-series record at the front of the list, where sf_exsc_series meets
// it before it has written any series. Within one series, the all-classes record likewise precedes
// the single classes.
int qvxedgar::compare_ex_sc(void*, const void* left, const void* right) {
  const qvxedgar_series_s& a = record(left);
  const qvxedgar_series_s& b = record(right);
  int r = by_flag(a.bAllSeries, b.bAllSeries);
  if (!r) r = by_text(a.sSeriesID, b.sSeriesID);
  if (!r) r = by_flag(a.bAllClass, b.bAllClass);
  if (!r) r = by_text(a.sClassID, b.sClassID);
  return r;
}

// The first six keys bring a merger group together; the last four order its targets. Inside a
// group the all-series records come first, then records with an empty target series ID, then the
// named target series in ID order, each with its all-classes record leading.
int qvxedgar::compare_mer_sc(void*, const void* left, const void* right) {
  const qvxedgar_series_s& a = record(left);
  const qvxedgar_series_s& b = record(right);
  int r = by_code(a.fAcqInvComp, b.fAcqInvComp);
  if (!r) r = by_text(a.sAcqCIK, b.sAcqCIK);
  if (!r) r = by_text(a.sSeriesID, b.sSeriesID);
  if (!r) r = by_text(a.sClassID, b.sClassID);
  if (!r) r = by_code(a.fTarInvComp, b.fTarInvComp);
  if (!r) r = by_text(a.sTarCIK, b.sTarCIK);
  if (!r) r = by_flag(a.bAllSeries, b.bAllSeries);
  if (!r) r = by_text(a.sTarSeriesID, b.sTarSeriesID);
  if (!r) r = by_flag(a.bAllClass, b.bAllClass);
  if (!r) r = by_text(a.sTarClassID, b.sTarClassID);
  return r;
}

void qvxedgar::sort_series_lists() {
  auto sort = [](std::vector<qvxedgar_series_s>& list, int (*compare)(void*, const void*, const void*)) {
    // A stable sort keeps records that tie on every key in the order they were entered, so the
    // output does not change from one save to the next.
    std::stable_sort(list.begin(), list.end(), [compare](const qvxedgar_series_s& a, const qvxedgar_series_s& b) {
      return compare(nullptr, &a, &b) < 0;
    });
  };
  sort(NewSer, compare_new_sc);
  sort(ExSer, compare_ex_sc);
  sort(MerSer, compare_mer_sc);
}

// Walks MerSer one group at a time: the first record of a group supplies the acquiring side and
// the target company, and the whole range from at to end supplies the target series and classes. A
// negative result from any write stops the walk and is passed up.
int qvxedgar::sf_mgrsc_data(qvxedgar_save_data_s* save) const {
  return section(save, elo_tag::mergeSeriesClass, elo_ns::comsc, [&] {
    for (size_t at = 0; at < MerSer.size();) {
      const qvxedgar_series_s& head = MerSer[at];
      // Starting one past the head guarantees that each round consumes at least one record, even
      // for a group of one.
      size_t end = at + 1;
      while (end < MerSer.size() && same_merger_group(head, MerSer[end])) ++end;
      int result = section(save, elo_tag::mgrSeriesClass, 0, [&] {
        int r = section(save, elo_tag::acquiringInfo, 0, [&] {
          char type[64];
          sf_inv_company_text(head.fAcqInvComp, 1, type, sizeof type);
          // The type comes from the head alone, since the acquiring type is not compared when the
          // group is formed.
          int s = sf_data_element(save, elo_tag::acquiringInvCompanyType, type);
          if (s >= 0) s = sf_data_element(save, elo_tag::acquiringCik, head.sAcqCIK);
          if (s >= 0) s = sf_comment_field(save, "Series Name", head.sSeriesName);
          // The ID elements are left out when empty, while the name comment goes to
          // sf_comment_field either way.
          if (s >= 0 && head.sSeriesID[0]) s = sf_data_element(save, elo_tag::acquiringSeriesId, head.sSeriesID);
          if (s >= 0) s = sf_comment_field(save, "Class Name", head.sClassName);
          if (s >= 0 && head.sClassID[0]) s = sf_data_element(save, elo_tag::acquiringClassId, head.sClassID);
          return s;
        });
        if (r < 0) return r;
        return section(save, elo_tag::targetInfo, 0, [&] {
          char type[64];
          sf_inv_company_text(head.fTarInvComp, 1, type, sizeof type);
          int s = sf_data_element(save, elo_tag::targetInvCompanyType, type);
          if (s >= 0) s = sf_data_element(save, elo_tag::targetCik, head.sTarCIK);
          // Three kinds of record are told apart here: all series, a named target series, and
          // classes without a series. The last two branches consume a whole run, so i is moved
          // inside the branches and not in the loop header.
          for (size_t i = at; s >= 0 && i < end;) {
            const qvxedgar_series_s& target = MerSer[i];
            if (target.bAllSeries == 1) {
              s = sf_data_element(save, elo_tag::targetIncludeAllSeriesFlag, "true");
              ++i;
            } else if (target.sTarSeriesID[0]) {
              // The target series with its classes.
              size_t run = i;
              s = section(save, elo_tag::targetSeriesClassInfo, 0, [&] {
                int t = sf_comment_field(save, "Series Name", target.sTarSeriesName);
                if (t >= 0) t = sf_data_element(save, elo_tag::seriesId, target.sTarSeriesID);
                // The first pass compares the target with itself and therefore matches, so run
                // ends beyond i unless a write has failed. The bound is end, not the list size,
                // because the next merger group may name the same target series.
                for (; t >= 0 && run < end && std::strcmp(MerSer[run].sTarSeriesID, target.sTarSeriesID) == 0; ++run) {
                  if (MerSer[run].bAllClass == 1) {
                    t = sf_data_element(save, elo_tag::includeAllClassesFlag, "true");
                  } else {
                    t = sf_comment_field(save, "Class Name", MerSer[run].sTarClassName);
                    if (t >= 0) t = sf_data_element(save, elo_tag::classId, MerSer[run].sTarClassID);
                  }
                }
                return t;
              });
              i = run;
            } else {
              // A run without target series: classes only, in a container
              // opened by the first line the run gives.
              bool opened = false;
              // The conditions that led into this branch also hold for the first pass, so i
              // advances by at least one unless opening the container fails, and then the negative
              // s ends the outer loop as well.
              for (; s >= 0 && i < end && !MerSer[i].sTarSeriesID[0] && MerSer[i].bAllSeries != 1; ++i) {
                const qvxedgar_series_s& c = MerSer[i];
                // A record with neither a class ID nor the all-classes flag has nothing to write.
                // Skipping it before the container is opened means that a run made only of such
                // records leaves no targetClassInfo element.
                if (c.bAllClass != 1 && !c.sTarClassID[0]) continue;
                if (!opened && (s = open_section(save, elo_tag::targetClassInfo)) < 0) break;
                opened = true;
                if (c.bAllClass == 1) {
                  s = sf_data_element(save, elo_tag::rptIncludeAllClassesFlag, "true");
                } else {
                  s = sf_comment_field(save, "Class Name", c.sTarClassName);
                  if (s >= 0) s = sf_data_element(save, elo_tag::rptClassId, c.sTarClassID);
                }
              }
              if (s >= 0 && opened) s = close_section(save, elo_tag::targetClassInfo);
            }
          }
          return s;
        });
      });
      if (result < 0) return result;
      at = end;
    }
    return 0;
  });
}

// The series form of the existing section under a container of the
// caller's choice.
int qvxedgar::sf_exsc_series(qvxedgar_save_data_s* save, uint32_t container) const {
  return section(save, container, elo_ns::comsc, [&] {
    for (size_t at = 0; at < ExSer.size();) {
      const qvxedgar_series_s& head = ExSer[at];
      // Because of the sort order this record is the first one if it exists, so the single flag
      // stands in for the whole list of series.
      if (head.bAllSeries == 1) return sf_data_element(save, elo_tag::rptIncludeAllSeriesFlag, "true");
      // Declared outside the body so that the position reached inside it can be carried back to
      // at.
      size_t run = at;
      int result = section(save, elo_tag::rptSeriesClassInfo, 0, [&] {
        int r = sf_data_element(save, elo_tag::seriesId, head.sSeriesID);
        if (r >= 0) r = sf_comment_field(save, "Series Name", head.sSeriesName);
        for (; r >= 0 && run < ExSer.size() && same_series(ExSer[run], head); ++run) {
          if (ExSer[run].bAllClass == 1) {
            r = sf_data_element(save, elo_tag::includeAllClassesFlag, "true");
          } else {
            r = sf_data_element(save, elo_tag::classId, ExSer[run].sClassID);
            if (r >= 0) r = sf_comment_field(save, "Class Name", ExSer[run].sClassName);
          }
        }
        return r;
      });
      if (result < 0) return result;
      at = run;
    }
    return 0;
  });
}

// Picks the layout by company type: a list of series with nested classes, or a flat list of
// classes.
int qvxedgar::sf_exsc_data(qvxedgar_save_data_s* save) const {
  if (!is_class_only(fInvComp)) return sf_exsc_series(save, elo_tag::reportSeriesClass);
  return section(save, elo_tag::reportClass, elo_ns::comsc, [&] {
    for (const qvxedgar_series_s& c : ExSer) {
      // Ends the list at once. Among records whose series fields are equal the flagged one sorts
      // first, so no class ID precedes the flag there.
      if (c.bAllClass == 1) return sf_data_element(save, elo_tag::rptIncludeAllClassesFlag, "true");
      int result = sf_data_element(save, elo_tag::rptClassId, c.sClassID);
      if (result >= 0) result = sf_comment_field(save, "Class Name", c.sClassName);
      if (result < 0) return result;
    }
    return 0;
  });
}

int qvxedgar::sf_exser_data(qvxedgar_save_data_s* save) const {
  // An empty list gives no section here, whereas sf_exsc_data goes on to section() even when ExSer
  // is empty.
  if (ExSer.empty()) return 0;
  return sf_exsc_series(save, elo_tag::reportseries);
}

// Class-only companies get one newClass section. For others NewSer is walked twice, first for
// records without a series ID and then for those with one, so the newSeriesClass sections precede
// the newClass2 sections whatever the sort order mixes together.
int qvxedgar::sf_newsc_data(qvxedgar_save_data_s* save) const {
  if (is_class_only(fInvComp)) {
    return section(save, elo_tag::newClass, elo_ns::comsc, [&] {
      bool company = false;
      for (const qvxedgar_series_s& c : NewSer) {
        // Only noted here: the flag is written once, after all class names, however many records
        // carry it.
        if (c.bUseCompanyForClass == 1) {
          company = true;
          continue;
        }
        int result = sf_data_element(save, elo_tag::className, c.sClassName);
        if (result < 0) return result;
      }
      return company ? sf_data_element(save, elo_tag::useCompNameAsClassNameFlag, "true") : 0;
    });
  }
  // New series: runs of records without a series ID and with one name.
  for (size_t at = 0; at < NewSer.size();) {
    const qvxedgar_series_s& head = NewSer[at];
    if (head.sSeriesID[0]) {
      ++at;
      continue;
    }
    size_t run = at;
    int result = section(save, elo_tag::newSeriesClass, elo_ns::comsc, [&] {
      int r = head.sSeriesName[0] ? sf_data_element(save, elo_tag::seriesName, head.sSeriesName) : 0;
      // Left out when the flag is 0; any other value is handed on to sf_data_element_tf.
      if (r >= 0 && head.bUseCompanyForSeries != 0)
        r = sf_data_element_tf(save, elo_tag::useCompNameAsSeriesNameFlag, head.bUseCompanyForSeries);
      bool series_as_class = false;
      for (; r >= 0 && run < NewSer.size() && std::strcmp(NewSer[run].sSeriesName, head.sSeriesName) == 0; ++run) {
        const qvxedgar_series_s& c = NewSer[run];
        if (c.bUseSeriesForClass == 1) {
          // The series name is written as a class name only for the first such record. For series
          // "Alpha" with one flagged record and one class "A", the output is className Alpha,
          // className A, then useSeriesNameAsClassNameFlag true.
          if (!series_as_class) r = sf_data_element(save, elo_tag::className, head.sSeriesName);
          series_as_class = true;
        } else {
          r = sf_data_element(save, elo_tag::className, c.sClassName);
        }
      }
      if (r >= 0 && series_as_class) r = sf_data_element(save, elo_tag::useSeriesNameAsClassNameFlag, "true");
      return r;
    });
    if (result < 0) return result;
    at = run;
  }
  // Classes of existing series: runs of one series ID.
  for (size_t at = 0; at < NewSer.size();) {
    const qvxedgar_series_s& head = NewSer[at];
    if (!head.sSeriesID[0]) {
      ++at;
      continue;
    }
    size_t run = at;
    int result = section(save, elo_tag::newClass2, elo_ns::comsc, [&] {
      int r = sf_data_element(save, elo_tag::seriesId, head.sSeriesID);
      // The head matches itself, so at least one className follows the series ID and run moves
      // past the head unless a write fails.
      for (; r >= 0 && run < NewSer.size() && same_series(NewSer[run], head); ++run)
        r = sf_data_element(save, elo_tag::className, NewSer[run].sClassName);
      return r;
    });
    if (result < 0) return result;
    at = run;
  }
  return 0;
}

int qvxedgar::sf_multiaccession_data(qvxedgar_save_data_s* save) const {
  if (Access.empty()) return 0;
  // The context is set for the length of this section only. The result is held in a variable so
  // that the context goes back to 0 on failure as well as on success.
  save->context = elo_tag::multiAccessionNumbers;
  int result = section(save, elo_tag::multiAccessionNumbers, elo_ns::comsc, [&] {
    for (const qvxedgar_text_s& number : Access) {
      int r = sf_data_element(save, elo_tag::accessionNumber, number.text);
      if (r < 0) return r;
    }
    return 0;
  });
  save->context = 0;
  return result;
}
