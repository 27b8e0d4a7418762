// host/view/recorder.cpp — session events into scenario TOML.
#include "host/view/recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "host/render/files.h"
#include "host/simulator/names.h"
#include "host/runtime/host.h"
#include "host/simulator/simulator.h"
#include "host/workbench/scenario.h"

namespace wex::view {
namespace {

// The shortest text that reads back as the same double.
std::string exact(double v) {
    // Negative zero also compares equal to 0, so it is written as 0 and not -0.
    if (v == 0) return "0";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// `t` to the millisecond, kept within the same span between two steps of
// `every` seconds (ticks, repeats) as `t` itself, where one such millisecond is.
double tidy(double t, double every) {
    const double ms = std::round(t * 1000) / 1000;
    if (!(every > 0)) return ms;
    constexpr double kEdge = 1e-6;  // the host's own slack at a tick
    const double span = std::floor(t / every + kEdge);
    const double lo = span * every, hi = (span + 1) * every;
    if (ms >= lo - kEdge && ms < hi - kEdge) return ms;
    const double inside = ms < lo ? std::ceil(lo * 1000) / 1000 : std::floor((hi - 2 * kEdge) * 1000) / 1000;
    return inside >= lo - kEdge && inside < hi - kEdge ? inside : t;
}

// A moment as the window's log writes it, to the hundredth.
std::string hundredths(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", t);
    return text;
}

// A moment to the millisecond between the same two ticks, read in the log
// as the same hundredth of a second where a millisecond beside it can be.
double tidy_time(double t, double tick) {
    const double ms = tidy(t, tick);
    if (hundredths(ms) == hundredths(t)) return ms;
    for (const double step : {-0.001, 0.001}) {
        const double q = std::round((ms + step) * 1000) / 1000;
        if (tidy(q, tick) == q && std::floor(q / tick + 1e-6) == std::floor(t / tick + 1e-6) &&
            hundredths(q) == hundredths(t))
            return q;
    }
    return ms;
}

// A point to a tenth of a pixel.
double tenth(double v) { return std::round(v * 10) / 10; }

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void Recorder::press(double time, const std::string& gauge, double x, double y) {
    // One press is held at a time; a new one ends the earlier at the new press's time, so that
    // click is still recorded.
    if (pressed_) release(time);
    pressed_ = Event{time, gauge, x, y};
}

void Recorder::release(double time) {
    if (!pressed_) return;
    // Should the clock have gone back since the press, the hold becomes 0 rather than negative.
    pressed_->hold = std::max(0.0, time - pressed_->time);
    events_.push_back(*pressed_);
    pressed_.reset();
}

// The empty gauge name marks this as a set; toml() tells the two kinds apart by it.
void Recorder::set(double time, int32_t token, double value) { events_.push_back({time, "", 0, 0, 0, token, value}); }

void Recorder::stop(double time) {
    release(time);
    // The end never moves back, even when a later stop comes at an earlier time.
    end_ = std::max(end_, time);
}

std::string Recorder::toml() const {
    std::string out = "# Recorded by wexpanel view: clicks in gauge pixels, times in simulated seconds.\n";
    out += "end = " + exact(std::ceil(end_ * 1000) / 1000) + "\n";
    std::vector<Event> all = events_;
    if (pressed_) all.push_back(*pressed_);
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    for (const Event& e : all) {
        const double time = tidy_time(e.time, 1 / tick_rate_);
        out += "\n[[event]]\ntime = " + exact(time) + "\n";
        if (!e.gauge.empty()) {
            out += "click = { gauge = " + quoted(e.gauge) + ", x = " + exact(tenth(e.x)) + ", y = " + exact(tenth(e.y));
            // Held: released between the same two repeats.
            if (e.hold > 0) out += ", hold = " + exact(tidy(e.hold, Host::kRepeatInterval));
            out += " }\n";
            continue;
        }
        const TokenInfo* t = find_token(e.token);
        const std::string name = t ? t->name : std::to_string(e.token);
        std::string value;
        if (t && t->form != TokenForm::Double) {
            const long long v = std::llround(e.value);
            // A frequency word reads best as the hex it is.
            value = std::string(t->unit).find("frequency word") != std::string::npos && v >= 0
                        ? hex(static_cast<uint32_t>(v))
                        : std::to_string(v);
        } else {
            value = exact(e.value);
        }
        out += "set = { " + name + " = " + value + " }\n";
    }
    return out;
}

void Recorder::write(const std::filesystem::path& file) const {
    // The text is parsed before the file is touched, so a recording that would not read back
    // leaves any existing file as it was.
    const std::string text = toml();
    try {
        (void)Scenario::parse(text, file.string());
    } catch (const ScenarioError& e) {
        throw std::runtime_error(file.string() + ": the recording would not read back (" + e.what() + "): not written");
    }
    write_output_bytes(file, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace wex::view
