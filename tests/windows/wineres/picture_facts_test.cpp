// What the module's instruments are stated to look like, held against the
// pictures the built WEX.gau carries: sizes and depths, the resources that are
// one picture, the mask windows, the lamps' and frames' colours, the spans of
// the HSI's arrows and bar, the colours named for legends and symbols.
//
// One table, a row per fact. Ids, names, sizes and colours are written out as
// numbers here, not taken from the catalogue, so a change to the art or to the
// catalogue cannot move a fact along with it. Regions are inclusive pixel
// boxes of the picture, rows top-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "resources/dib.h"
#include "tests/windows/wineres/module.h"

namespace {

using wex::Dib;
using wex::Rgb;

// A resource by number or by name.
struct Ref {
    // -1 means that no number was given; label() and Pictures::get look at name first and use the
    // number only when name is null.
    int id = -1;
    // Not owned: the rows pass string literals, which live as long as the program.
    const char* name = nullptr;
    // Left implicit so that a row can mix numbers and names in one list, as in {0x1104, 0x1106} or
    // {0x1110, "BMP_WEX_HSI2_BACKGROUND"}.
    Ref(int i) : id(i) {}            // NOLINT: rows read as plain numbers
    Ref(const char* n) : name(n) {}  // NOLINT
    std::string label() const {
        // The label serves both as the text in failure messages and as the key of the picture
        // cache, so two different resources must not share one.
        if (name) return name;
        // The longest text for a 32-bit number is 0x and eight digits, 11 bytes with the closing
        // zero.
        char s[16];
        std::snprintf(s, sizeof s, "0x%x", id);
        return s;
    }
};

// [SECTION] Colours by name ---------------------------------------------------------

using Is = bool (*)(Rgb);

// Exact, with no tolerance: (1, 1, 1), the masks' window colour, is not black, and the mask facts
// rest on telling the two apart.
bool black(Rgb c) { return c == Rgb{0, 0, 0}; }
// Near-black counts as drawn, so a mask's (1, 1, 1) window is found by this test as well as
// painted pixels are.
bool drawn(Rgb c) { return !black(c); }
// The colour tests from here on are ranges, not exact values, so shaded and smoothed pixels count
// too. They may overlap: (210, 210, 210) is both white and light_grey.
bool white(Rgb c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }
// The limits on green and blue scale with red, so dark and bright reds are judged alike: at r =
// 200 both must stay below 90.
bool red(Rgb c) { return c.r >= 150 && c.g < c.r * 0.45 && c.b < c.r * 0.45; }
// (200, 50, 150) passes, since 50 is below half of the smaller of red and blue; it is not red,
// because its blue is above 90.
bool magenta(Rgb c) { return c.r >= 150 && c.b >= 100 && c.g < std::min(c.r, c.b) * 0.5; }
bool yellow(Rgb c) { return c.r >= 180 && c.g >= 150 && c.b < c.g * 0.4; }
// Red may reach six tenths of green, so the light cyan (128, 255, 255) of the marker lamp's
// letters counts: 128 is below 153.
bool cyan(Rgb c) { return c.g >= 150 && c.b >= 150 && c.r < c.g * 0.6; }
bool green(Rgb c) { return c.g >= 130 && c.r < c.g * 0.6 && c.b < c.g * 0.6; }
// Starts at 200 while dark_green ends at 170, so no pixel is both. The facts on lit and unlit
// legends need that gap; greens from 171 to 199 count as neither.
bool bright_green(Rgb c) { return c.g >= 200 && c.r < c.g * 0.6 && c.b < c.g * 0.7; }
// Measured by a lead of 20 levels over red and blue, not by a ratio, because dull greens have a
// small ratio: (90, 120, 95) passes here but not as green.
bool dark_green(Rgb c) { return c.g >= 90 && c.g <= 170 && c.g >= c.r + 20 && c.g >= c.b + 20; }
// Shares only r = 200 with dark_orange, so a lit legend and an unlit one can be told apart by
// brightness.
bool orange(Rgb c) { return c.r >= 200 && c.g >= 80 && c.g <= 190 && c.b < c.g * 0.8; }
bool dark_orange(Rgb c) { return c.r >= 110 && c.r <= 200 && c.g > c.r * 0.45 && c.g < c.r * 0.8 && c.b < c.r * 0.55; }
// Blue has to stay under a quarter of red. The lamp's (163, 80, 5) face passes, 5 being below
// 40.75, while its (255, 128, 64) lettering just fails, 64 not being below 63.75.
bool amber(Rgb c) { return c.r >= 150 && c.g >= c.r * 0.3 && c.g <= c.r * 0.75 && c.b < c.r * 0.25; }
bool grey_like(Rgb c, int lo, int hi) {
    // The spread between the largest and smallest channel decides whether a colour is grey at all,
    // and both ends have to lie within lo to hi: (100, 110, 116) passes for 100 to 160 with a
    // spread of exactly 16.
    const int mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    return mx - mn <= 16 && mn >= lo && mx <= hi;
}
// Neighbouring greys overlap on purpose of their ranges: levels 100 to 110 are dark_grey and grey,
// and 150 to 160 are grey and light_grey.
bool dark_grey(Rgb c) { return grey_like(c, 20, 110); }
// Picks what belongs to neither of a mask's two colours; the ball's tube mask is expected to have
// none of it.
bool not_mask(Rgb c) { return !black(c) && !(c == Rgb{1, 1, 1}); }
bool grey(Rgb c) { return grey_like(c, 100, 160); }
bool light_grey(Rgb c) { return grey_like(c, 150, 225); }
// A wide range for a shaded object, whose pixels run from dark to light across the single-grey
// ranges above.
bool any_grey(Rgb c) { return grey_like(c, 40, 235); }
// The weights add up to 1, so the result stays on the 0 to 255 scale of the channels; it is taken
// from the stored values as they are. Darker states its difference in these levels.
double luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// [SECTION] The kinds of fact -------------------------------------------------------

struct Box {
    // Both corners belong to the box, so a width is x1 - x0 + 1: columns 40 to 159 are 120, which
    // is where the table's 120 * 120 comes from.
    int x0, y0, x1, y1;  // inclusive
};

// Each listed picture is w x h at this depth.
struct Size {
    std::vector<Ref> pictures;
    int w, h, bpp;
};
// The listed resources hold one picture, pixel for pixel.
struct Same {
    // The first entry is the reference the others are compared with, so the list must not be
    // empty. Depth is not compared here; the Size rows state it.
    std::vector<Ref> pictures;
};
// Every pixel is this colour.
struct Solid {
    Ref picture;
    Rgb colour;
};
// A mask: `colour` on a disc whose pixels span the box's columns and rows,
// pure black everywhere else.
struct Disc {
    Ref picture;
    Rgb colour;
    // Compared exactly on all four sides, unlike the area, which has a tolerance.
    Box span;
};
// Everything that is not pure black lies in the box and reaches its sides (a
// side of kAny is not stated); at least `share` of it is `is`.
struct Drawn {
    Ref picture;
    Box span;
    Is is;
    // A fraction of the drawn pixels, not of the box's area, so a triangle that fills half its box
    // can still ask for a high share.
    double share;
};
// Within the box, the pixels that `is` number from `least` to `most`.
struct Count {
    Ref picture;
    Box box;
    Is is;
    int least;
    // The default stands for no upper limit, and the failure message tests for the same value to
    // say "or more". A row ending in 0, 0 states that the colour does not occur in the box.
    int most = 1 << 30;
};
// Within the box, at least `share` of the pixels are exactly `colour`.
struct Covers {
    Ref picture;
    Box box;
    Rgb colour;
    // A fraction of the box's area after clipping: 0.5 over the 120 x 120 key face asks for 7200
    // pixels.
    double share;
};
// Exactly `colour` in the box, at least `least` pixels of it.
struct Exact {
    Ref picture;
    Box box;
    Rgb colour;
    // A number of pixels, where Covers takes a share: lettering is stated by how much of it there
    // is, not by how much of the face it fills.
    int least;
};
// An opaque disc about (cx, cy): nothing pure black within r - 2 of it and,
// when `alone`, nothing drawn beyond r + 1.
struct OpaqueDisc {
    Ref picture;
    // Measured from the picture's top left corner, with pixel x covering x to x + 1: 160 is the
    // line between columns 159 and 160, the middle of a 320-wide picture.
    double cx, cy, r;
    // Set to false for the HSI's course ring: its disc reaches from 12.5 to 167.5, and the arrow's
    // head and tail are drawn beyond that at the top and bottom edges.
    bool alone = true;
};
// Every pixel between radii `inner` and `outer` about (cx, cy) is drawn, a
// pixel's width in from both edges.
struct Ring {
    Ref picture;
    // For 80 and 112 only pixel centres farther out than 81 and nearer than 111 are judged, so
    // smoothed edges do not decide the result.
    double cx, cy, inner, outer;
};
// The box `dark` is darker on average than the box `light`, by `by` levels.
struct Darker {
    Ref picture;
    // The order matters when a row is written: the box expected to be lighter comes first.
    Box light, dark;
    double by;
};

using Check = std::variant<Size, Same, Solid, Disc, Drawn, Count, Covers, Exact, OpaqueDisc, Ring, Darker>;

// The type held in check selects how the fact is tested, through the matching overload in Holder;
// a new kind needs a struct, a place in Check and an overload, or the visit does not compile.
struct Fact {
    // Printed when the fact fails, so it has to identify its row without the table at hand.
    const char* says;  // where the fact comes from
    Check check;
};

// [SECTION] The facts ----------------------------------------------------------------

constexpr Box kWhole{0, 0, 1 << 20, 1 << 20};
// No real side can equal it, as found extents start at 0. Only Drawn gives it this meaning; in the
// other kinds a -1 would be clipped to 0.
constexpr int kAny = -1;
// The face of a 199 x 200 key away from its frame, and its upper and lower halves.
constexpr Box kKeyFace{40, 40, 159, 159};
// The halves leave out rows 98 to 101, so a pixel near the dividing line counts for neither
// legend. Both are 140 x 68.
constexpr Box kKeyUpper{30, 30, 169, 97};
constexpr Box kKeyLower{30, 102, 169, 169};
// A strip along the top of the key, 175 columns by 7 rows, so the 400 light grey pixels asked of
// it are about a third of its 1225.
constexpr Box kKeyRim{12, 8, 186, 14};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The rows do not depend on one another, and their order only sets the order of the
// failures.
const std::vector<Fact>& facts() {
    static const std::vector<Fact> kFacts = {
        // Sizes and depths, gauge by gauge.
        {"the altimeter's dial is 400 x 400, 8-bit", Size{{0x1100}, 400, 400, 8}},
        {"the altimeter's hundreds drum is a 36 x 589 strip, 24-bit", Size{{0x1101}, 36, 589, 24}},
        {"the hundreds drum's window is 35 x 91, 24-bit", Size{{0x1102}, 35, 91, 24}},
        {"the thousands and ten-thousands drums are 36 x 538 strips, 24-bit", Size{{0x1103, 0x1105}, 36, 538, 24}},
        {"their windows are 35 x 48, 24-bit", Size{{0x1104, 0x1106}, 35, 48, 24}},
        {"the altimeter's pointer is 17 x 350, 24-bit", Size{{0x1107}, 17, 350, 24}},
        {"the airspeed dial is 466 x 466, 8-bit", Size{{0x1108}, 466, 466, 8}},
        {"the airspeed pointer is 400 x 400, 8-bit", Size{{0x1109}, 400, 400, 8}},
        {"the airspeed reference marker is 391 x 49, 8-bit", Size{{0x110a}, 391, 49, 8}},
        {"the attitude indicator's case is 496 x 496, 8-bit", Size{{0x110b}, 496, 496, 8}},
        {"the attitude sphere is 512 x 512, 8-bit", Size{{0x110c}, 512, 512, 8}},
        {"the sphere's mask is 273 x 273, 8-bit", Size{{0x110d}, 273, 273, 8}},
        {"the miniature aircraft is 228 x 31, 24-bit", Size{{0x110e}, 228, 31, 24}},
        {"the bank pointer is 99 x 271, 8-bit", Size{{0x110f}, 99, 271, 8}},
        {"the HSI's face and its three sprite masks are 400 x 400, 8-bit",
         Size{{0x1110, 0x1117, 0x1121, 0x1123}, 400, 400, 8}},
        {"the HSI's course ring is 180 x 180, 8-bit", Size{{0x1111}, 180, 180, 8}},
        {"the HSI's CRS knob is 52 x 52, 8-bit", Size{{0x1112}, 52, 52, 8}},
        {"the HSI's compass card and deviation bar are 224 x 224, 8-bit", Size{{0x1113, 0x1116}, 224, 224, 8}},
        {"the HSI's heading bug and bearing pointers are 32 x 227 strips, 8-bit",
         Size{{0x1114, 0x111e, 0x111f}, 32, 227, 8}},
        {"the HSI's HDG knob is 53 x 53, 8-bit", Size{{0x1115}, 53, 53, 8}},
        {"the HSI's glideslope pointer is a 296 x 13 strip, 8-bit", Size{{0x1118}, 296, 13, 8}},
        {"the HSI's aircraft symbol is 40 x 38, 8-bit", Size{{0x1119}, 40, 38, 8}},
        {"the NAV flag's frames are 16 x 126, 8-bit", Size{{0x111a, 0x111b}, 16, 126, 8}},
        {"the VERT flag's frames are 14 x 126, 8-bit", Size{{0x111c, 0x111d}, 14, 126, 8}},
        {"the TO and FROM arrows are 224 x 224, 24-bit", Size{{0x1120, 0x1122}, 224, 224, 24}},
        {"the NAV heads' and the ADF head's faces are 471 x 499, 8-bit", Size{{0x1124, 0x1125, 0x1186}, 471, 499, 8}},
        {"the TACAN head's face is 423 x 400, 8-bit", Size{{0x1126}, 423, 400, 8}},
        {"the flaps indicator's dial is 443 x 443, 8-bit", Size{{0x1127}, 443, 443, 8}},
        {"the flaps indicator's needle is 208 x 130, 8-bit", Size{{0x1128}, 208, 130, 8}},
        {"the traffic display's bezel is 405 x 400, 24-bit", Size{{0x1129}, 405, 400, 24}},
        {"the traffic display's four pages are 320 x 320, 24-bit",
         Size{{0x112a, 0x112b, 0x112c, 0x112d}, 320, 320, 24}},
        {"the fuel dial is 443 x 443, 8-bit", Size{{0x112e}, 443, 443, 8}},
        {"the two fuel needles are 169 x 55, 8-bit", Size{{0x112f, 0x1130}, 169, 55, 8}},
        {"the engine, oxygen and trim faces are 443 x 443, 8-bit but for the torque faces",
         Size{{0x1131, 0x1135, 0x1137, 0x1139, 0x113d, 0x1140, 0x1142, 0x1144, 0x1146, 0x1148, 0x114a, 0x1154},
              443,
              443,
              8}},
        {"both torque faces are 443 x 443, 24-bit", Size{{0x1133, 0x113b}, 443, 443, 24}},
        {"the dials' common needle is 400 x 400, 8-bit",
         Size{{0x1132, 0x1134, 0x1136, 0x1138, 0x113a, 0x113c, 0x113e, 0x1141, 0x1143, 0x1145, 0x1147, 0x1149, 0x114b,
               0x114d, 0x1155, 0x1157},
              400,
              400,
              8}},
        {"the accelerometer's and the angle of attack's dials are 468 x 469, 8-bit",
         Size{{0x114c, 0x1156}, 468, 469, 8}},
        {"the stopwatch's face is 428 x 512, 24-bit", Size{{0x1150}, 428, 512, 24}},
        {"the stopwatch's seconds hand is 62 x 175, 8-bit", Size{{0x1151}, 62, 175, 8}},
        {"the stopwatch's minutes hand is 61 x 160, 8-bit", Size{{0x1152}, 61, 160, 8}},
        {"the picture no gauge uses and the clock's face are 546 x 512, 24-bit", Size{{0x1158, 0x1180}, 546, 512, 24}},
        {"the fuel flow dial is 455 x 469, 8-bit", Size{{0x1159}, 455, 469, 8}},
        {"the fuel flow needle is 133 x 42, 8-bit", Size{{0x115a}, 133, 42, 8}},
        {"the marker, air brake, ice, HSI SEL and selector keys are 199 x 200, 8-bit",
         Size{{0x115b, 0x115c, 0x115d, 0x115e, 0x115f, 0x1160, 0x1161, 0x1162, 0x1163, 0x1164, 0x1166, 0x1167, 0x1168,
               0x1169, 0x116a, 0x116b, 0x116d, 0x116e, 0x116f},
              199,
              200,
              8}},
        {"the undercarriage key's lit frame is 199 x 200, 24-bit", Size{{0x1165}, 199, 200, 24}},
        {"the turn indicator's face is 459 x 469, 8-bit", Size{{0x1170}, 459, 469, 8}},
        {"the turn indicator's ball is 66 x 78, 24-bit", Size{{0x1171}, 66, 78, 24}},
        {"the ball's tube mask is 351 x 89, 24-bit", Size{{0x1172}, 351, 89, 24}},
        {"the turn needle is 42 x 323, 24-bit", Size{{0x1173}, 42, 323, 24}},
        {"the flap selector's plate and lever frames are 230 x 400, 8-bit",
         Size{{0x1174, 0x1175, 0x1176, 0x1177}, 230, 400, 8}},
        {"the autothrottle head's face is 140 x 140, 24-bit", Size{{0x1178}, 140, 140, 24}},
        {"the autothrottle's engaged light frames are 4 x 13, 24-bit", Size{{0x1179, 0x117a}, 4, 13, 24}},
        {"the clock's hour, minute and chronograph seconds hands are 55 x 190, 24-bit",
         Size{{0x1181, 0x1182, 0x1183}, 55, 190, 24}},
        {"the clock's bezel ring is 398 x 407, 24-bit", Size{{0x1184}, 398, 407, 24}},
        {"the clock's chronograph minutes hand is 48 x 181, 24-bit", Size{{0x1185}, 48, 181, 24}},
        {"the vertical speed dial is 450 x 460, 24-bit", Size{{0x1187}, 450, 460, 24}},
        {"the vertical speed needle is 400 x 84, 24-bit", Size{{0x1188}, 400, 84, 24}},
        {"the stopwatch's hours needle, named only, is 25 x 151, 8-bit",
         Size{{"BMP_STOPWATCH_HOURS_NEEDLE"}, 25, 151, 8}},

        // Resources that are one picture.
        {"one needle picture serves the engine, oxygen, trim, accelerometer and angle of attack dials",
         Same{{0x1132, 0x1134, 0x1136, 0x1138, 0x113a, 0x113c, 0x113e, 0x1141, 0x1143, 0x1145, 0x1147, 0x1149, 0x114b,
               0x114d, 0x1155, 0x1157}}},
        {"each JET dial shows its turboprop twin's face: RPM", Same{{0x1131, 0x1139}}},
        {"each JET dial shows its turboprop twin's face: torque", Same{{0x1133, 0x113b}}},
        {"each JET dial shows its turboprop twin's face: oil temperature", Same{{0x1135, 0x113d}}},
        {"each JET dial shows its turboprop twin's face: oil pressure", Same{{0x1137, 0x1140}}},
        {"each JET dial shows its turboprop twin's face: EGT", Same{{0x1142, 0x1154}}},
        {"the two fuel needles are one picture", Same{{0x112f, 0x1130}}},
        {"the thousands and ten-thousands drum windows are one picture", Same{{0x1104, 0x1106}}},
        {"the HSI's three sprite masks are one picture, and the named vertical mask repeats it",
         Same{{0x1117, 0x1121, 0x1123, "BMP_WEX_HSI2_VERT_MASK"}}},
        {"the picture no gauge uses is the clock's face", Same{{0x1158, 0x1180}}},
        {"the empty key under the marker, air brake, undercarriage, ice, HSI SEL and selector, and its named copy",
         Same{{0x115b, 0x1160, 0x1163, 0x1166, 0x1169, 0x116d, "BMP_WEX_VOR1_VOR2_BACKGROUND"}}},
        {"the named HSI face repeats the numbered one", Same{{0x1110, "BMP_WEX_HSI2_BACKGROUND"}}},
        {"the named HSI course ring repeats the numbered one", Same{{0x1111, "BMP_WEX_HSI2_BALL"}}},
        {"the named CRS knob repeats the numbered one", Same{{0x1112, "BMP_WEX_HSI2_COURSE_CONTROL"}}},
        {"the named compass card repeats the numbered one", Same{{0x1113, "BMP_WEX_HSI2_RADIAL1"}}},
        {"the named heading bug repeats the numbered one", Same{{0x1114, "BMP_WEX_HSI2_HEADING_Y"}}},
        {"the named HDG knob repeats the numbered one", Same{{0x1115, "BMP_WEX_HSI2_HEADING_CONTROL"}}},
        {"the named deviation bar repeats the numbered one", Same{{0x1116, "BMP_WEX_HSI2_VERT_NEEDLE"}}},
        {"the named glideslope pointer repeats the numbered one", Same{{0x1118, "BMP_WEX_HSI2_HORIZ_NEEDLE"}}},
        {"the named aircraft symbol repeats the numbered one", Same{{0x1119, "BMP_WEX_HSI2_GLASS_FACE_ICON"}}},
        {"the named NAV flags repeat the numbered frames: hidden", Same{{0x111a, "BMP_WEX_HSI2_NAV_FLAG_OFF"}}},
        {"the named NAV flags repeat the numbered frames: shown", Same{{0x111b, "BMP_WEX_HSI2_NAV_FLAG_ON"}}},
        {"the named glideslope flags repeat the numbered frames: shown", Same{{0x111c, "BMP_WEX_HSI2_GS_FLAG_OFF"}}},
        {"the named glideslope flags repeat the numbered frames: hidden", Same{{0x111d, "BMP_WEX_HSI2_GS_FLAG_ON"}}},
        {"the named second-receiver pointer repeats the numbered one", Same{{0x111e, "BMP_WEX_HSI2_TACAN_NEEDLE"}}},
        {"the named first-receiver pointer repeats the numbered one", Same{{0x111f, "BMP_WEX_HSI2_VOR_NEEDLE"}}},
        {"the named selector frames repeat the numbered ones: VOR ILS lit", Same{{0x116e, "BMP_WEX_VOR1_VOR2"}}},
        {"the named selector frames repeat the numbered ones: VOR2 lit", Same{{0x116f, "BMP_WEX_VOR2"}}},

        // Masks.
        {"the HSI's sprites show only inside a disc of 0x010101, columns 122 to 278 and rows 134 to 290",
         Disc{0x1117, {1, 1, 1}, {122, 134, 278, 290}}},
        {"the TO arrow's mask is that disc", Disc{0x1121, {1, 1, 1}, {122, 134, 278, 290}}},
        {"the FROM arrow's mask is that disc", Disc{0x1123, {1, 1, 1}, {122, 134, 278, 290}}},
        {"the attitude sphere shows through a disc of radius about 137 filling its mask",
         Disc{0x110d, {1, 1, 1}, {0, 0, 272, 272}}},
        {"the hundreds drum's window shows the drum all over", Solid{0x1102, {1, 1, 1}}},
        {"the thousands drum's window shows the drum all over", Solid{0x1104, {1, 1, 1}}},
        {"the ten-thousands drum's window shows the drum all over", Solid{0x1106, {1, 1, 1}}},
        {"the ball's tube is open in the middle", Exact{0x1172, {170, 0, 180, 88}, {1, 1, 1}, 11 * 89}},
        {"the ball's tube is closed at its rounded ends: top left", Count{0x1172, {0, 0, 3, 3}, black, 16}},
        {"the ball's tube is closed at its rounded ends: bottom right", Count{0x1172, {347, 85, 350, 88}, black, 16}},
        {"the ball's tube mask is only black and 0x010101", Count{0x1172, kWhole, not_mask, 0, 0}},

        // Lamp and frame colours.
        {"the marker lamp's frame 0 is a dark grey (50, 50, 50) face", Covers{0x115c, kKeyFace, {50, 50, 50}, 0.5}},
        {"the marker lamp's frame 0 is lettered grey (128, 128, 128)", Exact{0x115c, kKeyFace, {128, 128, 128}, 150}},
        {"the marker lamp's frame 1 is a blue (0, 0, 255) face", Covers{0x115d, kKeyFace, {0, 0, 255}, 0.5}},
        {"the marker lamp's frame 1 is lettered light cyan (128, 255, 255)",
         Exact{0x115d, kKeyFace, {128, 255, 255}, 150}},
        {"the marker lamp's frame 2 is an amber (163, 80, 5) face", Covers{0x115e, kKeyFace, {163, 80, 5}, 0.5}},
        {"the marker lamp's frame 2 is lettered orange (255, 128, 64)", Exact{0x115e, kKeyFace, {255, 128, 64}, 150}},
        {"the marker lamp's frame 3 is a light grey (178, 178, 178) face",
         Covers{0x115f, kKeyFace, {178, 178, 178}, 0.5}},
        {"the marker lamp's frame 3 is lettered yellow (255, 255, 0)", Exact{0x115f, kKeyFace, {255, 255, 0}, 150}},
        {"the empty key is a light grey rounded frame", Count{0x115b, kKeyRim, light_grey, 400}},
        {"the empty key's face is dark grey", Count{0x115b, kKeyFace, dark_grey, 120 * 120 * 9 / 10}},
        {"the air brake key's unlit frame has a grey caption", Count{0x1161, kKeyFace, grey, 150}},
        {"the air brake key lights amber", Count{0x1162, kKeyFace, amber, 120 * 120 / 2}},
        {"the undercarriage key's unlit frame has a grey caption", Count{0x1164, kKeyFace, grey, 150}},
        {"the undercarriage key lights red", Count{0x1165, kKeyFace, red, 120 * 120 / 2}},
        {"the ice key's unlit frame has a grey caption", Count{0x1167, kKeyFace, grey, 150}},
        {"the ice key lights amber", Count{0x1168, kKeyFace, amber, 120 * 120 / 2}},
        {"the selector's frame 0 has VOR ILS bright green", Count{0x116e, kKeyUpper, bright_green, 150}},
        {"the selector's frame 0 has VOR2 dark green", Count{0x116e, kKeyLower, dark_green, 150}},
        {"the selector's frame 0 lights nothing in its lower half", Count{0x116e, kKeyLower, bright_green, 0, 0}},
        {"the selector's frame 1 has VOR ILS dark green", Count{0x116f, kKeyUpper, dark_green, 150}},
        {"the selector's frame 1 lights nothing in its upper half", Count{0x116f, kKeyUpper, bright_green, 0, 0}},
        {"the selector's frame 1 has VOR2 bright green", Count{0x116f, kKeyLower, bright_green, 150}},
        {"HSI SEL lit: HSI bright orange", Count{0x116a, kKeyUpper, orange, 150}},
        {"HSI SEL lit: SEL bright green", Count{0x116a, kKeyLower, bright_green, 150}},
        {"HSI SEL unlit: HSI dark orange", Count{0x116b, kKeyUpper, dark_orange, 150}},
        {"HSI SEL unlit: HSI lights no bright orange", Count{0x116b, kKeyUpper, orange, 0, 0}},
        {"HSI SEL unlit: SEL dark green", Count{0x116b, kKeyLower, dark_green, 150}},
        {"HSI SEL unlit: SEL lights no bright green", Count{0x116b, kKeyLower, bright_green, 0, 0}},
        {"the autothrottle's light frame 0 is all pure black", Solid{0x1179, {0, 0, 0}}},
        {"the autothrottle's light frame 1 is all pure green", Solid{0x117a, {0, 255, 0}}},
        {"the HSI's NAV flag frame 0 is all black", Solid{0x111a, {0, 0, 0}}},
        {"the HSI's NAV flag frame 1 is a red flag", Count{0x111b, kWhole, red, 16 * 126 / 4}},
        {"the HSI's NAV flag frame 1 has white stripes and letters", Count{0x111b, kWhole, white, 16 * 126 / 10}},
        {"the HSI's VERT flag frame 0 is a red flag", Count{0x111c, kWhole, red, 14 * 126 / 4}},
        {"the HSI's VERT flag frame 0 has white stripes and letters", Count{0x111c, kWhole, white, 14 * 126 / 10}},
        {"the HSI's VERT flag frame 1 is all black", Solid{0x111d, {0, 0, 0}}},
        {"the traffic display's page 0 is all black", Solid{0x112a, {0, 0, 0}}},
        {"the traffic page covers a disc of radius 140 about the picture's centre", OpaqueDisc{0x112b, 160, 160, 140}},
        {"the second traffic page is the same disc", OpaqueDisc{0x112c, 160, 160, 140}},
        {"the traffic page's rings of dots are green", Count{0x112b, kWhole, green, 200}},
        {"the traffic display's standby page is lettered green", Count{0x1129, {80, 80, 324, 320}, green, 500}},
        {"the traffic display's left push button is white, about 37, 306",
         Count{0x1129, {29, 298, 45, 314}, white, 60}},
        {"the traffic display's lower left push button is white, about 95, 367",
         Count{0x1129, {87, 359, 103, 375}, white, 60}},
        {"the traffic display's lower right push button is white, about 308, 367",
         Count{0x1129, {300, 359, 316, 375}, white, 60}},
        {"the traffic display's right push button is white, about 365, 306",
         Count{0x1129, {357, 298, 373, 314}, white, 60}},

        // Arrow and bar spans on the HSI.
        {"the TO arrow is a white triangle in columns 101 to 123, rows 64 to 85",
         Drawn{0x1120, {101, 64, 123, 85}, white, 0.6}},
        {"the FROM arrow is a white triangle in columns 101 to 123, rows 138 to 159",
         Drawn{0x1122, {101, 138, 123, 159}, white, 0.6}},
        {"the deviation bar is yellow, columns 109 to 115 and rows 64 to 160",
         Drawn{0x1116, {109, 64, 115, 160}, yellow, 0.9}},
        {"the heading bug is a yellow notch in rows 0 to 11", Drawn{0x1114, {kAny, 0, kAny, 11}, yellow, 0.5}},
        {"the glideslope pointer is a yellow triangle in columns 0 to 13", Drawn{0x1118, {0, 0, 13, 12}, yellow, 0.5}},

        // Colours named for legends and symbols.
        {"the HSI face's VOR 2 legend at the lower left comes with a red triangle",
         Count{0x1110, {60, 300, 170, 390}, red, 40}},
        {"the HSI face's VOR legend at the lower right comes with a cyan symbol",
         Count{0x1110, {230, 300, 340, 390}, cyan, 40}},
        {"the HSI face's lubber mark at the top of the card is yellow", Count{0x1110, {190, 70, 212, 99}, yellow, 40}},
        {"the HSI face's lubber mark at the bottom of the card is yellow",
         Count{0x1110, {190, 323, 212, 352}, yellow, 40}},
        {"the HSI face's MILES window has an orange decimal point at about 131, 91",
         Count{0x1110, {127, 87, 135, 95}, orange, 6}},
        {"the HSI face is see-through in the middle", Count{0x1110, {166, 176, 236, 246}, drawn, 0, 0}},
        {"the HSI's compass card is see-through inside its ring", Count{0x1113, {60, 60, 163, 163}, drawn, 0, 0}},
        {"the HSI's compass card is a ring from radius 80 to 112", Ring{0x1113, 111, 111, 80, 112}},
        {"the HSI's course ring has white deviation dots and a centre circle",
         Count{0x1111, {15, 85, 165, 95}, white, 60}},
        {"the second-receiver pointer is see-through between its head and tail",
         Count{0x111e, {0, 60, 31, 160}, drawn, 0, 0}},
        {"the first-receiver pointer is see-through between its head and tail",
         Count{0x111f, {0, 60, 31, 160}, drawn, 0, 0}},
        {"the HSI's course arrow head stands yellow at the ring's top edge",
         Count{0x1111, {80, 0, 100, 20}, yellow, 40}},
        {"the HSI's course arrow tail stands yellow at the ring's bottom edge",
         Count{0x1111, {80, 160, 100, 179}, yellow, 20}},
        {"the HSI's course ring is an opaque disc about 155 across", OpaqueDisc{0x1111, 90, 90, 77.5, false}},
        {"the HSI's second-receiver bearing pointer is magenta", Count{0x111e, kWhole, magenta, 100}},
        {"the HSI's second-receiver bearing pointer shows no red", Count{0x111e, kWhole, red, 0, 0}},
        {"the HSI's first-receiver bearing pointer is cyan", Count{0x111f, kWhole, cyan, 100}},
        {"the HSI's CRS knob carries a small yellow course arrow", Count{0x1112, kWhole, yellow, 10}},
        {"the HSI's HDG knob carries a small yellow heading bug", Count{0x1115, kWhole, yellow, 10}},
        {"the HSI's aircraft symbol is white", Count{0x1119, kWhole, white, 100}},
        {"the airspeed marker is pure black but for its tip at the right end",
         Count{0x110a, {0, 0, 330, 48}, drawn, 0, 0}},
        {"the airspeed marker's tip is orange (255, 128, 64)", Exact{0x110a, {331, 0, 390, 48}, {255, 128, 64}, 150}},
        {"the airspeed pointer is white, right of the centre", Count{0x1109, {290, 190, 370, 209}, white, 100}},
        {"the airspeed pointer's disk is cut away beside the pointer",
         Count{0x1109, {245, 170, 270, 190}, drawn, 0, 0}},
        {"the airspeed pointer's disk is drawn on the far side", Count{0x1109, {130, 190, 150, 209}, dark_grey, 300}},
        {"the attitude case's opening is pure black about 248, 248", Count{0x110b, {178, 178, 318, 318}, drawn, 0, 0}},
        {"the attitude sphere's ground from row 256 down is dark under its sky",
         Darker{0x110c, {200, 226, 311, 255}, {200, 256, 311, 285}, 30}},
        {"the attitude case has white bank-scale marks and index on its lower arc",
         Count{0x110b, {120, 370, 376, 470}, white, 150}},
        {"the attitude sphere carries a white pitch ladder", Count{0x110c, {180, 140, 332, 372}, white, 300}},
        {"the bank pointer has a white wedge at its bottom", Count{0x110f, {20, 200, 79, 270}, white, 20}},
        {"the miniature aircraft is yellow", Count{0x110e, kWhole, yellow, 300}},
        {"the miniature aircraft's dot is yellow at x 135", Count{0x110e, {135, 0, 135, 30}, yellow, 3}},
        {"the altimeter drums are white digits on dark grey: hundreds", Count{0x1101, kWhole, dark_grey, 36 * 589 / 3}},
        {"the altimeter drums' digits are white: hundreds", Count{0x1101, kWhole, white, 2000}},
        {"the altimeter drums are white digits on dark grey: thousands",
         Count{0x1103, kWhole, dark_grey, 36 * 538 / 3}},
        {"the altimeter drums' digits are white: thousands", Count{0x1103, kWhole, white, 2000}},
        {"the altimeter's pointer is a white arrow above its pivot", Count{0x1107, {0, 0, 16, 170}, white, 150}},
        {"the altimeter's pointer has a dark tail below its pivot, not white",
         Count{0x1107, {0, 185, 16, 349}, white, 0, 0}},
        {"the altimeter's dial has a white box lettered 00 right of the drums",
         Count{0x1100, {200, 150, 300, 250}, white, 800}},
        {"the vertical speed needle is white right of its hub", Count{0x1188, {250, 20, 399, 60}, white, 150}},
        {"the turn needle has a white tip", Count{0x1173, {0, 0, 41, 60}, white, 40}},
        {"the turn indicator's ball is grey", Count{0x1171, kWhole, any_grey, 1500}},
        {"the dials' common needle is a white pointer right of its hub",
         Count{0x1132, {230, 185, 399, 214}, white, 100}},
        {"the fuel needles are a white pointer right of their hub", Count{0x112f, {50, 15, 168, 40}, white, 100}},
        {"the fuel flow needle is a white pointer tip towards the right", Count{0x115a, {60, 0, 132, 41}, white, 60}},
        {"the angle of attack dial has a red band near the top", Count{0x1156, {100, 20, 420, 240}, red, 150}},
        {"the RPM dial has a green band", Count{0x1131, kWhole, green, 150}},
        {"the torque dial has a red mark at 100", Count{0x1133, kWhole, red, 30}},
        {"the oil temperature dial has a red band", Count{0x1135, kWhole, red, 150}},
        {"the oil temperature dial has an amber band", Count{0x1135, kWhole, amber, 150}},
        {"the oil temperature dial has a green band", Count{0x1135, kWhole, green, 150}},
        {"the oil pressure dial has an amber band", Count{0x1137, kWhole, amber, 150}},
        {"the oil pressure dial has a green band", Count{0x1137, kWhole, green, 150}},
        {"the oxygen dial has a red wedge just below nine o'clock", Count{0x1144, {0, 200, 220, 320}, red, 60}},
        {"the clock's bezel ring is pure black inside", Count{0x1184, {128, 134, 268, 274}, drawn, 0, 0}},
        {"the clock's bezel has a white triangle at the top", Count{0x1184, {178, 0, 218, 40}, white, 30}},
        {"the clock's hour hand is white", Count{0x1181, kWhole, white, 300}},
        {"the clock's minute hand is white", Count{0x1182, kWhole, white, 300}},
        {"the stopwatch's seconds hand is white", Count{0x1151, kWhole, white, 100}},
        {"the stopwatch's minutes hand is white", Count{0x1152, kWhole, white, 100}},
    };
    return kFacts;
}

// [SECTION] Holding a fact against the module ------------------------------------------

class Pictures {
public:
    // The picture, or null when the module lacks it or it does not decode.
    const Dib* get(const Ref& r, std::string& why) {
        const std::string label = r.label();
        // Decoding happens once per label, which matters because many rows ask about the same
        // picture. A number and a name are different keys, even when their pictures are equal.
        if (auto it = cache_.find(label); it != cache_.end()) return &it->second;
        // A resource number is passed in the place of a name pointer, which is what
        // MAKEINTRESOURCEA packs; it has to fit in 16 bits.
        const auto bytes = wex::wineres::bitmap_bytes(r.name ? r.name : MAKEINTRESOURCEA(static_cast<WORD>(r.id)));
        if (bytes.empty()) {
            why = label + " is not in the module";
            return nullptr;
        }
        // decode_dib runs before anything is stored, so a picture that fails to decode leaves no
        // entry, and a later fact that asks for it tries again and reports the reason itself. Only
        // DibError becomes a message; other exceptions pass through.
        try {
            return &cache_.emplace(label, wex::decode_dib(bytes, label)).first->second;
        } catch (const wex::DibError& e) {
            why = e.what();
            return nullptr;
        }
    }

private:
    // A std::map does not move its entries when others are added, so a pointer returned by get
    // stays good. Same relies on it: it holds the first picture while loading the rest.
    std::map<std::string, Dib> cache_;
};

// kWhole on a 400 x 400 picture becomes 0, 0, 399, 399. A box wholly outside comes back with its
// end before its start, which the counting loops treat as empty.
Box clipped(Box b, const Dib& d) {
    return {std::max(0, b.x0), std::max(0, b.y0), std::min(d.width - 1, b.x1), std::min(d.height - 1, b.y1)};
}

// Takes a std::function so that both the plain colour tests and lambdas that capture a row's exact
// colour fit.
int count_in(const Dib& d, Box b, const std::function<bool(Rgb)>& is) {
    // Clipping comes before the loops: callers pass kWhole and boxes larger than the picture, and
    // at() must get only coordinates inside it.
    b = clipped(b, d);
    int n = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) n += is(d.at(x, y));
    return n;
}

