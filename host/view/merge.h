// host/view/merge.h — a window's unsaved gauge edits carried over onto the
// file as someone else changed it.
//
// Gauges are matched by their key (gauge00, ...). An edit is a gauge whose
// placement differs from the file the edits started from, one removed, or
// one added. Carried over, each edit replaces what the other change did to the
// same gauge; every gauge the edits left alone is as the other change has it.
#pragma once

#include <string>
#include <vector>

#include "host/render/panel.h"

namespace wex::view {

// `ours` (edited from `base`) over `theirs` (changed from `base` elsewhere),
// in drawing order, each gauge with the line it has in `theirs` (0: new).
std::vector<GaugePlacement> merge_edits(const std::vector<GaugePlacement>& base,
                                        const std::vector<GaugePlacement>& ours,
                                        const std::vector<GaugePlacement>& theirs);

// The edits from `base` to `ours`, one per gauge: "gauge01 moved",
// "gauge03 removed", "gauge04 added".
std::vector<std::string> edits_between(const std::vector<GaugePlacement>& base,
                                       const std::vector<GaugePlacement>& ours);

}  // namespace wex::view

namespace wex::view {

// Every window's edits (`ours`, from `base`'s windows) over `theirs`: each
// window in both has its gauges merged as above and our keys where we
// changed them; a window we added is kept, one we removed goes; the others
// are as `theirs` has them.
std::vector<PanelWindow> merge_windows(const Panel& base, const std::vector<PanelWindow>& ours, const Panel& theirs);

}  // namespace wex::view
