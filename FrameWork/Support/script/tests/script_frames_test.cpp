// Local frames: pools taken from the frame list per call, reused by later
// calls, held one per level by recursion and given back on return.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_frames.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

int record_count(mem_object* list) { return static_cast<mem_acd_s*>(*list)->used; }

const vpr_frame_s& record(mem_object* list, int n) { return static_cast<vpr_frame_s*>(list->get_pointer())[n]; }

TEST(ScriptFrames, SequentialCallsReuseTheSameRecordAndPool) {
  script object;
  variable_pool* first_pool = nullptr;
  void* first_entries = nullptr;
  for (int call = 0; call < 3; ++call) {
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list()), 0);
    EXPECT_EQ(frame.slot, 0);
    EXPECT_EQ(frame.list, object.frame_list());
    if (call == 0) first_pool = frame.pool;
    EXPECT_EQ(frame.pool, first_pool);
    // Later calls keep the blocks the first call allocated.
    if (call == 1) first_entries = frame.pool->entries.pointer;
    if (call == 2) {
      EXPECT_EQ(frame.pool->entries.pointer, first_entries);
    }
    // A reused pool starts empty although the last call left a variable in it.
    EXPECT_EQ(frame.pool->get_entry_count(), 0);
    ASSERT_GE(frame.pool->add_variable("local", 5), 0);
    EXPECT_TRUE(record(object.frame_list(), 0).flags & VPR_IN_USE);
  }
  EXPECT_EQ(record_count(object.frame_list()), 1);
  EXPECT_FALSE(record(object.frame_list(), 0).flags & VPR_IN_USE);
}

TEST(ScriptFrames, RecursionHoldsOneRecordPerLevel) {
  script object;
  std::vector<variable_pool*> pools;
  std::function<void(int)> call = [&](int depth) {
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list()), 0);
    EXPECT_EQ(frame.slot, depth);
    pools.push_back(frame.pool);
    if (depth < 4) call(depth + 1);
    EXPECT_EQ(record_count(object.frame_list()), 5);
  };
  call(0);
  ASSERT_EQ(record_count(object.frame_list()), 5);
  for (int n = 0; n < 5; ++n) {
    EXPECT_FALSE(record(object.frame_list(), n).flags & VPR_IN_USE) << n;
    EXPECT_EQ(record(object.frame_list(), n).pool, pools[size_t(n)]) << n;
    for (int m = 0; m < n; ++m) EXPECT_NE(pools[size_t(n)], pools[size_t(m)]);
  }
  // A later call at depth 1 takes the first free record again.
  variable_local frame;
  ASSERT_EQ(frame.initialize(object.frame_list()), 0);
  EXPECT_EQ(frame.slot, 0);
  EXPECT_EQ(frame.pool, pools[0]);
}

TEST(ScriptFrames, ReturningReleasesArraysAndTheClearFlagWipesThePool) {
  script object;
  variable_pool* pool = nullptr;
  {
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list()), 0);
    pool = frame.pool;
    int index = pool->add("table", VP_TYPE_INT);
    vp_subscript_s shape{1, {VP_AXIS_GROWING, 0, 0}, 0, {0, 0, 0}};
    ASSERT_EQ(pool->create_array(pool->get_record(index), &shape), 0);
    ASSERT_NE(pool->get_record(index)->value.array.block, nullptr);
  }
  // Without the clear flag the pool keeps its entries until the next call.
  ASSERT_EQ(pool->get_entry_count(), 1);
  EXPECT_EQ(pool->get_record(0)->value.array.block, nullptr);
  {
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list()), 0);
    ASSERT_EQ(frame.pool, pool);
    ASSERT_GE(pool->add_variable("text", "secret", 0), 0);
    frame.clear_flag = 1;
  }
  EXPECT_EQ(pool->get_entry_count(), 0);
}