std::string box_text(Box b) {
    std::ostringstream o;
    o << "columns " << b.x0 << ".." << b.x1 << ", rows " << b.y0 << ".." << b.y1;
    return o.str();
}

std::string rgb_text(Rgb c) {
    std::ostringstream o;
    // The conversions make the channels print as numbers; a byte-sized channel would otherwise go
    // to the stream as a character.
    o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
    return o.str();
}

// The bounding box of the pixels `is` picks, or none.
std::optional<Box> extent(const Dib& d, Is is) {
    // Starts inside out, so the first picked pixel sets all four sides: picks at (5, 7) and (3, 9)
    // give columns 3 to 5 and rows 7 to 9.
    Box b{1 << 30, 1 << 30, -1, -1};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (is(d.at(x, y))) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    // x1 is still -1 only when no pixel was picked, since any pick raises it to 0 or more.
    if (b.x1 < 0) return std::nullopt;
    return b;
}

// Holds one fact: an empty string, or what is wrong.
struct Holder {
    // Held by reference: a Holder is made afresh for each fact, while the decoded pictures carry
    // over from one fact to the next.
    Pictures& pictures;

    std::string operator()(const Size& f) const {
        std::string why;
        for (const Ref& r : f.pictures) {
            // why is filled only when get returns null, so it is returned only in that case; the
            // overloads below follow the same pattern.
            const Dib* d = pictures.get(r, why);
            if (!d) return why;
            // The first picture that differs ends the check, and the message gives its real size
            // and depth.
            if (d->width != f.w || d->height != f.h || d->bits_per_pixel != f.bpp) {
                std::ostringstream o;
                o << r.label() << " is " << d->width << " x " << d->height << ", " << d->bits_per_pixel << "-bit";
                return o.str();
            }
        }
        return "";
    }

