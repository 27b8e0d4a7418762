// Small gauges of the tests' own, built with the module's record builders, in a
// Linkage of their own: each shows one element rule or one mouse case plainly.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "resources/bitmap_sizes.h"
#include "module/linkage.h"

namespace fixture {

// Bitmap sizes for the fixture gauges' pictures.
class Sizes : public wex::BitmapSizes {
public:
    std::optional<wex::BitmapSize> size(int32_t id) const override;
};

// "FixNeedles": 1 root, 2 needle on token 81 without a table (6 deg/tick),
// 3 needle on token 61 about (100,100) (6 deg/tick) along a table from 0 at 12
// o'clock (270) clockwise to 150 at 9 o'clock (540), 50 per quarter turn.
// "FixImages": 1 root, 2 moving image (x min = max, y 0..100 on token 74),
// 3 sprite (x token 40 scale 2, y callback 3 scale -1, rotation token 80 scale -1),
// 4 icon on token 354 with 3 frames, 5 slider (y token 41 scale 0.5),
// 6 string, 3 characters, printing token 74.
// "FixMouse": children, in list order:
//   0 handler A, single click, (10,10) 20x20, cursor 5
//   1 key event 0x10157, repeating, (40,10) 20x20, cursor 1
//   2 handler B, repeating, (50,10) 20x20, cursor 2 (overlaps 1 at x 50..59)
//   3 handler B, flags 0 (never acts), (10,40) 20x20
// "FixPhases": a gauge callback recording its service ids; on id 3 it looks up
// token 24 and sends 0x10394.
extern LinkageRecord linkage;

extern int handler_a_calls;
extern int handler_b_calls;
extern std::vector<int32_t> service_ids;
extern char* last_text_buffer;
}  // namespace fixture