TEST(ScriptFrames, AFrameThatFailedOrNeverStartedDoesNothing) {
  {
    variable_local frame;
    EXPECT_EQ(frame.slot, -1);
    EXPECT_EQ(frame.pool, nullptr);
    EXPECT_EQ(frame.name[0], 0);
    EXPECT_EQ(frame.initialize(nullptr), ERROR_PARAMETER);
    EXPECT_EQ(frame.slot, -1);
  }
  mem_object never_used;
  EXPECT_EQ(variable_local::destory_all(&never_used), 0);
  EXPECT_EQ(never_used.is_allocated(), 0);
  EXPECT_EQ(variable_local::destory_all(nullptr), 0);
}

TEST(ScriptFrames, DestroyAllFreesEveryPoolInUseOrNot) {
  mem_object list;
  variable_local held;
  ASSERT_EQ(held.initialize(&list), 0);
  {
    variable_local returned;
    ASSERT_EQ(returned.initialize(&list), 0);
  }
  EXPECT_EQ(variable_local::destory_all(&list), 0);
  EXPECT_EQ(record(&list, 0).pool, nullptr);
  EXPECT_EQ(record(&list, 1).pool, nullptr);
  // The held frame's pool went with the list; it must not be touched again.
  held.pool = nullptr;
}

// The executor keeps a note of the first record that may be free. Frames
// given back out of order must lower it, so the first free record is still
// the one taken.
TEST(ScriptFrames, TheFirstFreeNoteFollowsFramesGivenBackInAnyOrder) {
  mem_object list;
  int32_t first_free = 0;
  std::vector<std::unique_ptr<variable_local>> held;
  auto take = [&]() -> int {
    held.push_back(std::make_unique<variable_local>());
    EXPECT_EQ(held.back()->initialize(&list, &first_free), 0);
    return held.back()->slot;
  };
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 2);
  EXPECT_EQ(take(), 3);
  EXPECT_EQ(first_free, 4);
  held[1].reset();  // a middle frame first
  EXPECT_EQ(first_free, 1);
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(first_free, 2);
  held[3].reset();
  held[0].reset();
  EXPECT_EQ(take(), 0);
  EXPECT_EQ(take(), 3);
  EXPECT_EQ(take(), 4);  // a new record at the end
  EXPECT_EQ(record_count(&list), 5);
  // A note that says more records are in use than the list has starts the
  // search from the first record.
  held.clear();
  first_free = 99;
  EXPECT_EQ(take(), 0);
  held.clear();
  EXPECT_EQ(variable_local::destory_all(&list), 0);
}