    std::string operator()(const Same& f) const {
        std::string why;
        const Dib* first = pictures.get(f.pictures.front(), why);
        if (!first) return why;
        for (size_t i = 1; i < f.pictures.size(); ++i) {
            const Dib* d = pictures.get(f.pictures[i], why);
            if (!d) return why;
            // Sizes are compared before pixels, because the loop below reads both pictures at the
            // same coordinates, which have to exist in each.
            if (d->width != first->width || d->height != first->height)
                return f.pictures[i].label() + " is not the size of " + f.pictures.front().label();
            int differ = 0;
            // Resolved colours are compared, so two pictures are the same when they look the same.
            // The count covers the whole picture, which tells a stray pixel from a different
            // image.
            for (int y = 0; y < d->height; ++y)
                for (int x = 0; x < d->width; ++x) differ += !(d->at(x, y) == first->at(x, y));
            if (differ)
                return f.pictures[i].label() + " differs from " + f.pictures.front().label() + " in " +
                       std::to_string(differ) + " pixels";
        }
        return "";
    }

    std::string operator()(const Solid& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        // Counts the matches and subtracts, so one wrong pixel anywhere is enough to fail, and the
        // message tells how many there are.
        const int other = d->width * d->height - count_in(*d, kWhole, [&](Rgb c) { return c == f.colour; });
        return other ? std::to_string(other) + " pixels are not " + rgb_text(f.colour) : "";
    }

