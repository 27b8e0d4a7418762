// host/simulator/names.h — how the simulator's numbers and names are written for
// people, the same in every command, log and page; and the name a user most
// likely meant.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wex {

// A word as 0x-hex, lower case: "0x10168".
std::string hex(uint32_t value);

// A key event as every line names it: "0x10168 airspeed_bug_up parameter 1",
// or for a Markdown page "`airspeed_bug_up` (0x10168) parameter 1"; an event
// the catalogue lacks is "(unknown)". A count adds " x10".
std::string key_event_line(uint32_t event, uint32_t parameter, std::optional<int> count = std::nullopt,
                           bool markdown = false);

// Edits between two words: a letter added, dropped or changed, or two
// neighbours swapped, each counting one (letter case counts: fold it first).
size_t edit_distance(std::string_view a, std::string_view b);

// The name meant, among `candidates`: compared without letter case, the one
// fewest edits away (a letter added, dropped, changed, or two swapped), when
// the slip is small beside the name's length; nothing otherwise.
std::optional<std::string> nearest_name(std::string_view name, const std::vector<std::string>& candidates);

// " (did you mean \"airspeed\"?)" when `name` is a near miss of a token's name
// (of a key event's name), else "": for the end of an "unknown token" message.
std::string near_token_hint(std::string_view name);
std::string near_key_event_hint(std::string_view name);

// What every reader says of a token it does not know, as the user wrote it:
// `unknown token "speed"`, with the near miss when there is one
// (` (did you mean "airspeed"?)`), else with `otherwise` (which may be "").
std::string unknown_token_message(std::string_view spec, std::string_view otherwise = "");

}  // namespace wex
