// Scenario files: what a good one does, and bad ones refused whole with the
// file, the line and the reason.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/fixture_gauges.h"
#include "host/runtime/host.h"
#include "host/workbench/scenario.h"

namespace {

class Scenarios : public ::testing::Test {
protected:
    void SetUp() override { fixture::handler_a_calls = 0; }
    fixture::Sizes sizes;
    wex::Host host{&fixture::linkage, &ImportTable, sizes};
};

// Sets, a ramp, a held click on a repeating rectangle, a key and a last click.
const char* const kFlight = R"(
tick_rate = 10
end = 12

[[event]]
time = 0
set = { airspeed = 120, 81 = 90, nav1_standby_frequency = "110.50", nav2_standby_frequency = 0x1225 }

[[event]]
time = 1
ramp = { altitude = 1000 }
over = 10

[[event]]
time = 2
click = { gauge = "FixMouse", x = 45, y = 15, hold = 0.5 }

[[event]]
time = 3
key = "nav2_standby_50khz_up"

[[event]]
time = 6
click = { gauge = "FixMouse", x = 15, y = 15 }
)";

TEST_F(Scenarios, PlaysSetsRampsClicksAndKeysInTime) {
    const auto sc = wex::Scenario::parse(kFlight, "flight.toml");
    EXPECT_DOUBLE_EQ(sc.length(), 12);
    sc.play(host, 6);
    EXPECT_NEAR(host.time(), 6, 1e-9);
    EXPECT_DOUBLE_EQ(host.sim().value(61), 120);
    EXPECT_DOUBLE_EQ(host.sim().value(81), 90);
    EXPECT_EQ(host.sim().int_value(872), 0x1050);
    EXPECT_EQ(host.sim().int_value(873), 0x1230);
    EXPECT_NEAR(host.sim().value(74), 500, 1e-6);  // half-way up the ramp
    EXPECT_DOUBLE_EQ(host.sim().value(855), 5);    // five repeats in half a second
    EXPECT_EQ(fixture::handler_a_calls, 1);
    EXPECT_DOUBLE_EQ(host.tick_rate(), 10);
    EXPECT_EQ(host.find_instance("FixMouse") > 0, true);

    // Played again on a fresh host it does exactly the same.
    wex::Host again(&fixture::linkage, &ImportTable, sizes);
    sc.play(again, 6);
    EXPECT_EQ(again.sim().key_log().size(), host.sim().key_log().size());
    EXPECT_DOUBLE_EQ(again.sim().value(74), host.sim().value(74));
}

// Played a stretch at a time, the way `wexpanel play` takes frames between
// stretches, a scenario does what one play() does: the same key events in the
// same order, the same values, the held button down across stretches until its
// hold is over.
TEST_F(Scenarios, PlayedInStretchesLikeInOneGo) {
    const auto sc = wex::Scenario::parse(kFlight, "flight.toml");
    sc.play(host, 6);

    wex::Host stepped(&fixture::linkage, &ImportTable, sizes);
    const int handler_calls_before = fixture::handler_a_calls;
    wex::ScenarioPlayer player(stepped, sc);
    EXPECT_DOUBLE_EQ(stepped.tick_rate(), 10);
    for (int i = 0; i <= 60; ++i) {
        player.advance_to(i / 10.0);
        EXPECT_NEAR(stepped.time(), i / 10.0, 1e-9) << i;
        // Pressed at 2 s for half a second; the click at 6 s has no hold.
        EXPECT_EQ(stepped.held(), i >= 20 && i < 25) << i;
    }
    player.finish();
    EXPECT_FALSE(stepped.held());

    ASSERT_EQ(stepped.sim().key_log().size(), host.sim().key_log().size());
    for (size_t i = 0; i < host.sim().key_log().size(); ++i) {
        EXPECT_EQ(stepped.sim().key_log()[i].event, host.sim().key_log()[i].event) << i;
        EXPECT_EQ(stepped.sim().key_log()[i].parameter, host.sim().key_log()[i].parameter) << i;
    }
    for (int32_t token : {61, 74, 81, 855})
        EXPECT_DOUBLE_EQ(stepped.sim().value(token), host.sim().value(token)) << token;
    EXPECT_EQ(stepped.sim().int_value(873), host.sim().int_value(873));
    EXPECT_EQ(fixture::handler_a_calls - handler_calls_before, 1);

    // Asking for a time already played plays nothing new.
    const size_t logged = stepped.sim().key_log().size();
    player.advance_to(3);
    EXPECT_NEAR(stepped.time(), 6, 1e-9);
    EXPECT_EQ(stepped.sim().key_log().size(), logged);
}