    std::string operator()(const Disc& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        // Has to come first: once nothing but black and the window colour is left, drawn picks
        // exactly the window, and the extent and area below can use it.
        const int stray = count_in(*d, kWhole, [&](Rgb c) { return !(c == f.colour) && !black(c); });
        if (stray) return std::to_string(stray) + " pixels are neither black nor " + rgb_text(f.colour);
        const auto lit = extent(*d, drawn);
        if (!lit) return "no window at all";
        const Box b = *lit;
        // For the HSI masks the span must be exactly columns 122 to 278 and rows 134 to 290; one
        // column more or less fails.
        if (b.x0 != f.span.x0 || b.x1 != f.span.x1 || b.y0 != f.span.y0 || b.y1 != f.span.y1)
            return "the window spans " + box_text(b);
        // A disc, not a square or a ring: its area, and its middle row and
        // column open from edge to edge.
        const double r = (b.x1 - b.x0 + 1) / 2.0;
        const int area = count_in(*d, kWhole, drawn);
        const double disc = 3.14159265 * r * r;
        // Columns 122 to 278 are 157 wide, so r is 78.5 and a disc holds about 19359 pixels; 2
        // percent allows about 387 either way for the stepped edge. A filled square of that width
        // has 24649 and fails.
        if (std::abs(area - disc) > disc * 0.02)
            return "the window holds " + std::to_string(area) + " pixels, a disc that wide " +
                   std::to_string(int(disc));
        // The middle of 122 to 278 is column 200, and of 134 to 290 row 212. A box one pixel high
        // or wide counts a single line, which must be drawn over its full length.
        const int mid_y = (b.y0 + b.y1) / 2, mid_x = (b.x0 + b.x1) / 2;
        if (count_in(*d, {b.x0, mid_y, b.x1, mid_y}, drawn) != b.x1 - b.x0 + 1 ||
            count_in(*d, {mid_x, b.y0, mid_x, b.y1}, drawn) != b.y1 - b.y0 + 1)
            return "the window is not open across its middle";
        return "";
    }

