// Picture probes on the engine and fuel dials as the host runs them and the
// renderer draws them with the build's own art: the needles' tips lie where the
// readings put them on the faces, and the fuel counter lights its digits in
// its own amber inside its window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "elements/bitmap_ids.h"
#include "sim/tokens.h"
#include "tests/support/pictures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The direction of a table point from a pivot, and a fraction of the clockwise
// turn from one point to the next: the readings' angles from the faces' marks.
double toward(kit::Point pivot, kit::Point p) {
    double d = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180 / kPi;
    return d < 0 ? d + 360 : d;
}
double between(kit::Point pivot, kit::Point a, kit::Point b, double t) {
    const double da = toward(pivot, a);
    const double turn = std::fmod(toward(pivot, b) - da + 360, 360);
    return da + t * turn;
}

class EnginePicture : public kit::PictureTest {};

TEST_F(EnginePicture, EngineNeedleTipsOnTheirMarks) {
    expect_drawn({wex::kBmpTorqueBackground, wex::kBmpTorqueNeedle, wex::kBmpJetEgtBackground, wex::kBmpJetEgtNeedle,
                  wex::kBmpOilTempBackground, wex::kBmpOilTempNeedle});
    const kit::Point pivot{221, 221};
    const double r = kit::reach_right(bitmap(wex::kBmpTorqueNeedle), 199, 199) - 10;
    ASSERT_GT(r, 150) << "no white pointer along the engine needle's pivot row";

    const kit::TipCase torque[] = {
        {1.0, toward(pivot, {366, 196}), 0},  // the red 100 mark
        {0.5, between(pivot, {94, 294}, {366, 196}, 0.5), 1.0},
    };
    expect_tips(host->add_gauge("WEXTorque"), token::engine_torque, pivot, r, kit::Pointing::Right, torque, "torque");

    const kit::TipCase jet_egt[] = {
        {1492, between(pivot, {342, 127}, {348, 286}, 1 / 12.0), 900},  // a twelfth of the way from 8 to 20
        {300, toward(pivot, {149, 340}), 1492},                         // below the scale, at rest
    };
    expect_tips(host->add_gauge("JETEGT"), token::exhaust_gas_temperature, pivot, r, kit::Pointing::Right, jet_egt,
                "jet EGT");

    const kit::TipCase oil_temp[] = {
        {402, toward(pivot, {76, 192}), 600},  // -50, the first mark
        {582, toward(pivot, {271, 81}), 402},  // 50
    };
    expect_tips(host->add_gauge("WEXOilTemp"), token::oil_temperature, pivot, r, kit::Pointing::Right, oil_temp,
                "oil temperature");
}

TEST_F(EnginePicture, FuelNeedlesCrossTheirScales) {
    expect_drawn({wex::kBmpFuelBackground, wex::kBmpFuelLeftNeedle, wex::kBmpFuelRightNeedle});
    const kit::Point pivot{221, 221};
    const double r = kit::reach_right(bitmap(wex::kBmpFuelLeftNeedle), 24, 28) - 10;
    ASSERT_GT(r, 110);
    const int fuel = host->add_gauge("WEXFuel");
    const kit::TipCase left[] = {
        {8388600, toward(pivot, {149, 120}), 0},  // P full: up the left side
        {0, toward(pivot, {149, 318}), 8388600},
    };
    expect_tips(fuel, token::fuel_left, pivot, r, kit::Pointing::Right, left, "P needle");
    const kit::TipCase right[] = {
        {8388600, toward(pivot, {292, 122}), 0},  // S full: up the right side
        {0, toward(pivot, {292, 318}), 8388600},
    };
    expect_tips(fuel, token::fuel_right, pivot, r, kit::Pointing::Right, right, "S needle");
}

TEST_F(EnginePicture, FuelFlowTipAndCounterDigits) {
    expect_drawn({wex::kBmpFuelFlowBackground, wex::kBmpFuelFlowNeedle});
    const kit::Point pivot{232, 232};
    const double r = kit::reach_right(bitmap(wex::kBmpFuelFlowNeedle), 0, 21) - 8;
    ASSERT_GT(r, 100);
    const int flow = host->add_gauge("WEXFuelFlow");
    const kit::TipCase cases[] = {
        {448, between(pivot, {113, 299}, {338, 297}, 0.5), 0},  // 2, at the top
        {2000, toward(pivot, {338, 297}), 448},                 // held at 4
    };
    expect_tips(flow, token::fuel_flow, pivot, r, kit::Pointing::Right, cases, "fuel flow");

    // The counter's amber (0x0080ff as 0xBBGGRR): lit segments inside its box,
    // more of them for 888 than for 1, and none outside the box.
    auto lit = [&](double remaining, bool inside) {
        host->sim().set(token::fuel_remaining, remaining);
        const wex::Image img = show(flow);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool in_box = x >= 146 && x < 146 + 163 && y >= 317 && y < 317 + 70;
                if (in_box == inside && kit::near(img.argb(x, y), 0xff8000, 40)) ++n;
            }
        return n;
    };
    const int eights = lit(888 / 3.5 + 0.01, true);
    const int one = lit(0.5, true);
    EXPECT_GT(one, 20);
    EXPECT_GT(eights, 3 * one);
    EXPECT_EQ(lit(888 / 3.5 + 0.01, false), 0);
}

}  // namespace
