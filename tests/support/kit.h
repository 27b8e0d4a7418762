// tests/support/kit.h — the test kit: what a gauge's tests share.
//
//   frames.h    kit::FrameTest: the module's gauges run by the host on the
//               catalogue's bitmap sizes; first_frame(gauge, {{token, value}}),
//               item(frame, element), expect_needle_directions(gauge, token,
//               {{value, direction}, ...}), expect_clicks(instance, {{what,
//               x, y, hold, hit, cursor, {{event, parameter, source}}}, ...}),
//               module_events(event, parameter); run_event_steps(sim, {{what,
//               {{token, value}}, event, parameter, {{token, expected}}}, ...}).
//   services.h  kit::RecordingServices: callbacks and handlers called directly,
//               `tokens` answers lookup_var (`integer_tokens` as int32),
//               `looked_up` and `lookups` record what was asked for and
//               through which record, `events` records key events.
//   registry.h  registry_gauges(), chain(gauge), registry_elements(),
//               table_needles(), embedded_vars(e), set_embedded(e, v) and
//               call_with(element copy, &Needle::var, value, callback);
//               kOddValues for the odd-values sweeps.
//   pictures.h  kit::PictureTest (renders on the build's art; link
//               wex_test_pictures): expect_drawn, show, bitmap, expect_tips;
//               pixel probes, polar/from_up, reach_right/reach_up, mismatch,
//               best_offset.
//   fixture_gauges.h  the host tests' own small gauges, one element rule each.
//
// A new gauge's tests are tables plus a few lines, for example the VSI's:
//
//   class VsiFrames : public kit::FrameTest {};
//   TEST_F(VsiFrames, NeedleOnItsMarks) {
//       expect_needle_directions("WEXVSI", token::vertical_speed, {
//           {0, 180.0},      // 9 o'clock
//           {150, 350.44},   // held at the +6 stop
//       });
//   }
//
//   class VsiPicture : public kit::PictureTest {};
//   TEST_F(VsiPicture, NeedleTip) {
//       expect_drawn({wex::kBmpVsiBackground, wex::kBmpVsiNeedle});
//       const double r = kit::reach_right(bitmap(wex::kBmpVsiNeedle), 189, 37);
//       const kit::TipCase cases[] = {{0, 180, 50}, {150, 350.44, 0}};  // reading, degrees, reading away
//       expect_tips(host->add_gauge("WEXVSI"), token::vertical_speed, {220, 231}, r - 10,
//                   kit::Pointing::Right, cases, "VSI needle");
//   }
//
// Link wex_test_kit (and wex_test_pictures for pictures): include
// tests/support/support.cmake from the folder's CMakeLists.txt.
#pragma once

#include "tests/support/frames.h"
#include "tests/support/registry.h"
#include "tests/support/services.h"