    std::string operator()(const Drawn& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        // Taken over the whole picture, so a stray pixel far from the shape widens the extent and
        // fails the fact.
        const auto b = extent(*d, drawn);
        if (!b) return "nothing is drawn";
        // A side stated as kAny passes whatever was found: the heading bug's row checks only rows
        // 0 and 11 and leaves its columns open.
        const auto off = [](int is, int stated) { return stated != kAny && is != stated; };
        if (off(b->x0, f.span.x0) || off(b->x1, f.span.x1) || off(b->y0, f.span.y0) || off(b->y1, f.span.y1))
            return "what is drawn spans " + box_text(*b);
        // Both counts run over the whole picture; the extent check has already shown that the
        // drawn pixels lie within the stated sides.
        const int all = count_in(*d, kWhole, drawn), of = count_in(*d, kWhole, f.is);
        // With 200 drawn pixels and a share of 0.6, 120 of the colour pass and 119 fail.
        if (of < all * f.share)
            return std::to_string(of) + " of its " + std::to_string(all) + " pixels are of the colour";
        return "";
    }

    std::string operator()(const Count& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        const int n = count_in(*d, f.box, f.is);
        // Both limits are inclusive, so 0, 0 passes only when the colour is absent. The message
        // below shows the clipped box, the area really counted.
        if (n < f.least || n > f.most)
            return std::to_string(n) + " pixels of the colour in " + box_text(clipped(f.box, *d)) + ", expected " +
                   std::to_string(f.least) +
                   (f.most == f.least     ? ""
                    : f.most == (1 << 30) ? " or more"
                                          : " to " + std::to_string(f.most));
        return "";
    }