// The simulator steps on its own moments (ticks, repeats, events, releases),
// never to a time it is looked at: played in stretches that end between
// ticks, at any rate, the same numbers to the last bit as in one go; the clock
// stands at the last tick or repeat by the stretch's end; and an event at a
// tick's moment comes before that tick's update.
TEST_F(Scenarios, StretchesBetweenTicksSplitNoStep) {
    // Lagging quantities (the airspeed after the throttle, the engine after
    // its lever, the flaps after theirs) as well as straight ramps, and a
    // press held across stretches.
    const auto sc = wex::Scenario::parse(R"(
tick_rate = 10
end = 9

[[event]]
time = 0
set = { airspeed = 80, engine_switch = 1 }

[[event]]
time = 0.5
ramp = { throttle = 0.9, power_lever = 1 }
over = 3

[[event]]
time = 1.25
click = { gauge = "FixMouse", x = 45, y = 15, hold = 0.55 }

[[event]]
time = 2.05
key = "flaps_down"

[[event]]
time = 3.33
ramp = { altitude = 1000 }
over = 4
)",
                                         "lag.toml");
    const char* const kTokens[] = {
        "airspeed",      "throttle", "engine_rpm",  "engine_torque", "exhaust_gas_temperature",
        "flap_position", "altitude", "time_of_day", "tick_counter"};
    wex::Host whole(&fixture::linkage, &ImportTable, sizes);
    sc.play(whole, 9);
    for (const double rate : {3.0, 7.0, 24.0}) {
        wex::Host stepped(&fixture::linkage, &ImportTable, sizes);
        wex::ScenarioPlayer player(stepped, sc);
        for (int i = 0; i <= static_cast<int>(9 * rate); ++i) {
            player.advance_to(i / rate);
            const double last_tick = std::floor(i / rate * 10 + 1e-9) / 10;
            EXPECT_GE(stepped.time(), last_tick - 1e-9) << i << " at " << rate;
            EXPECT_LE(stepped.time(), i / rate + 1e-9) << i << " at " << rate;
        }
        player.advance_to(9);
        player.finish();
        EXPECT_EQ(stepped.time(), whole.time()) << rate;
        for (const char* token : kTokens)
            EXPECT_EQ(stepped.sim().value(token), whole.sim().value(token)) << token << " at " << rate;
        EXPECT_EQ(stepped.sim().key_log().size(), whole.sim().key_log().size()) << rate;
    }

    // An event on a tick comes before that tick's update: the gauge's update
    // at 1 s reads the value set at 1 s.
    const auto on_tick =
        wex::Scenario::parse("tick_rate = 10\n[[event]]\ntime = 1\nset = { airspeed = 140 }\n", "on.toml");
    wex::Host at_one(&fixture::linkage, &ImportTable, sizes);
    const int asi = at_one.add_gauge("FixNeedles");
    on_tick.play(at_one, 1);
    EXPECT_EQ(at_one.frame(asi).items.at(2).value, 140);
}

struct BadCase {
    const char* what;
    const char* text;
    int line;
    const char* reason_has;
};

