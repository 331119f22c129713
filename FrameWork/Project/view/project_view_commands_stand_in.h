// What the stand-in project property pages of the project view were asked,
// for the view's tests until the pages themselves are built.
#pragma once

namespace project_view_stand_in {

struct calls_s {
  int properties = 0;
};
calls_s& calls();

}  // namespace project_view_stand_in