    std::string operator()(const Covers& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        // Clipped here and not only inside count_in, because the area used as the base of the
        // share has to be that of the pixels really looked at.
        const Box b = clipped(f.box, *d);
        const int all = (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1);
        const int n = count_in(*d, b, [&](Rgb c) { return c == f.colour; });
        // On the 120 x 120 key face with a share of 0.5, 7200 matching pixels pass and 7199 fail.
        if (n < all * f.share)
            return std::to_string(n) + " of " + std::to_string(all) + " pixels in " + box_text(b) + " are " +
                   rgb_text(f.colour);
        return "";
    }

    std::string operator()(const Exact& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        const int n = count_in(*d, f.box, [&](Rgb c) { return c == f.colour; });
        // A least equal to the box's area demands that all of it match: for the ball's tube,
        // columns 170 to 180 by rows 0 to 88 are 11 * 89, or 979 pixels.
        if (n < f.least)
            return std::to_string(n) + " pixels of " + rgb_text(f.colour) + " in " + box_text(clipped(f.box, *d));
        return "";
    }

    std::string operator()(const OpaqueDisc& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        const double r = f.r;
        int holes = 0, outside = 0;
        for (int y = 0; y < d->height; ++y)
            for (int x = 0; x < d->width; ++x) {
                // The half pixel moves the measurement to the pixel's centre, to match a centre
                // given on pixel borders; without it the disc would sit half a pixel off.
                const double dist = std::hypot(x + 0.5 - f.cx, y + 0.5 - f.cy);
                // For a radius of 140 nothing within 138 may be black, and nothing beyond 141 may
                // be drawn. The band between is not judged, as the edge's pixels can fall either
                // way.
                if (dist < r - 2) holes += black(d->at(x, y));
                if (f.alone && dist > r + 1) outside += !black(d->at(x, y));
            }
        // Holes are reported ahead of strays, so a picture with both shows only the first until
        // that is put right.
        if (holes) return std::to_string(holes) + " see-through pixels inside the disc";
        if (outside) return std::to_string(outside) + " pixels drawn outside the disc";
        return "";
    }

