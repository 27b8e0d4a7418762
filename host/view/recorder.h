// host/view/recorder.h — a live session written down as a scenario.
//
// The window tells the recorder what the designer does, at the session's
// simulated time: presses and releases on gauges (in the gauge's own pixels)
// and values set in the variable browser. The recorder turns them into the
// events of a scenario file (docs/scenario.md): a press and its release make
// one click with its hold; a value set makes a `set`. Times are written to the
// millisecond, never across one of the host's ticks or a held button's repeat
// (so `wexpanel play` of the file presses and sets between the same updates as
// the session did and sends the same key events), and points to a tenth of
// the gauge's pixel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wex::view {

class Recorder {
public:
    // `tick_rate`: the host's updates per second.
    explicit Recorder(double tick_rate = 18.0) : tick_rate_(tick_rate) {}
    void press(double time, const std::string& gauge, double x, double y);
    void release(double time);
    void set(double time, int32_t token, double value);
    // The end of the recording: the scenario plays at least this long.
    void stop(double time);

    size_t events() const { return events_.size() + (pressed_ ? 1 : 0); }
    // The scenario file's text.
    std::string toml() const;
    // Written atomically; checked first to read back as a scenario (throws
    // std::runtime_error naming the file otherwise, or FileError).
    void write(const std::filesystem::path& file) const;

private:
    struct Event {
        double time;
        std::string gauge;  // a click, or
        double x = 0, y = 0, hold = 0;
        int32_t token = 0;  // a set
        double value = 0;
    };
    std::vector<Event> events_;
    std::optional<Event> pressed_;
    double end_ = 0;
    double tick_rate_;
};

}  // namespace wex::view
