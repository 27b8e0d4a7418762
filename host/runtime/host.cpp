// host/runtime/host.cpp — attaching the module, ticks, instances and the mouse.
#include "host/runtime/host.h"

#include "host/simulator/names.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace wex {

namespace {
// Tick and repeat moments come from different sums, a base plus n / rate and a press time plus n *
// 0.1, so two that are equal on paper can differ in their last bits.
constexpr double kTimeEpsilon = 1e-9;

// Points the lookup and event records at the gauge whose code runs. The
// records are found once per call into the module, not per lookup.
template <typename T>
class Running {
public:
    // `saved_` is read from the slot before the body overwrites it, so nested uses unwind to the
    // outer gauge's records.
    Running(T*& slot, T* now) : slot_(slot), saved_(slot) { slot_ = now; }
    // Runs on an exception too, so a callback that throws does not leave the slot pointing at its
    // gauge's records.
    ~Running() { slot_ = saved_; }

private:
    T*& slot_;
    T* saved_;
};
}  // namespace

// Both records and `sizes` are kept by pointer or reference, not copied, so they must outlive the
// Host.
Host::Host(LinkageRecord* linkage, ImportTableRecord* import_table, const BitmapSizes& sizes)
    : linkage_(linkage), import_table_(import_table), sizes_(sizes) {
    if (!linkage_ || !import_table_) throw std::runtime_error("the module's Linkage or ImportTable is missing");
    if (import_table_->entry_id != 0x0F)
        throw std::runtime_error("ImportTable does not ask for the panel services (entry id " +
                                 std::to_string(import_table_->entry_id) + ", expected 15)");
    if (linkage_->module_id != 0x13)
        throw std::runtime_error("Linkage is not a gauge module's (module id " + std::to_string(linkage_->module_id) +
                                 ", expected 19)");
    // The table goes in before anything of the module runs.
    import_table_->services = panel_services_table();
    // No gauge is current yet, so a lookup or event made by the init routine is logged to no
    // gauge's records.
    ServiceBinding bind(sim_, &log_, this);
    if (linkage_->init) linkage_->init();
}

// Every instance gets its kill phases before the module's deinit routine runs. The loop takes
// begin() afresh each time because remove_gauge erases that entry.
Host::~Host() {
    while (!instances_.empty()) remove_gauge(instances_.begin()->first);
    ServiceBinding bind(sim_, &log_, this);
    if (linkage_->deinit) linkage_->deinit();
}

std::vector<std::string> Host::gauge_names() const {
    std::vector<std::string> names;
    // A null entry ends the list, as does kGaugeCount; a gauge without a name is skipped without
    // ending it.
    for (int i = 0; i < kGaugeCount && linkage_->gauges[i]; ++i)
        if (linkage_->gauges[i]->name) names.emplace_back(linkage_->gauges[i]->name);
    return names;
}

GaugeHeader* Host::find_header(const std::string& name) const {
    for (int i = 0; i < kGaugeCount && linkage_->gauges[i]; ++i) {
        GaugeHeader* g = linkage_->gauges[i];
        if (g->name && name == g->name) return g;
    }
    return nullptr;
}

bool Host::has_gauge(const std::string& name) const { return find_header(name) != nullptr; }

int Host::add_gauge(const std::string& name) {
    GaugeHeader* header = find_header(name);
    if (!header) throw std::invalid_argument(unknown_gauge_message(name, gauge_names()));
    // The instance is laid out before it is registered: a picture that cannot be
    // read throws here, and no half-made instance is left for teardown to meet.
    auto gauge = std::make_unique<GaugeInstance>(header, sizes_);
    // Ids count up from 1 and are not reused, so the id of a removed instance throws in at()
    // instead of reaching a newer gauge.
    const int id = next_id_++;
    Instance& inst = instances_[id];
    inst.gauge = std::move(gauge);
    // The address stays good while other instances come and go, because std::map does not move its
    // elements.
    order_.push_back(&inst);

    ServiceBinding bind(sim_, &log_, this);
    // The records are kept per gauge name, not per instance: two instances of one gauge fill the
    // same entry, and it stays after both are removed.
    inst.observed = &observed_[name];
    Running running(current_, inst.observed);
    // In each phase the gauge's service call comes before the header's own routine, which may be
    // null.
    inst.gauge->service(kServiceQuery);
    if (header->query) header->query();
    inst.gauge->service(kServiceInstall);
    if (header->install) header->install(static_cast<uint32_t>(id));
    inst.gauge->service(kServiceInitialize);
    if (header->initialize) header->initialize();
    inst.gauge->service(kServiceInitialized);
    return id;
}

