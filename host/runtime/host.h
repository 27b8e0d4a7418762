// host/runtime/host.h — the stand-in for the simulator, as a program drives it.
//
// A Host attaches one gauge module, keeps one Simulator, runs gauge instances
// at a fixed update rate in simulated time and dispatches the mouse. It is what
// `wexpanel`, the tests and the Windows test program build on; this interface
// is kept stable.
//
//   wex::Host host(&Linkage, &ImportTable, sizes);   // or pointers from GetProcAddress
//   int asi = host.add_gauge("WEXAirspeed");          // an instance of a gauge
//   host.sim().set("airspeed", 120);                  // tokens by name or number
//   host.advance(1.0);                                // 18 updates of every instance
//   const wex::Frame& f = host.frame(asi);            // what the latest update shows
//   host.click(asi, 80, 400, 1.0);                    // press, hold one second, release
//   int shape = host.cursor(asi, 80, 400);            // 1 up arrow, 2 down arrow, 5 hand, -1 none
//
// Attaching. The host reads the module only through the two records it is
// given. It writes its panel-services table into ImportTable before it calls
// anything, checks the records (module id 0x13, entry id 0x0F; a wrong record
// throws std::runtime_error), calls the module's init routine, and finds gauges
// by the names in Linkage. The module's state is its own and shared by every
// instance: two instances of a gauge show the same settings; each instance has
// its own needle positions and text buffers. It is shared too by every Host
// given the same records: a Host that must start from the module as loaded
// is a FreshHost, on a copy of its own (host/runtime/module_copy.h).
//
// Time. Every instance is updated once per tick, in the order the instances
// were added, at the tick rate (18 per second unless set). advance() runs the
// ticks that fall due and moves the simulator's clock with them.
//
// Mouse. A click hits the first child rectangle, in list order, that contains
// the point (parent and end records never act). A rectangle acts on a left
// click when its mouse flags have the left-button bit (0x20000000): it calls
// its handler with the arguments (0, 0), or, when it has none, the simulator
// sends its key event with parameter 0. A repeating rectangle (flag 0x00200000)
// acts again every kRepeatInterval seconds of simulated time while the button
// is held: a one-second hold acts 10 times, a click without hold once; single-
// click rectangles act once however long the hold.
//
// What a gauge reads and sends. gauge_info() lists the tokens of the gauge's
// embedded variables plus every token its callbacks have looked up so far, and
// the key events its rectangles name plus every event its code has sent so far.
// probe() fills that record by running a throwaway instance through a few
// updates and clicking each child once; it changes module and simulator state,
// so it is meant for a host made just for listing.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/runtime/frame.h"
#include "host/runtime/runtime.h"
#include "host/runtime/services.h"
#include "host/simulator/simulator.h"
#include "module/linkage.h"

namespace wex {

struct ClickResult {
    bool hit = false;  // the point lies in a child rectangle
    int rect = -1;     // its index among the gauge's mouse records
    int actions = 0;   // times the rectangle acted (handler calls or key events)
};

struct GaugeInfo {
    std::string name;
    int width = 0, height = 0;
    uint32_t help_id = 0;
    int elements = 0;
    int children = 0;  // child mouse rectangles
    bool has_gauge_callback = false;
    std::vector<int32_t> tokens_read;       // sorted
    std::vector<int32_t> tokens_looked_up;  // sorted: those its code asked for itself (lookup_var)
    std::vector<uint32_t> events_sent;      // sorted
};

// The one wording for a gauge name the module lacks, with the name meant when
// it is a near miss: no gauge "WEXAirspeeed" in WEX (did you mean "WEXAirspeed"?).
std::string unknown_gauge_message(const std::string& name, const std::vector<std::string>& names);

class Host : private ServiceObserver {
public:
    static constexpr double kDefaultTickRate = 18.0;  // updates per second
    static constexpr double kRepeatInterval = 0.1;    // seconds between repeats of a held button

    Host(LinkageRecord* linkage, ImportTableRecord* import_table, const BitmapSizes& sizes);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Simulator& sim() { return sim_; }
    const Simulator& sim() const { return sim_; }