TEST_F(Scenarios, BadInputIsRefusedWholeWithLineAndReason) {
    const BadCase cases[] = {
        {"unknown token", "[[event]]\ntime = 0\nset = { airspeed = 1 }\n[[event]]\ntime = 1\nset = { warp = 9 }\n", 6,
         "unknown token \"warp\""},
        {"bad number", "[[event]]\ntime = 0\nset = { heading = \"north\" }\n", 3, "must be a number"},
        {"not a whole number for a word", "[[event]]\ntime = 0\nset = { nav1_active_frequency = 1.5 }\n", 3,
         "whole number"},
        {"nan", "[[event]]\ntime = 0\nset = { heading = nan }\n", 3, "finite"},
        {"time backwards", "[[event]]\ntime = 5\nset = { heading = 1 }\n\n[[event]]\ntime = 2\nset = { heading = 2 }\n",
         6, "time goes backwards"},
        {"negative time", "[[event]]\ntime = -1\n", 2, "0 seconds or more"},
        {"syntax error", "[[event]]\ntime = 0\nset = { heading = }\n", 3, ""},
        {"unknown key", "[[event]]\ntime = 0\nteleport = true\n", 3, "unknown key \"teleport\""},
        {"ramp without over", "[[event]]\ntime = 0\nramp = { altitude = 5 }\n", 1, "over"},
        {"ramp of a word", "[[event]]\ntime = 0\nramp = { nav1_active_frequency = 5 }\nover = 1\n", 3,
         "cannot be ramped"},
        {"unknown key event", "[[event]]\ntime = 0\nkey = \"eject\"\n", 3, "unknown key event"},
        {"click while held",
         "[[event]]\ntime = 0\nclick = { gauge = \"FixMouse\", x = 45, y = 15, hold = 2 }\n[[event]]\ntime = 1\n"
         "click = { gauge = \"FixMouse\", x = 15, y = 15 }\n",
         6, "still held"},
        // Bytes that are not UTF-8, and characters beyond ASCII where only
        // ASCII may stand (after a value, in a bare key): each range the TOML
        // reader's whitespace test mishandles.
        {"stray continuation byte", "[[event]]\ntime = 0\nset = { alt\x97tude = 1 }\n", 3, "not UTF-8"},
        {"truncated sequence", "# climb\n[[event]]\ntime = 0 \xe2\x82", 3, "not UTF-8"},
        {"overlong form", "[[event]]\ntime = \xc0\xb1\n", 2, "not UTF-8"},
        {"surrogate", "[[event]]\n# \xed\xa0\x80\n", 2, "not UTF-8"},
        {"presentation form in a key", "[[event]]\ntime = 0\nset = { alt\xef\xb0\x80tude = 1 }\n", 3, "U+FC00"},
        {"variation selector after a value", "[[event]]\ntime = 0 \xef\xb8\x8f\n", 2, "U+FE0F"},
        {"accented letter in a key", "[[event]]\ntime = 0\nset = { alt\xc3\xa9tude = 1 }\n", 3, "U+00E9"},
        {"combining mark", "[[event]]\ntime = 0\nset = { nav\xcc\xa0to = 1 }\n", 3, "U+0320"},
        {"ideographic full stop", "[[event]]\ntime = 0\xe3\x80\x82\n", 2, "U+3002"},
        {"no-break space",
         "[[event]]\ntime =\xc2\xa0"
         "0\n",
         2, "U+00A0"},
        // Quotes a bare key runs into: the TOML reader reads no string there,
        // and must never meet the characters it cannot take after them.
        // Brackets with no name after them: the TOML reader asserts there.
        {"brackets and no name", "[[[[", 1, "a table header names its table: [name] or [[name]], not \"[\""},
        {"after a byte-order mark", "\xef\xbb\xbf[\x08'", 1, "a table header names its table"},
        {"a header dotted from nothing", "[[event]]\ntime = 0\n[.a]\n", 3, "not \".\" after the brackets"},
        {"a comment where the name goes", "[[#\n", 1, "not \"#\" after the brackets"},
        {"a line end where the name goes", "[[event]]\ntime = 0\n[\n", 3, "not the end of the line"},
        {"quote run after a bare key", "[[event]]\ntime = 0\nnav1'''''\xef\xbb\xbe!'''\n", 3, ""},
    };
    for (const auto& c : cases) {
        try {
            wex::Scenario::parse(c.text, "bad.toml");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.file(), "bad.toml") << c.what;
            EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
            EXPECT_NE(e.reason().find(c.reason_has), std::string::npos) << c.what << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("bad.toml:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

// An array's brackets may open a line; only a header's are checked for a name.
TEST_F(Scenarios, ArraysAcrossLinesAreNoHeaders) {
    try {
        wex::Scenario::parse("[[event]]\ntime = 1\nnote = [\n[1, 2],\n  [ 3 ]\n]\n", "arrays.toml");
        ADD_FAILURE() << "accepted";
    } catch (const wex::ScenarioError& e) {
        EXPECT_NE(e.reason().find("unknown key \"note\""), std::string::npos) << e.what();
    }
}

// Where the TOML reader's own checks fail (a value it cannot read), the file is
// refused, in every build: never an abort, never read on past the check.
TEST_F(Scenarios, TheTomlReadersOwnChecksRefuseTheFile) {
    for (const char* text : {"# x\ntypeh =1979-05-27T~7~:32:00Z == true\n"}) {
        try {
            wex::Scenario::parse(text, "odd.toml");
            ADD_FAILURE() << text << ": accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.file(), "odd.toml");
            EXPECT_FALSE(e.reason().empty()) << e.what();
        }
    }
}

// The characters refused outside them are kept in comments and strings: an
// airplane emoji with its variation selector, Arabic presentation forms.
TEST_F(Scenarios, AnyCharacterInCommentsAndStrings) {
    const char* texts[] = {
        "# \xe2\x9c\x88\xef\xb8\x8f climb\n[[event]]\ntime = 1\n",
        "[[event]]\ntime = 1 # \xef\xb0\x80 \xc3\xa9\n",
        "\xef\xbb\xbf[[event]]\ntime = 1\n",  // a byte-order mark first
        "[[event]]\ntime = 1\nclick = { gauge = \"WEX\xc3\xa9\", x = 1, y = 1 }\n",
        "[[event]]\ntime = 1\nkey = \"nav2_swap\"\nparameter = 0\n[[event]]\ntime = 2\nnote = '''\n\xef\xb0\x80\n'''\n",
    };
    for (const char* text : texts) {
        try {
            const auto s = wex::Scenario::parse(text, "ok.toml");
            EXPECT_GE(s.length(), 1.0) << text;
        } catch (const wex::ScenarioError& e) {
            // Only an unknown key may be refused here, never the character.
            EXPECT_NE(e.reason().find("unknown key"), std::string::npos) << e.what();
            EXPECT_EQ(e.reason().find("U+"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Scenarios, UnknownGaugeLeavesTheHostUntouched) {
    const auto sc = wex::Scenario::parse(
        "tick_rate = 5\n[[event]]\ntime = 0\nset = { heading = 45 }\n[[event]]\ntime = 1\n"
        "click = { gauge = \"WEXWarp\", x = 1, y = 1 }\n",
        "gauges.toml");
    try {
        sc.play(host);
        ADD_FAILURE() << "played";
    } catch (const wex::ScenarioError& e) {
        EXPECT_EQ(e.line(), 7);
        EXPECT_NE(e.reason().find("WEXWarp"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(host.sim().value(81), 0);
    EXPECT_DOUBLE_EQ(host.time(), 0);
    EXPECT_DOUBLE_EQ(host.tick_rate(), 18);
}

// A click that would do nothing is refused with its line before anything is
// played; so are names that are near misses, with the name meant.
TEST_F(Scenarios, LinesThatWouldDoNothingAreNamed) {
    const BadCase cases[] = {
        {"between two rectangles", "[[event]]\ntime = 1\nclick = { gauge = \"FixMouse\", x = 35, y = 15 }\n", 3,
         "the click at 35,15 hits no mouse rectangle of FixMouse (the nearest is rectangle 3 at 10,10, 20x20)"},
        {"below them", "[[event]]\ntime = 1\nclick = { gauge = \"FixMouse\", x = 45, y = 31 }\n", 3,
         "the click at 45,31 hits no mouse rectangle of FixMouse (the nearest is rectangle 4 at 40,10, 20x20)"},
        {"outside the gauge",
         "[[event]]\ntime = 0\nset = { heading = 45 }\n[[event]]\ntime = 1\n"
         "click = { gauge = \"FixMouse\", x = -1, y = 15 }\n",
         6, "the click at -1,15 lies outside FixMouse ("},
        {"a later click",
         "[[event]]\ntime = 1\nclick = { gauge = \"FixMouse\", x = 15, y = 15 }\n[[event]]\ntime = 2\n"
         "click = { gauge = \"FixMouse\", x = 30, y = 15 }\n",
         6, "the click at 30,15 hits no mouse rectangle"},
    };
    for (const auto& c : cases) {
        const auto sc = wex::Scenario::parse(c.text, "clicks.toml");
        try {
            sc.play(host);
            ADD_FAILURE() << c.what << ": played";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line) << c.what << ": " << e.what();
            EXPECT_EQ(e.reason().rfind(c.reason_has, 0), 0u) << c.what << ": " << e.what();
        }
        EXPECT_DOUBLE_EQ(host.sim().value(81), 0) << c.what;
        EXPECT_DOUBLE_EQ(host.time(), 0) << c.what;
        EXPECT_EQ(host.instances().size(), 0u) << c.what;
        EXPECT_EQ(fixture::handler_a_calls, 0) << c.what;
    }
    // The edges of a rectangle: its left and top edge hit, its right and bottom do not.
    wex::Scenario::parse("[[event]]\ntime = 1\nclick = { gauge = \"FixMouse\", x = 10, y = 10 }\n", "edge.toml")
        .play(host);
    EXPECT_EQ(fixture::handler_a_calls, 1);
    EXPECT_THROW(wex::Scenario::parse("[[event]]\ntime = 1\nclick = { gauge = \"FixMouse\", x = 30, y = 29 }\n",
                                      "edge.toml")
                     .play(host),
                 wex::ScenarioError);

    const BadCase names[] = {
        {"token", "[[event]]\ntime = 0\nset = { altitud = 1 }\n", 3,
         "unknown token \"altitud\" (did you mean \"altitude\"?)"},
        {"key event", "[[event]]\ntime = 0\nkey = \"nav2_swp\"\n", 3,
         "unknown key event \"nav2_swp\" (did you mean \"nav2_swap\"?)"},
        {"nothing near", "[[event]]\ntime = 0\nkey = \"eject\"\n", 3,
         "unknown key event \"eject\" (see 'wexpanel list --events')"},
    };
    for (const auto& c : names) {
        try {
            wex::Scenario::parse(c.text, "names.toml");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line) << c.what;
            EXPECT_EQ(e.reason(), c.reason_has) << c.what;
        }
    }
}

// The work is bounded, not only the time: updates = tick rate x length, with
// both named; the host is left as it was.
TEST_F(Scenarios, WorkBeyondTheBoundIsRefusedNamingRateAndLength) {
    const struct {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"tick_rate = 1000\nend = 86400\n", 1,
         "tick_rate 1000 over 86400 s is 86400000 updates, more than the 2000000"},
        {"end = 10\ntick_rate = 100\n[[event]]\ntime = 25000\n", 2, "tick_rate 100 over 25000 s is 2500000 updates"},
    };
    for (const auto& c : cases) {
        const auto sc = wex::Scenario::parse(c.text, "busy.toml");
        try {
            wex::ScenarioPlayer player(host, sc);
            ADD_FAILURE() << c.text << ": accepted";
        } catch (const wex::ScenarioError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_DOUBLE_EQ(host.tick_rate(), 18);
    }
    // A day at the simulator's own rate, and half an hour at 1000, are within it.
    EXPECT_NO_THROW(wex::ScenarioPlayer(host, wex::Scenario::parse("end = 86400\n", "day.toml")));
    EXPECT_NO_THROW(wex::ScenarioPlayer(host, wex::Scenario::parse("tick_rate = 1000\nend = 1800\n", "fast.toml")));
}

// A ramp from one end of the numbers to the other stays a number all the way,
// and what follows it plays.
TEST_F(Scenarios, RampsAcrossTheWholeRangeStayFinite) {
    const auto sc = wex::Scenario::parse(
        "[[event]]\ntime = 0\nset = { aileron_trim = -1.7e308 }\n\n[[event]]\ntime = 0\nramp = { aileron_trim = 1.7e308 }\n"
        "over = 10\n\n[[event]]\ntime = 5\nramp = { aileron_trim = 0 }\nover = 1\n",
        "wide.toml");
    wex::ScenarioPlayer player(host, sc);
    player.advance_to(2.5);
    EXPECT_TRUE(std::isfinite(host.sim().value(785)));
    EXPECT_LT(host.sim().value(785), -1e307);
    EXPECT_NO_THROW(player.advance_to(5.5));
    EXPECT_TRUE(std::isfinite(host.sim().value(785)));
    EXPECT_NO_THROW(player.advance_to(7));
    EXPECT_DOUBLE_EQ(host.sim().value(785), 0);
}

TEST_F(Scenarios, LoadsFilesAndNamesAMissingOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("wex_scenario_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "s.toml";
    std::ofstream(path) << "[[event]]\ntime = 1\nset = { heading = 10 }\n";
    const auto sc = wex::Scenario::load(path);
    sc.play(host);
    EXPECT_DOUBLE_EQ(host.sim().value(81), 10);
    try {
        wex::Scenario::load(dir / "missing.toml");
        ADD_FAILURE() << "loaded a missing scenario";
    } catch (const wex::ScenarioError& e) {
        // The file named once, by the scenario's error; the reason is the reader's own.
        EXPECT_EQ(e.file(), (dir / "missing.toml").string());
        EXPECT_EQ(e.reason().rfind("cannot open: ", 0), 0u) << e.reason();
        EXPECT_EQ(std::string(e.what()), e.file() + ": " + e.reason());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