void Host::remove_gauge(int id) {
    Instance& inst = at(id);
    // A hold left on a removed instance would make the next repeat in run_due throw from at().
    if (held_ && held_->id == id) held_.reset();
    {
        ServiceBinding bind(sim_, &log_, this);
        Running running(current_, inst.observed);
        GaugeHeader* header = inst.gauge->gauge();
        inst.gauge->service(kServiceKill);
        if (header->kill) header->kill();
        inst.gauge->service(kServiceKilled);
    }
    // `inst` refers into the map, so its pointer has to leave the walk list before the map entry
    // is destroyed.
    order_.erase(std::find(order_.begin(), order_.end(), &inst));
    instances_.erase(id);
}

std::vector<int> Host::instances() const {
    std::vector<int> ids;
    for (const auto& [id, inst] : instances_) ids.push_back(id);
    return ids;
}

Host::Instance& Host::at(int id) {
    auto it = instances_.find(id);
    if (it == instances_.end()) throw std::out_of_range("no gauge instance " + std::to_string(id));
    return it->second;
}

const Host::Instance& Host::at(int id) const {
    auto it = instances_.find(id);
    if (it == instances_.end()) throw std::out_of_range("no gauge instance " + std::to_string(id));
    return it->second;
}

const GaugeInstance& Host::instance(int id) const { return *at(id).gauge; }

int Host::find_instance(const std::string& name) const {
    for (const auto& [id, inst] : instances_)
        if (inst.gauge->name() == name) return id;
    return -1;
}

// Restarts the tick count from the present moment, so the first tick at the new rate comes one
// whole period later: a change to 10 per second at time 2.0 puts it at 2.1. Moments are computed
// from the count and not added up, which keeps rounding from building.
void Host::set_tick_rate(double per_second) {
    if (!std::isfinite(per_second) || per_second <= 0 || per_second > 1000)
        throw std::invalid_argument("the tick rate must be more than 0 and at most 1000 updates per second");
    tick_rate_ = per_second;
    tick_base_ = time();
    ticks_ = 0;
}

void Host::update_instance(int id, Instance& inst) {
    (void)id;
    ServiceBinding bind(sim_, &log_, this);
    update_bound(inst);
}

// The services are bound to our simulator already.
void Host::update_bound(Instance& inst) {
    Running running(current_, inst.observed);
    GaugeHeader* header = inst.gauge->gauge();
    inst.gauge->service(kServiceUpdate);
    if (header->update) header->update();
    // `has_frame` is passed before it is set, so the instance's first update sees false and later
    // ones true.
    inst.gauge->update_own(sim_, inst.frame, inst.has_frame);
    inst.has_frame = true;
    inst.gauge->service(kServiceUpdated);
    if (header->generate) header->generate(0);
    if (header->draw) header->draw();
    inst.gauge->service(kServiceFrame);
}

void Host::update() {
    // Module code has no way to add or remove an instance, so the walk is safe.
    ServiceBinding bind(sim_, &log_, this);
    for (Instance* inst : order_) update_bound(*inst);
}

void Host::tick() { update(); }

// run_due leaves the clock at the last thing it ran; the rest of the duration is then added in one
// step. At 18 per second from time 0, advance(1.0) runs ticks 1 to 18, the last one at 1.0 itself.
void Host::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("simulated time only runs forward: advance by 0 seconds or more");
    const double end = time() + seconds;
    run_due(end, Due::TicksAtEnd);
    if (end > time()) sim_.advance(end - time());
}

void Host::advance_before(double t) {
    // An infinite `t` would keep the loop in run_due going for ever, since a next tick is always
    // due before it.
    if (!std::isfinite(t)) throw std::invalid_argument("simulated time only runs forward: a moment must be a number");
    run_due(t, Due::BeforeEnd);
    if (t > time()) sim_.advance(t - time());
}