    std::string operator()(const Ring& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        int holes = 0;
        for (int y = 0; y < d->height; ++y)
            for (int x = 0; x < d->width; ++x) {
                const double dist = std::hypot(x + 0.5 - f.cx, y + 0.5 - f.cy);
                // Strict on both sides, a pixel in from each edge. Only black pixels within the
                // band count against the fact; what is drawn inside or outside the ring is not
                // looked at.
                if (dist > f.inner + 1 && dist < f.outer - 1) holes += black(d->at(x, y));
            }
        return holes ? std::to_string(holes) + " see-through pixels in the ring" : "";
    }

    std::string operator()(const Darker& f) const {
        std::string why;
        const Dib* d = pictures.get(f.picture, why);
        if (!d) return why;
        // The average luminance of a box after clipping. The box has to overlap the picture, since
        // the sum is divided by the number of pixels visited.
        const auto mean = [&](Box b) {
            b = clipped(b, *d);
            double sum = 0;
            int n = 0;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x, ++n) sum += luminance(d->at(x, y));
            return sum / n;
        };
        const double light = mean(f.light), dark = mean(f.dark);
        // With by = 30 and a light mean of 120, a dark mean of 90 passes and 91 fails. The means
        // are compared unrounded; only the message cuts them to whole levels.
        if (dark > light - f.by)
            return "mean levels " + std::to_string(int(light)) + " above and " + std::to_string(int(dark)) + " below";
        return "";
    }
};

TEST(PictureFacts, TheModuleHoldsEveryStatedFact) {
    // Fatal, because without a module each row would only repeat that its picture is missing.
    ASSERT_NE(wex::wineres::g_module, nullptr) << "no module loaded";
    // One cache for the whole run, so a picture named by several rows is decoded once.
    Pictures pictures;
    // The visit picks the overload for the kind the row holds, and an empty string means that the
    // fact stands. As the check is not fatal, one run reports all the rows that fail, each with
    // its own text.
    for (const Fact& f : facts()) EXPECT_EQ(std::visit(Holder{pictures}, f.check), "") << f.says;
}

}  // namespace