// A frame started from a function's image of entries must be what a reset
// pool with the image imported would be, whatever the last call of another
// function left in the same pool.
TEST(ScriptFrames, AFrameFromAnImageStartsAsTheImageWhateverTheLastCallLeft) {
  std::vector<vp_entry_s> image;
  {
    variable_pool maker;
    ASSERT_EQ(maker.add("n", VP_TYPE_INT), 0);
    ASSERT_EQ(maker.add("s", VP_TYPE_STRING), 1);
    image = {*maker.get_record(0), *maker.get_record(1)};
  }
  vp_subscript_s none{};
  // A fixed array of four ints in a local added for it, its element 2 set.
  const auto fixed_array = [](variable_pool& p) {
    int entry = p.add("fixed", VP_TYPE_INT);
    vp_subscript_s shape{};
    shape.axis_flags[0] = VP_AXIS_SIZED;
    shape.index[0] = 4;
    shape.count = 1;
    ASSERT_EQ(p.create_array(p.get_record(entry), &shape), 0);
    vp_subscript_s at{};
    at.count = 1;
    at.index[0] = 2;
    EXPECT_GE(p.set_value(entry, &at, int64_t(7)), 0);
  };
  struct left_case {
    const char* name;
    std::function<void(variable_pool&)> leave;
    uint32_t clear = 0;  // the call ends with the clear flag
    int32_t kept = -1;   // the record's flags once the third call is given back, when asked
  };
  const std::vector<left_case> cases = {
      {"an integer", [&](variable_pool& p) { EXPECT_EQ(p.store_integer(0, 5), 0); }},
      {"a text", [&](variable_pool& p) { EXPECT_GE(p.set_value(1, &none, "left over", -1), 0); }, 0,
       VPR_PLAIN | VPR_TEXTS},
      {"a long text", [&](variable_pool& p) { EXPECT_GE(p.set_value(1, &none, std::string(700, 'x').c_str(), -1), 0); }},
      {"a text made longer (its old storage freed)",
       [&](variable_pool& p) {
         EXPECT_GE(p.set_value(1, &none, "ab", -1), 0);
         EXPECT_GE(p.set_value(1, &none, std::string(90, 'y').c_str(), -1), 0);
       }},
      {"texts in added locals, a wide one among them",
       [&](variable_pool& p) {
         EXPECT_GE(p.set_value(1, &none, "first", -1), 0);
         int wide = p.add("wide", VP_TYPE_WSTRING);
         ASSERT_EQ(wide, 2);
         EXPECT_GE(p.set_value(wide, &none, u"wide text", -1), 0);
       }},
      {"a text and the clear flag", [&](variable_pool& p) { EXPECT_GE(p.set_value(1, &none, "wiped", -1), 0); }, 1},
      {"more locals",
       [&](variable_pool& p) {
         int extra = p.add("extra", VP_TYPE_INT);
         ASSERT_EQ(extra, 2);
         EXPECT_EQ(p.store_integer(extra, 9), 0);
       }},
      {"a fixed array", fixed_array, 0, VPR_PLAIN | VPR_ARRAYS},
      // Texts and fixed arrays both, kept as such; with anything more,
      // the general release.
      {"a fixed array and a text",
       [&](variable_pool& p) {
         fixed_array(p);
         EXPECT_GE(p.set_value(1, &none, "beside the array", -1), 0);
       },
       0, VPR_PLAIN | VPR_TEXTS | VPR_ARRAYS},
      {"a fixed array and a long text",
       [&](variable_pool& p) {
         EXPECT_GE(p.set_value(1, &none, std::string(700, 'z').c_str(), -1), 0);
         fixed_array(p);
       }},
      {"a fixed array and a text made longer",
       [&](variable_pool& p) {
         fixed_array(p);
         EXPECT_GE(p.set_value(1, &none, "ab", -1), 0);
         EXPECT_GE(p.set_value(1, &none, std::string(300, 'w').c_str(), -1), 0);
       },
       0, 0},
      {"a fixed array, a text and the clear flag",
       [&](variable_pool& p) {
         fixed_array(p);
         EXPECT_GE(p.set_value(1, &none, "wiped", -1), 0);
       },
       1},
      {"a text and a keyed array",
       [&](variable_pool& p) {
         EXPECT_GE(p.set_value(1, &none, "beside the keys", -1), 0);
         int entry = p.add("keyed", VP_TYPE_INT);
         vp_subscript_s shape{};
         shape.axis_flags[0] = VP_AXIS_GROWING;
         shape.count = 1;
         ASSERT_EQ(p.create_array(p.get_record(entry), &shape), 0);
         EXPECT_GE(p.array_key_get_index(entry, 0, "key"), 0);
       }},
      {"a fixed array and the clear flag", [&](variable_pool& p) { fixed_array(p); }, 1},
      {"a keyed array",
       [&](variable_pool& p) {
         int entry = p.add("keyed", VP_TYPE_INT);
         vp_subscript_s shape{};
         shape.axis_flags[0] = VP_AXIS_GROWING;
         shape.count = 1;
         ASSERT_EQ(p.create_array(p.get_record(entry), &shape), 0);
         EXPECT_GE(p.array_key_get_index(entry, 0, "key"), 0);
       }},
      {"a growing array",
       [&](variable_pool& p) {
         int entry = p.add("growing", VP_TYPE_INT);
         vp_subscript_s shape{};
         shape.axis_flags[0] = VP_AXIS_GROWING;
         shape.count = 1;
         ASSERT_EQ(p.create_array(p.get_record(entry), &shape), 0);
         vp_subscript_s at{};
         at.count = 1;
         at.index[0] = 3;
         EXPECT_GE(p.set_value(entry, &at, int64_t(7)), 0);
       }},
      {"a handle", [&](variable_pool& p) { EXPECT_GE(p.set_value(p.add("h", VP_TYPE_HANDLE), &none, &p, 1), 0); }},
      {"the clear flag", [&](variable_pool& p) { EXPECT_EQ(p.store_integer(0, 5), 0); }, 1},
  };
  for (const left_case& c : cases) {
    script object;
    // A new pool's first call is released the general way; the second
    // leaves nothing, so that the third starts as a kept frame and is
    // given back by the short way; the fourth sees what that left.
    for (int call = 0; call < 4; ++call) {
      if (call == 3 && c.kept >= 0) EXPECT_EQ(record(object.frame_list(), 0).flags, c.kept) << c.name;
      variable_local frame;
      ASSERT_EQ(frame.initialize(object.frame_list(), nullptr, image.data(), 2), 0) << c.name;
      variable_pool& pool = *frame.pool;
      ASSERT_EQ(pool.get_entry_count(), 2) << c.name << " call " << call;
      for (int n = 0; n < 2; ++n)
        EXPECT_EQ(std::memcmp(pool.get_record(n), &image[size_t(n)], sizeof(vp_entry_s)), 0) << c.name << " " << n;
      EXPECT_LT(pool.find("extra"), 0) << c.name;
      if (call == 1) continue;
      if (call < 3) {
        c.leave(pool);
        frame.clear_flag = c.clear;
        continue;
      }
      // What the last calls stored beside the entries was released, and the
      // text storage past the reserved first string is zero again: fresh
      // stores reserve it without clearing it.
      EXPECT_EQ(pool.strings.get_pool_size(), 3) << c.name;
      const char* storage = pool.strings.get_string_pointer(0);
      const int allocated = pool.strings.get_pool_allocated_size();
      ASSERT_NE(storage, nullptr) << c.name;
      EXPECT_EQ(std::string(storage, 3), std::string("\0\0-", 3)) << c.name;
      int stale = -1;
      for (int n = 3; n < allocated && stale < 0; ++n)
        if (storage[n] != 0) stale = n;
      EXPECT_EQ(stale, -1) << c.name;
      EXPECT_EQ(pool.shared.used, 0) << c.name;
      EXPECT_EQ(pool.keys.used, 0) << c.name;
      // The text storage starts afresh: a text stored now reads back whole.
      EXPECT_GE(pool.set_value(1, &none, "new", -1), 0) << c.name;
      char* text = nullptr;
      int length = 0;
      ASSERT_GE(pool.get_value(1, &none, &text, &length), 0) << c.name;
      EXPECT_STREQ(text, "new") << c.name;
    }
  }
}

