// Named events: a second creation under a name opens the same event and
// says so, reset clears the signal for every handle, names go with the last
// handle, and stale handles are refused.
#include "Platform/win/kernel_objects.h"

#include <gtest/gtest.h>

#include "Platform/win/handles.h"
#include "Platform/win/window.h"

namespace {

using namespace win;

TEST(KernelEvents, NamedEventsAreSharedResetAndClosed) {
  const size_t live_before = handles::count(handle_kind::event);
  HANDLE first = CreateEventA(nullptr, FALSE, TRUE, "cadrel-test-shift");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_TRUE(event_signalled(first));

  HANDLE second = CreateEventA(nullptr, FALSE, FALSE, "cadrel-test-shift");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(GetLastError(), 183u) << "the name was in use";
  EXPECT_TRUE(event_signalled(second)) << "the same event, its first state kept";

  HANDLE other = CreateEventA(nullptr, FALSE, FALSE, "cadrel-test-clean-up");
  HANDLE unnamed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(event_signalled(other));
  EXPECT_EQ(handles::count(handle_kind::event), live_before + 4);

  EXPECT_TRUE(ResetEvent(second));
  EXPECT_FALSE(event_signalled(first));
  EXPECT_TRUE(event_signalled(unnamed));

  // The name lives while a handle does.
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_FALSE(ResetEvent(first)) << "a closed handle is stale";
  EXPECT_FALSE(CloseHandle(first));
  HANDLE again = CreateEventA(nullptr, FALSE, TRUE, "cadrel-test-shift");
  EXPECT_EQ(GetLastError(), 183u);
  EXPECT_FALSE(event_signalled(again));
  EXPECT_TRUE(CloseHandle(again));
  EXPECT_TRUE(CloseHandle(second));
  HANDLE fresh = CreateEventA(nullptr, FALSE, TRUE, "cadrel-test-shift");
  EXPECT_EQ(GetLastError(), 0u) << "the last handle took the name with it";
  EXPECT_TRUE(event_signalled(fresh));

  for (HANDLE h : {fresh, other, unnamed}) EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(handles::count(handle_kind::event), live_before);
  // Garbage and handles of other kinds are refused.
  EXPECT_FALSE(ResetEvent(nullptr));
  EXPECT_FALSE(ResetEvent(reinterpret_cast<HANDLE>(uintptr_t{0x12345})));
  EXPECT_FALSE(CloseHandle(nullptr));
}

}  // namespace
