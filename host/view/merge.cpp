// host/view/merge.cpp — unsaved edits over another's change, gauge by gauge.
#include "host/view/merge.h"

#include <algorithm>
#include <cstdio>

#include "host/render/panel_writer.h"
#include "host/render/window_keys.h"

namespace wex::view {

namespace {

// Merges in three ways: base is what both sides started from, ours holds the unsaved edits, theirs
// is the file as it has since become. Each merge starts from theirs and changes only what differs
// between base and ours, so an edit of ours wins over theirs on the same gauge or window keys.
// Gauges are matched by key, windows by number and kind. merge_windows settles which windows
// remain and hands the gauges of those known to all three sides to merge_edits.
const GaugePlacement* by_key(const std::vector<GaugePlacement>& gauges, const std::string& key) {
    for (const GaugePlacement& g : gauges)
        if (g.key == key) return &g;
    return nullptr;
}

// Puts `g` into `gauges` in drawing order (by number, after its equals).
void insert_in_order(std::vector<GaugePlacement>& gauges, GaugePlacement g) {
    // The search needs the list sorted by number already. Inserting 2 into 0, 2, 2, 5 puts it just
    // before the 5.
    const auto at = std::upper_bound(gauges.begin(), gauges.end(), g.number,
                                     [](int n, const GaugePlacement& o) { return n < o.number; });
    gauges.insert(at, std::move(g));
}

// A gauge we added whose key the other change took meanwhile: the next free number.
void renumber(GaugePlacement& g, const std::vector<GaugePlacement>& gauges) {
    // One past the highest number in use, without filling gaps; starting at -1 gives 0 for an
    // empty list.
    int highest = -1;
    for (const GaugePlacement& o : gauges) highest = std::max(highest, o.number);
    g.number = highest + 1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", g.number);
    // The key keeps what stands before its first digit: gauge02 with 7 as the highest number
    // becomes gauge08.
    const std::string prefix = g.key.substr(0, g.key.find_first_of("0123456789"));
    g.key = prefix + digits;
}

}  // namespace

// The first loop, over base, finds what we removed or changed; the second, over ours, finds what
// we added. Without base, a gauge missing from ours could not be told from one they added.
std::vector<GaugePlacement> merge_edits(const std::vector<GaugePlacement>& base,
                                        const std::vector<GaugePlacement>& ours,
                                        const std::vector<GaugePlacement>& theirs) {
    std::vector<GaugePlacement> out = theirs;
    for (const GaugePlacement& was : base) {
        const GaugePlacement* mine = by_key(ours, was.key);
        const auto at = std::find_if(out.begin(), out.end(), [&](const GaugePlacement& g) { return g.key == was.key; });
        if (!mine) {
            if (at != out.end()) out.erase(at);  // removed here
            continue;
        }
        if (same_placement(*mine, was)) continue;  // left alone here: theirs stands
        GaugePlacement moved = *mine;
        // Overwritten where it stands, with the line it has in their file, so the order of the
        // list is theirs.
        if (at != out.end()) {
            moved.line = at->line;
            *at = moved;
        } else {
            moved.line = 0;  // they removed what we moved: ours stands
            insert_in_order(out, moved);
        }
    }
    for (const GaugePlacement& mine : ours) {
        if (by_key(base, mine.key)) continue;
        GaugePlacement added = mine;
        added.line = 0;
        // When both sides added gauge02, theirs keeps the key and ours becomes the next number, so
        // both survive.
        if (by_key(out, added.key)) renumber(added, out);
        insert_in_order(out, added);
    }
    return out;
}

// Removals and changes come first in the order of base, then additions in the order of ours.
std::vector<std::string> edits_between(const std::vector<GaugePlacement>& base,
                                       const std::vector<GaugePlacement>& ours) {
    std::vector<std::string> out;
    for (const GaugePlacement& was : base) {
        const GaugePlacement* mine = by_key(ours, was.key);
        if (!mine) out.push_back(was.key + " removed");
        else if (!same_placement(*mine, was)) {
            // One word for each gauge, and a move outranks a resize: a gauge both moved and
            // resized is reported as moved. "changed" is left for other differences same_placement
            // sees.
            const bool moved = mine->x != was.x || mine->y != was.y;
            const bool resized = mine->width != was.width || mine->height != was.height;
            out.push_back(was.key + (moved ? " moved" : resized ? " resized" : " changed"));
        }
    }
    for (const GaugePlacement& mine : ours)
        if (!by_key(base, mine.key)) out.push_back(mine.key + " added");
    return out;
}

}  // namespace wex::view

namespace wex::view {

namespace {

// A template so that it serves const and non-const lists alike; the decltype gives a pointer of
// matching constness.
template <typename Windows>
auto window_in(Windows& windows, const PanelWindow& like) -> decltype(&windows.front()) {
    for (auto& w : windows)
        if (w.number == like.number && w.virtual_cockpit == like.virtual_cockpit) return &w;
    return nullptr;
}

}  // namespace

// Where both sides added the same window, theirs is kept whole. A window they removed stays
// removed, even if we had edited it.
std::vector<PanelWindow> merge_windows(const Panel& base, const std::vector<PanelWindow>& ours, const Panel& theirs) {
    std::vector<PanelWindow> out;
    for (const PanelWindow& t : theirs.windows) {
        const PanelWindow* b = window_in(base.windows, t);
        const PanelWindow* o = window_in(ours, t);
        if (b && !o) continue;  // we removed it
        PanelWindow w = t;
        if (b && o) {
            // Keys and gauges are merged separately: if we changed any key of the window, our
            // whole set of keys is taken, otherwise theirs stays.
            if (!same_window_keys(*b, *o)) {
                // Our keys over theirs; the section and its lines are theirs.
                std::vector<GaugePlacement> gauges = std::move(w.gauges);
                const std::string section = w.section;
                const int line = w.line, picture_line = w.picture_line;
                w = *o;
                w.gauges = std::move(gauges);
                w.section = section;
                w.line = line;
                w.picture_line = picture_line;
            }
            // Merges from t.gauges, because the gauges in w may have been moved out and back
            // above.
            w.gauges = merge_edits(b->gauges, o->gauges, t.gauges);
        }
        out.push_back(std::move(w));
    }
    for (const PanelWindow& o : ours)
        if (!window_in(base.windows, o) && !window_in(out, o)) {
            // Only windows absent from base reach this point, which makes them our additions.
            // Their gauges have no line in the other file, hence 0.
            PanelWindow w = o;
            for (GaugePlacement& g : w.gauges) g.line = 0;
            out.push_back(std::move(w));
        }
    // [WindowNN] by number, then [VcockpitNN], as the reader orders them.
    std::stable_sort(out.begin(), out.end(), [](const PanelWindow& a, const PanelWindow& b) {
        return std::make_pair(a.virtual_cockpit, a.number) < std::make_pair(b.virtual_cockpit, b.number);
    });
    return out;
}

}  // namespace wex::view