// An image of count int entries named prefix0, prefix1, ...
std::vector<vp_entry_s> int_image(const char* prefix, int count) {
  variable_pool maker;
  std::vector<vp_entry_s> image;
  for (int n = 0; n < count; ++n) {
    const std::string name = prefix + std::to_string(n);
    EXPECT_EQ(maker.add(name.c_str(), VP_TYPE_INT), n);
    image.push_back(*maker.get_record(n));
  }
  return image;
}

bool starts_as(variable_pool& pool, const std::vector<vp_entry_s>& image) {
  if (pool.get_entry_count() != static_cast<int>(image.size())) return false;
  for (size_t n = 0; n < image.size(); ++n)
    if (std::memcmp(pool.get_record(static_cast<int>(n)), &image[n], sizeof(vp_entry_s)) != 0) return false;
  return true;
}

// Functions of different frame sizes take turns in one frame: small images
// are copied in place, larger ones whole, and one larger than the table
// makes it grow; each call finds exactly its own image.
TEST(ScriptFrames, ImagesOfEverySizeTakeTurnsInOneFrame) {
  const std::vector<std::vector<vp_entry_s>> images = {int_image("a", 1), int_image("b", 4), int_image("c", 6),
                                                       int_image("d", 40), int_image("e", 0)};
  const int order[] = {0, 1, 0, 2, 0, 3, 0, 4, 3, 1, 4, 2, 2, 0};
  mem_object list;
  int32_t first_free = 0;
  for (int call = 0; call < int(sizeof order / sizeof order[0]); ++call) {
    const std::vector<vp_entry_s>& image = images[size_t(order[call])];
    variable_local frame;
    ASSERT_EQ(frame.initialize(&list, &first_free, image.data(), static_cast<int>(image.size())), 0);
    EXPECT_EQ(frame.slot, 0);
    EXPECT_TRUE(starts_as(*frame.pool, image)) << "call " << call;
    for (size_t n = 0; n < image.size(); ++n) EXPECT_EQ(frame.pool->store_integer(static_cast<int>(n), 40 + n), 0);
    // Every other call leaves a local more than its image.
    if (call % 2) {
      EXPECT_GE(frame.pool->add_variable("added", 3), 0);
    }
  }
  EXPECT_EQ(variable_local::destory_all(&list), 0);
}