    // The module's gauge names, in Linkage order.
    std::vector<std::string> gauge_names() const;
    bool has_gauge(const std::string& name) const;
    // The module's record of a gauge (its elements and mouse rectangles), or
    // nullptr when it has none of that name.
    const GaugeHeader* gauge_header(const std::string& name) const { return find_header(name); }

    // A new instance of a gauge; runs its callback's phases 0 to 3. Throws
    // std::invalid_argument for a name the module does not have.
    int add_gauge(const std::string& name);
    void remove_gauge(int id);
    std::vector<int> instances() const;
    const GaugeInstance& instance(int id) const;  // throws std::out_of_range
    // The first instance of a gauge, or -1.
    int find_instance(const std::string& name) const;

    // Ticks.
    void set_tick_rate(double per_second);  // (0, 1000]; std::invalid_argument otherwise
    double tick_rate() const { return tick_rate_; }
    double time() const { return sim_.time(); }
    // Runs the ticks (and button repeats) that fall due in the next `seconds`.
    // Throws std::invalid_argument for a negative or non-finite duration.
    void advance(double seconds);
    // The same, to moments given on the clock, for a scenario: advance_before
    // brings the clock to `t` for something that happens then, running what
    // falls due before it (the tick at `t` comes after); advance_through runs
    // every tick and repeat due at or before `t` and leaves the clock at the
    // last of them, so that looking at the gauges at `t` does not split the
    // simulator's step. Both do nothing for a `t` already past.
    void advance_before(double t);
    void advance_through(double t);
    // When the next tick or button repeat falls due, on the clock: what the
    // gauges show changes only then, or when something is done to the host.
    double next_due() const;
    // One update of every instance now, without moving time.
    void update();

    // The frame of an instance's latest update; an instance that has not been
    // updated yet is updated once first.
    const Frame& frame(int id);

    // Mouse, in gauge pixels.
    ClickResult click(int id, double x, double y, double hold_seconds = 0);
    ClickResult press(int id, double x, double y);  // acts at once; repeats while held
    void release();
    bool held() const { return held_.has_value(); }
    // Times the held button has acted so far (its press included); 0 when none is held.
    int held_actions() const { return held_ ? held_->actions : 0; }
    int cursor(int id, double x, double y) const;

    GaugeInfo gauge_info(const std::string& name) const;
    GaugeInfo probe(const std::string& name);

    const ServiceLog& service_log() const { return log_; }

private:
    struct Observed {
        std::set<int32_t> tokens;
        std::set<uint32_t> events;
        std::array<bool, 256> seen{};  // tokens below 256 already in `tokens`
    };
    struct Instance {
        std::unique_ptr<GaugeInstance> gauge;
        Observed* observed = nullptr;  // the gauge's entry in observed_
        Frame frame;
        bool has_frame = false;
    };
    struct Held {
        int id;
        int rect;
        double press_time;
        int actions;
    };

    GaugeHeader* find_header(const std::string& name) const;
    Instance& at(int id);
    const Instance& at(int id) const;
    bool act(int id, int rect);  // one action of a rectangle
    void update_instance(int id, Instance& inst);
    void update_bound(Instance& inst);
    void tick();
    double next_tick() const { return tick_base_ + static_cast<double>(ticks_ + 1) / tick_rate_; }
    double next_repeat() const;  // infinity when no button is held
    // Runs the ticks and repeats due up to `end`: a tick at `end` too unless
    // BeforeEnd, a repeat at `end` only with AtEnd.
    enum class Due { BeforeEnd, TicksAtEnd, AtEnd };
    void run_due(double end, Due due);

    void on_lookup(int32_t token) override;
    void on_key_event(uint32_t event, uint32_t parameter) override;

    LinkageRecord* linkage_;
    ImportTableRecord* import_table_;
    const BitmapSizes& sizes_;
    Simulator sim_;
    ServiceLog log_;
    std::map<int, Instance> instances_;
    std::vector<Instance*> order_;  // instances_ in id order, for the update walk
    int next_id_ = 1;
    double tick_rate_ = kDefaultTickRate;
    double tick_base_ = 0;  // time of tick 0 of the present rate
    long long ticks_ = 0;   // ticks run since tick_base_
    std::optional<Held> held_;
    std::map<std::string, Observed> observed_;
    Observed* current_ = nullptr;  // the records of the gauge whose code is running
};

}  // namespace wex