void Host::advance_through(double t) {
    if (!std::isfinite(t)) throw std::invalid_argument("simulated time only runs forward: a moment must be a number");
    run_due(t, Due::AtEnd);
}

// The press counts as action 1, so a press at 2.0 repeats at 2.1, then 2.2. Infinity for no held
// button loses every comparison with a tick.
double Host::next_repeat() const {
    return held_ ? held_->press_time + held_->actions * kRepeatInterval : std::numeric_limits<double>::infinity();
}

double Host::next_due() const { return std::min(next_tick(), next_repeat()); }

void Host::run_due(double end, Due due) {
    for (;;) {
        // Both moments are worked out again on each pass, because the pass before moved one of the
        // two counts on.
        const double next_tick = this->next_tick(), next_repeat = this->next_repeat();
        // Within kTimeEpsilon two moments are one. A repeat and a tick at one
        // moment: the repeat first.
        const bool repeat_in = due == Due::AtEnd ? next_repeat <= end + kTimeEpsilon : next_repeat < end - kTimeEpsilon;
        // With TicksAtEnd a tick at `end` runs but a repeat there does not. That is why a
        // one-second hold acts 10 times: the press, then repeats at 0.1 to 0.9.
        const bool tick_in = due == Due::BeforeEnd ? next_tick < end - kTimeEpsilon : next_tick <= end + kTimeEpsilon;
        const bool repeat_due = repeat_in && next_repeat <= next_tick + kTimeEpsilon;
        if (!repeat_due && !tick_in) break;
        const double t = repeat_due ? next_repeat : next_tick;
        // The clock moves first, so the code that runs sees the moment it was due. When rounding
        // puts `t` at or behind the clock, no step is made.
        if (t > time()) sim_.advance(t - time());
        if (repeat_due) {
            act(held_->id, held_->rect);
            ++held_->actions;
        } else {
            // Counted before it runs, so a tick whose callback throws is not run again by the next
            // advance.
            ++ticks_;
            tick();
        }
    }
}

// The update made for an instance without a frame neither moves time nor counts as a tick. The
// reference is good until the instance is removed, and its contents change with the next update.
const Frame& Host::frame(int id) {
    Instance& inst = at(id);
    if (!inst.has_frame) update_instance(id, inst);
    return inst.frame;
}

// Returns false when nothing was done: an index out of range, no left-button bit, or neither a
// handler nor an event. A handler wins over an event id on the same rectangle.
bool Host::act(int id, int rect) {
    Instance& inst = at(id);
    const auto rects = mouse_rects(inst.gauge->gauge());
    if (rect < 0 || rect >= static_cast<int>(rects.size())) return false;
    const MouseRect& r = *rects[rect];
    if (!(r.mouse_flags & kMouseLeftSingle)) return false;
    ServiceBinding bind(sim_, &log_, this);
    Running running(current_, inst.observed);
    if (r.handler) {
        r.handler(0, 0);
        return true;
    }
    if (r.event_id != 0) {
        // `current_` is not null here: add_gauge set `observed` and `running` has just put it in
        // the slot.
        current_->events.insert(r.event_id);
        sim_.trigger(r.event_id, 0, EventSource::Mouse);
        return true;
    }
    return false;
}

ClickResult Host::press(int id, double x, double y) {
    // Looked up only for its throw, so that an unknown id fails before the button already held is
    // let go.
    at(id);
    if (held_) release();
    ClickResult result;
    result.rect = hit_child(at(id).gauge->gauge(), x, y);
    result.hit = result.rect >= 0;
    if (!result.hit) return result;
    if (act(id, result.rect)) result.actions = 1;
    const MouseRect& r = *mouse_rects(at(id).gauge->gauge())[result.rect];
    // The single-click bit is masked out, or a rectangle with that bit alone would pass the test
    // below and be held as repeating.
    constexpr uint32_t kRepeatBit = kMouseLeftRepeat & ~kMouseLeftSingle;
    if (result.actions && (r.mouse_flags & kRepeatBit)) held_ = Held{id, result.rect, time(), 1};
    return result;
}

void Host::release() { held_.reset(); }