// A frame's entries and texts hold what its calls need, not a page more:
// the table grown for a larger image takes that image's room (its records,
// the three a restart wants free, in steps of four), and a few short texts
// stored past the first text block double it rather than add a page. Each
// level of a recursion keeps its frame, so a page of either a frame was
// most of what a deep recursion held.
TEST(ScriptFrames, AFrameHoldsWhatItsImagesAndTextsNeed) {
  struct row {
    int image;     // the image's records, in the order the calls come
    int texts;     // string locals past the first record, each given a text of 40 bytes
    int most_room; // the entry table's most
  };
  const row calls[] = {{4, 0, 8}, {12, 0, 16}, {6, 0, 16}, {30, 0, 36}, {3, 2, 36}, {9, 8, 36}};
  script object;
  vp_subscript_s none{};
  const std::string text(40, 'w');
  int32_t first_free = 0;
  for (const row& call : calls) {
    std::vector<vp_entry_s> image = int_image("i", call.image);
    for (int n = 1; n <= call.texts; ++n) image[size_t(n)].native_type = VP_TYPE_STRING;
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list(), &first_free, image.data(), call.image), 0);
    ASSERT_EQ(frame.slot, 0);
    EXPECT_TRUE(starts_as(*frame.pool, image)) << call.image;
    EXPECT_GE(frame.pool->entries.allocated, call.image + 3) << call.image;
    EXPECT_LE(frame.pool->entries.allocated, call.most_room) << call.image;
    for (int n = 1; n <= call.texts; ++n)
      ASSERT_GE(frame.pool->set_value(n, &none, (text + std::to_string(n)).c_str(), -1), 0);
    for (int n = 1; n <= call.texts; ++n) {
      const char* held = nullptr;
      int length = 0;
      ASSERT_GE(frame.pool->get_value(n, &none, &held, &length), 0);
      EXPECT_EQ(std::string(held, size_t(length)), text + std::to_string(n));
    }
    if (call.texts) EXPECT_LT(frame.pool->strings.get_pool_allocated_size(), MEM_PAGE) << call.texts;
  }
  EXPECT_EQ(variable_local::destory_all(object.frame_list()), 0);
}

// Recursion holds a frame per level, each from the image; a level that
// stored a text gives its frame back as one to reset, and the next
// recursion finds every level as the image again.
TEST(ScriptFrames, RecursiveFramesFromAnImageKeepTheirOwnValues) {
  script object;
  std::vector<vp_entry_s> image = int_image("n", 2);
  image[1].native_type = VP_TYPE_STRING;
  vp_subscript_s none{};
  constexpr int DEPTH = 50;
  int32_t first_free = 0;
  std::function<void(int, int)> call = [&](int depth, int text_at) {
    variable_local frame;
    ASSERT_EQ(frame.initialize(object.frame_list(), &first_free, image.data(), 2), 0);
    EXPECT_EQ(frame.slot, depth);
    EXPECT_TRUE(starts_as(*frame.pool, image)) << depth;
    ASSERT_EQ(frame.pool->store_integer(0, depth), 0);
    if (depth == text_at) {
      EXPECT_GE(frame.pool->set_value(1, &none, "held", -1), 0);
    }
    if (depth + 1 < DEPTH) call(depth + 1, text_at);
    int64_t value = -1;
    EXPECT_GE(frame.pool->get_value(0, &none, &value), 0);
    EXPECT_EQ(value, depth);
  };
  call(0, 25);
  call(0, -1);
  EXPECT_EQ(first_free, 0);
  EXPECT_EQ(record_count(object.frame_list()), DEPTH);
}

// A text parameter bound into a frame started from its image leaves the
// entry and the text storage byte for byte as set_value leaves them, for
// texts of every reserve (the empty one, one holding a NUL, lengths about
// the reserve's steps, one too long for the block's room) and whatever the
// last call left in the frame; and the frame is given back as before.
TEST(ScriptFrames, ATextBoundIntoAStartedFrameIsStoredAsSetValueStoresIt) {
  std::vector<vp_entry_s> image;
  {
    variable_pool maker;
    ASSERT_EQ(maker.add("s", VP_TYPE_STRING), 0);
    ASSERT_EQ(maker.add("n", VP_TYPE_INT), 1);
    ASSERT_EQ(maker.add("t", VP_TYPE_STRING), 2);
    image = {*maker.get_record(0), *maker.get_record(1), *maker.get_record(2)};
  }
  vp_subscript_s none{};
  const std::string with_nul("ab\0cd", 5);
  const std::vector<std::string> texts = {"",
                                          "a",
                                          "document",
                                          with_nul,
                                          std::string(1023, 'x'),
                                          std::string(1024, 'y'),
                                          std::string(4096, 'z'),
                                          std::string(300000, 'w')};
  // What the call before left: nothing, texts alone, a text grown (its old
  // storage freed).
  const std::vector<std::function<void(variable_pool&)>> before = {
      [](variable_pool&) {},
      [&](variable_pool& p) { EXPECT_GE(p.set_value(2, &none, "left", -1), 0); },
      [&](variable_pool& p) {
        EXPECT_GE(p.set_value(0, &none, "ab", -1), 0);
        EXPECT_GE(p.set_value(0, &none, std::string(200, 'q').c_str(), -1), 0);
      },
  };
  for (size_t b = 0; b < before.size(); ++b) {
    for (const std::string& text : texts) {
      script general, bound;
      auto call = [&](script& object, bool bind) {
        for (int n = 0; n < 2; ++n) {
          variable_local frame;
          EXPECT_EQ(frame.initialize(object.frame_list(), nullptr, image.data(), 3), 0);
          variable_pool& pool = *frame.pool;
          if (n == 0) {
            before[b](pool);
            continue;
          }
          for (int p : {0, 2}) {
            const int stored = bind ? pool.bind_text(p, text.data(), static_cast<int>(text.size()))
                                    : pool.set_value(p, nullptr, text.data(), static_cast<int>(text.size()));
            EXPECT_EQ(stored, 0);
          }
          return std::make_pair(std::vector<vp_entry_s>{*pool.get_record(0), *pool.get_record(1), *pool.get_record(2)},
                                std::string(pool.strings.get_string_pointer(0),
                                            size_t(pool.strings.get_pool_size() + variable_pool::TEXT_TAIL)));
        }
        return std::make_pair(std::vector<vp_entry_s>{}, std::string());
      };
      const auto made = call(general, false);
      const auto kept = call(bound, true);
      const std::string what = "before " + std::to_string(b) + ", text of " + std::to_string(text.size());
      ASSERT_EQ(kept.first.size(), 3u) << what;
      for (size_t n = 0; n < 3; ++n)
        EXPECT_EQ(std::memcmp(&kept.first[n], &made.first[n], sizeof(vp_entry_s)), 0) << what << ", entry " << n;
      EXPECT_EQ(kept.second, made.second) << what;
      // Given back the same way: the next call starts from the image.
      EXPECT_EQ(record(bound.frame_list(), 0).flags, record(general.frame_list(), 0).flags) << what;
      for (script* object : {&general, &bound}) {
        variable_local next;
        ASSERT_EQ(next.initialize(object->frame_list(), nullptr, image.data(), 3), 0);
        EXPECT_EQ(next.pool->strings.get_pool_size(), 3) << what;
      }
    }
  }
}