// The hold is checked before the press, so a bad duration does nothing to the gauge. On a
// repeating rectangle a hold of 0.25 gives 3 actions: the press and the repeats at 0.1 and 0.2.
// The button is up again on return.
ClickResult Host::click(int id, double x, double y, double hold_seconds) {
    if (!std::isfinite(hold_seconds) || hold_seconds < 0)
        throw std::invalid_argument("a click's hold must be 0 seconds or more");
    ClickResult result = press(id, x, y);
    const bool repeating = held_.has_value();
    advance(hold_seconds);
    if (repeating && held_) result.actions = held_->actions;
    release();
    return result;
}

int Host::cursor(int id, double x, double y) const {
    const GaugeHeader* g = at(id).gauge->gauge();
    const int i = hit_child(g, x, y);
    return i < 0 ? kCursorNone : mouse_rects(g)[i]->cursor;
}

void Host::on_lookup(int32_t token) {
    // Null while the module's init and deinit routines run, since they belong to no gauge.
    if (!current_) return;
    // Most lookups repeat: a flag per small token number spares the set.
    if (token >= 0 && token < static_cast<int32_t>(current_->seen.size())) {
        if (current_->seen[static_cast<size_t>(token)]) return;
        current_->seen[static_cast<size_t>(token)] = true;
    }
    // Negative tokens and those of 256 and over have no flag and come here each time; the set
    // drops the repeats.
    current_->tokens.insert(token);
}

void Host::on_key_event(uint32_t event, uint32_t) {
    if (current_) current_->events.insert(event);
}

GaugeInfo Host::gauge_info(const std::string& name) const {
    const GaugeHeader* g = find_header(name);
    if (!g) throw std::invalid_argument(unknown_gauge_message(name, gauge_names()));
    GaugeInfo info;
    info.name = name;
    info.has_gauge_callback = g->gauge_callback != nullptr;
    // Built just to read the size and never registered. A picture that cannot be read throws here,
    // as it does in add_gauge.
    GaugeInstance probe_size(const_cast<GaugeHeader*>(g), sizes_);
    info.width = probe_size.width();
    info.height = probe_size.height();
    std::set<int32_t> tokens;
    std::set<uint32_t> events;
    walk_elements(g, [&](ElementHeader* e, int) {
        ++info.elements;
        for (ModuleVar* v : embedded_vars(e))
            if (v->token != 0) tokens.insert(v->token);
    });
    for (const MouseRect* r : mouse_rects(g)) {
        // The first parent record with a nonzero help id decides.
        if (r->kind == kMouseParent && info.help_id == 0) info.help_id = r->help_id;
        if (r->kind != kMouseChild) continue;
        ++info.children;
        // Follows act(): an event id beside a handler is not sent, so it is not listed.
        if (!r->handler && r->event_id) events.insert(r->event_id);
    }
    // A gauge that has not been added to this host has no entry, and the result then holds just
    // what its records declare.
    if (auto it = observed_.find(name); it != observed_.end()) {
        info.tokens_looked_up.assign(it->second.tokens.begin(), it->second.tokens.end());
        tokens.insert(it->second.tokens.begin(), it->second.tokens.end());
        events.insert(it->second.events.begin(), it->second.events.end());
    }
    info.tokens_read.assign(tokens.begin(), tokens.end());
    info.events_sent.assign(events.begin(), events.end());
    return info;
}

// Clicks go through act() by index, with no point to hit and no hold, and a child that cannot act
// is passed over. The last update catches lookups that a click has brought about. gauge_info can
// come after the removal because the observed records stay.
GaugeInfo Host::probe(const std::string& name) {
    const int id = add_gauge(name);
    for (int i = 0; i < 3; ++i) update_instance(id, at(id));
    const auto rects = mouse_rects(at(id).gauge->gauge());
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i]->kind == kMouseChild) act(id, static_cast<int>(i));
    update_instance(id, at(id));
    remove_gauge(id);
    return gauge_info(name);
}

std::string unknown_gauge_message(const std::string& name, const std::vector<std::string>& names) {
    const auto near = nearest_name(name, names);
    return "no gauge \"" + name + "\" in WEX (" +
           (near ? "did you mean \"" + *near + "\"?" : std::string("run 'wexpanel list' for the gauges")) + ")";
}

}  // namespace wex