// A frame reused after its call stored texts alone has that text wiped at its
// next start, and a first store there writes its text alone: every call's
// stores must still leave the bytes a fresh pool's same stores leave (each
// reserve and pad zero, nothing of an earlier call's longer texts in them).
TEST(ScriptFrames, StoresIntoAReusedFrameLeaveWhatAFreshPoolLeaves) {
  std::vector<vp_entry_s> image;
  {
    variable_pool maker;
    ASSERT_EQ(maker.add("s", VP_TYPE_STRING), 0);
    ASSERT_EQ(maker.add("n", VP_TYPE_INT), 1);
    ASSERT_EQ(maker.add("t", VP_TYPE_STRING), 2);
    ASSERT_EQ(maker.add("u", VP_TYPE_STRING), 3);
    image = {*maker.get_record(0), *maker.get_record(1), *maker.get_record(2), *maker.get_record(3)};
  }
  // SET: as the executor's store; BIND: as a text parameter is bound at
  // the call's start; STORE: as register code's copy or join stores it.
  enum how_e { SET, BIND, STORE };
  struct store_s {
    int entry;
    std::string text;
    how_e how = SET;
  };
  const std::string sixteen = "abcdefghijklmnop", seventeen = sixteen + "q";
  // One frame's calls in turn: long texts before short ones, a text grown
  // past its reserve (its storage freed: that call's pool is released the
  // general way), texts of every short length, texts bound.
  const std::vector<std::vector<store_s>> calls = {
      {{0, std::string(300, 'x')}, {2, std::string(2000, 'y')}},
      {{0, "a"}, {2, ""}, {3, seventeen}},
      {{0, "document", BIND}, {2, "ab"}, {3, sixteen}},
      {{2, "ab"}, {2, std::string(200, 'g')}},
      {{0, std::string(5, 'p'), BIND}, {2, "q"}, {3, std::string(129, 'r')}},
      {{3, "z"}, {0, "zz"}, {2, "zzz"}},
      {{0, std::string(1500, 'k'), BIND}},
      {{2, "k"}, {3, std::string(9, 'm')}},
      // Register code's stores: every short length, a NUL inside, a store
      // over one just made, a long text before the next call's short ones.
      {{0, "ab", STORE}, {2, sixteen, STORE}, {3, "", STORE}},
      {{2, std::string("a\0b", 3), STORE}, {3, seventeen, STORE}, {0, "x", BIND}},
      {{3, "12", STORE}, {3, "7", STORE}, {2, std::string(300, 'w'), STORE}},
      {{0, std::string(8, 'e'), STORE}, {2, "v", SET}, {3, std::string(15, 'f'), STORE}},
  };
  script reused;
  for (size_t c = 0; c < calls.size(); ++c) {
    auto run = [&](script& object) {
      variable_local frame;
      EXPECT_EQ(frame.initialize(object.frame_list(), nullptr, image.data(), 4), 0);
      variable_pool& pool = *frame.pool;
      for (const store_s& store : calls[c]) {
        const int length = static_cast<int>(store.text.size());
        EXPECT_EQ(store.how == BIND    ? pool.bind_text(store.entry, store.text.data(), length)
                  : store.how == STORE ? pool.store_string(store.entry, pool.get_record(store.entry), store.text.data(), length)
                                       : pool.set_value(store.entry, nullptr, store.text.data(), length),
                  0)
            << "call " << c;
      }
      const char* text = pool.strings.get_string_pointer(0);
      const int size = pool.strings.get_pool_size();
      int stale = -1;
      for (int n = size; n < pool.strings.get_pool_allocated_size() && stale < 0; ++n)
        if (text[n] != 0) stale = n;
      EXPECT_EQ(stale, -1) << "call " << c;
      std::vector<vp_entry_s> entries;
      for (int n = 0; n < 4; ++n) entries.push_back(*pool.get_record(n));
      return std::make_pair(entries, std::string(text, size_t(size)));
    };
    script fresh;
    const auto made = run(fresh);
    const auto kept = run(reused);
    for (size_t n = 0; n < 4; ++n)
      EXPECT_EQ(std::memcmp(&kept.first[n], &made.first[n], sizeof(vp_entry_s)), 0) << "call " << c << " entry " << n;
    EXPECT_EQ(kept.second, made.second) << "call " << c;
  }
  // The calls of texts alone were given back as such, so the next started
  // by wiping them.
  EXPECT_EQ(record(reused.frame_list(), 0).flags, VPR_PLAIN | VPR_TEXTS);
}

}  // namespace
