// host/workbench/catalogue.cpp — the gauge pages, found by running the module.
//
// Index
//   [SECTION] Pictures
//   [SECTION] What each rectangle sends
//   [SECTION] Pages
//   [SECTION] Comparing and writing
//
// The module's state is its own and lives as long as the process: a click on a
// gauge stays clicked for every later host. So the work runs in phases over
// all gauges, pictures at rest first, then the flight's moments, then the
// clicks that find what each rectangle sends; every page is the same however
// many gauges come before it.
#include "host/workbench/catalogue.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "host/render/compare.h"
#include "host/render/files.h"
#include "host/runtime/host.h"
#include "host/runtime/module_copy.h"
#include "host/render/renderer.h"
#include "host/workbench/jet_readings.h"
#include "host/workbench/scenario.h"
#include "host/simulator/names.h"
#include "host/simulator/simulator.h"
#include "host/workbench/live_panel.h"
#include "host/workbench/overlays.h"

namespace wex {

namespace fs = std::filesystem;

namespace {

// Used for the gauge pictures and the demo panel alike. page() says "half size" in fixed words, so
// that sentence has to change together with this number.
constexpr double kPictureScale = 0.5;
// How long a gauge runs before its rest pictures and before its first probing click. page() prints
// it too, so the text follows the value.
constexpr double kSettleSeconds = 2.0;

std::vector<uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

// [SECTION] Pictures ------------------------------------------------------------------

Image picture(const Renderer& renderer, const Frame& frame, const std::vector<ClickSpot>* spots) {
    // Rounds to the nearest pixel and never goes below 1, as a frame 301 wide gives 150.5 and so
    // 151.
    const int w = std::max(1, static_cast<int>(std::lround(frame.width * kPictureScale)));
    const int h = std::max(1, static_cast<int>(std::lround(frame.height * kPictureScale)));
    if (!spots) return renderer.render(frame, w, h);
    Image image(w, h);
    cairo_t* cr = cairo_create(image.surface());
    try {
        renderer.draw_at(cr, frame, 0, 0, w, h);
        // Scales by the rounded size over the frame's size, not by kPictureScale. For a frame 301
        // wide that is 151/301, about 0.502, so the spots, given in frame pixels, stay on the
        // picture they mark.
        cairo_scale(cr, static_cast<double>(w) / frame.width, static_cast<double>(h) / frame.height);
        draw_click_spots(cr, *spots, false);
    } catch (...) {
        // The cairo context has no owning object here, so it is released by hand on the failing
        // path as well as on the normal one.
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    return image;
}

// [SECTION] What each rectangle sends ----------------------------------------------------

struct SpotReport {
    ClickSpot spot;
    // Stays -1 for a rectangle that was clicked itself; page() takes any value from 0 up as the
    // number of the covering rectangle.
    int shadowed_by = -1;              // an earlier rectangle covers it whole
    std::vector<KeyEventRecord> sent;  // on one click from rest
};

// A point that hits this rectangle and no earlier one, or nothing.
std::optional<std::pair<double, double>> point_on(const GaugeHeader* g, const ClickSpot& s) {
    // Tries the centres of an 8 by 8 grid, row by row from the top left, and returns the first
    // that hit_child() gives to this rectangle. For a box at x 10 and 80 wide, the columns are 15,
    // 25 and so on to 85. The caller takes no result to mean that the rectangle is covered.
    const int steps = 8;
    for (int j = 0; j < steps; ++j)
        for (int i = 0; i < steps; ++i) {
            const double x = s.box.x + (i + 0.5) * s.box.width / steps;
            const double y = s.box.y + (j + 0.5) * s.box.height / steps;
            if (hit_child(g, x, y) == s.rect) return std::make_pair(x, y);
        }
    return std::nullopt;
}

// Clicks each reachable rectangle once on a single settled instance and notes the key events that
// follow. The clicks share that instance, so a later rectangle meets whatever state the earlier
// ones left, and the order of click_spots() is part of the result.
std::vector<SpotReport> probe_spots(Host& host, const std::string& name) {
    const int id = host.add_gauge(name);
    host.advance(kSettleSeconds);
    const GaugeHeader* g = host.instance(id).gauge();
    std::vector<SpotReport> reports;
    for (const ClickSpot& s : click_spots(g)) {
        SpotReport r;
        r.spot = s;
        const auto at = point_on(g, s);
        if (!at) {
            // The rectangle that answers at the centre is named as the one covering it. No click
            // is made, so `sent` stays empty.
            r.shadowed_by = hit_child(g, s.box.x + s.box.width / 2, s.box.y + s.box.height / 2);
        } else {
            // The log is shared by all clicks, so its length now marks where this click's records
            // begin. If 5 records are there before and 7 after, the last 2 belong to this
            // rectangle. This relies on the log only growing in between.
            const size_t before = host.sim().key_log().size();
            host.press(id, at->first, at->second);
            host.release();
            // Runs one tick after the release and before the log is read, so events sent during
            // that update are counted for this click too.
            host.advance(1.0 / host.tick_rate());
            const auto& log = host.sim().key_log();
            r.sent.assign(log.begin() + static_cast<std::ptrdiff_t>(before), log.end());
        }
        reports.push_back(std::move(r));
    }
    // The caller goes on using the same host, so the probing instance is taken off it. `g` came
    // from that instance and is not used after this.
    host.remove_gauge(id);
    return reports;
}

// [SECTION] Pages ------------------------------------------------------------------------

struct GaugeFacts {
    std::string name;
    GaugeInfo info;
    std::set<int32_t> element_tokens;  // its elements' own variables, refreshed by the simulator
    std::set<int32_t> code_tokens;     // looked up by its callbacks through module variable records
    std::vector<SpotReport> spots;
};

// Gives three table cells with a closing bar but no line end, so that a caller can add a column,
// as the module variables table does. A token that is not found gives "| 999 | `?` | not in the
// catalogue |".
std::string token_cells(int32_t t) {
    const TokenInfo* ti = find_token(t);
    std::ostringstream s;
    s << "| " << t << " | `" << (ti ? ti->name : "?") << "` | " << (ti ? ti->unit : "not in the catalogue") << " |";
    return s.str();
}

// Always gives the number as well as the name, so an event that is not in the table can still be
// told apart from another.
std::string event_text(uint32_t e) {
    const KeyEventInfo* k = find_key_event(e);
    return std::string("`") + (k ? k->name : "unknown") + "` (" + hex(e) + ")";
}

// What a reader of a gauge's pictures should know that the pictures do not say.
struct PictureNote {
    const char* gauge;
    const char* note;
};
constexpr PictureNote kPictureNotes[] = {
    {"WEXHSI",
     "At full-scale deviation the deviation bar stands on the outer dot and the round window that the three sprites "
     "share cuts its ends, so that of its 97 rows about 75 show along its inner edge and 47 along its outer one: "
     "the instrument as its masks draw it."},
};

// Ends a note with a blank line so that it stands as its own paragraph; a gauge without a note
// adds nothing to the page.
std::string picture_note(const std::string& gauge) {
    for (const PictureNote& n : kPictureNotes)
        if (gauge == n.gauge) return std::string(n.note) + "\n\n";
    return "";
}

// Turns facts already gathered into Markdown and runs no gauge. `readers` must be complete over
// all gauges first, or the "Also read by" column would miss some.
std::string page(const GaugeFacts& f, const std::map<int32_t, std::vector<std::string>>& readers,
                 const CatalogueMoment& moment) {
    std::ostringstream p;
    const GaugeInfo& i = f.info;
    p << "# " << f.name << "\n\n";
    p << "[All gauges](index.md)\n\n";
    p << i.width << " x " << i.height << " pixels, help id " << hex(i.help_id) << "; " << i.elements << " elements, "
      << i.children << " mouse rectangles" << (i.has_gauge_callback ? ", a gauge callback" : "") << ".\n\n";
    // A stream of its own, because fixed and setprecision stay set on a stream and would change
    // later numbers in `p`. A moment of 93.6 s prints as 94.
    std::ostringstream when;
    when << std::fixed << std::setprecision(0) << moment.seconds;
    p << "| At rest | The demo flight at " << when.str() << " s | Click spots |\n|---|---|---|\n";
    // These names must match the ones make_catalogue() gives the pictures, or the links break.
    p << "| ![" << f.name << " at rest](" << f.name << "-rest.png) | ![" << f.name << " during the demo flight]("
      << f.name << "-moment.png) | ![" << f.name << " with its click spots](" << f.name << "-spots.png) |\n\n";
    p << "At rest: every token at its default, after " << kSettleSeconds << " s. During the flight: `panels/demo/"
      << moment.flight.filename().string() << "` played on this gauge alone up to " << when.str()
      << " s. Pictures at half size.\n\n";
    p << picture_note(f.name);
    p << jet_readings_markdown(f.name);

    p << "## Tokens read\n\n";
    if (f.element_tokens.empty() && f.code_tokens.empty()) p << "None.\n\n";
    if (!f.element_tokens.empty()) {
        p << "Its elements' own variables, refreshed by the simulator before each update:\n\n";
        p << "| Token | Name | Unit |\n|---|---|---|\n";
        // The set yields tokens in rising order and without repeats, which keeps the table the
        // same from run to run.
        for (int32_t t : f.element_tokens) p << token_cells(t) << "\n";
        p << "\n";
    }
    p << "## Module variables\n\n";
    if (f.code_tokens.empty()) {
        p << "Its code looks up no token of its own.\n\n";
    } else {
        p << "Tokens its callbacks look up themselves, through module variable records, and the other gauges that "
             "read the same token:\n\n";
        p << "| Token | Name | Unit | Also read by |\n|---|---|---|---|\n";
        for (int32_t t : f.code_tokens) {
            // The gauge is itself among the readers of its tokens, so it is skipped by name; a
            // token that no other gauge reads gets a dash.
            std::string others;
            if (auto it = readers.find(t); it != readers.end())
                for (const auto& n : it->second)
                    if (n != f.name) others += (others.empty() ? "" : ", ") + ("[" + n + "](" + n + ".md)");
            p << token_cells(t) << " " << (others.empty() ? "-" : others) << " |\n";
        }
        p << "\n";
    }

    p << "## Click spots and what they send\n\n";
    if (f.spots.empty()) {
        p << "No mouse rectangles: the gauge only shows.\n\n";
    } else {
        p << "Numbered as `wexpanel click` counts rectangles; each clicked once, in order, from rest.\n\n";
        p << "| # | x, y, size | Pointer | Acts | Sends |\n|---|---|---|---|---|\n";
        for (const SpotReport& r : f.spots) {
            const ClickSpot& s = r.spot;
            p << "| " << s.rect << " | " << s.box.x << ", " << s.box.y << ", " << s.box.width << " x " << s.box.height
              << " | " << pointer_name(pointer_for(s.cursor)) << " | "
              << (!s.acts     ? "never"
                  : s.repeats ? "repeats while held"
                              : "once per click")
              << (s.handler ? ", handler" : "") << " | ";
            // Tested before the empty log: a covered rectangle was never clicked, and would
            // otherwise be reported as sending no key event.
            if (r.shadowed_by >= 0) {
                p << "nothing: rectangle " << r.shadowed_by << " covers it";
            } else if (r.sent.empty()) {
                p << "no key event";
            } else {
                // Merges repeats of the same event and parameter. The map counts them, but sorts
                // by number, so `order` keeps the sequence in which they were first sent. A, B, A
                // becomes A with a count of 2, then B without a count.
                std::map<std::pair<uint32_t, uint32_t>, int> sent;
                std::vector<std::pair<uint32_t, uint32_t>> order;
                for (const KeyEventRecord& k : r.sent)
                    if (sent[{k.event, k.parameter}]++ == 0) order.emplace_back(k.event, k.parameter);
                for (size_t n = 0; n < order.size(); ++n) {
                    const int c = sent[order[n]];
                    p << (n ? "; " : "")
                      << key_event_line(order[n].first, order[n].second, c > 1 ? std::optional<int>(c) : std::nullopt,
                                        true);
                }
            }
            p << " |\n";
        }
        p << "\n";
    }
    p << "## Events sent\n\n";
    if (i.events_sent.empty()) p << "None.\n";
    for (uint32_t e : i.events_sent) {
        const KeyEventInfo* k = find_key_event(e);
        // Lists the rectangles whose click sent this event, each once however often it did, thanks
        // to the break. An event known from the probe that no click produced is still listed,
        // without a "from".
        std::string rects;
        for (const SpotReport& r : f.spots)
            for (const KeyEventRecord& rec : r.sent)
                if (rec.event == e) {
                    rects += (rects.empty() ? "rectangle " : ", ") + std::to_string(r.spot.rect);
                    break;
                }
        p << "- " << event_text(e) << (rects.empty() ? "" : " from " + rects)
          << (k ? std::string(": ") + k->effect : "") << "\n";
    }
    return p.str();
}

// Takes the facts of all gauges, also of those whose own pages were not asked for, so a partial
// run still makes a full index.
std::string index_page(const std::vector<GaugeFacts>& gauges) {
    std::ostringstream p;
    p << "# The WEX gauges\n\n";
    p << "Every gauge of the module: its size, what it reads and what its knobs and buttons send. Each page has a "
         "picture at rest, one during the demo flight and one with its click spots numbered.\n\n";
    p << "These pages are generated: after changing a gauge, run\n\n```sh\nbuild/native/host/wexpanel catalogue -o docs/gauges/\n"
         "```\n\nand commit what changed; a test fails while they are stale.\n\n";
    p << "| Gauge | | Size | Help id | Tokens read | Key events sent |\n|---|---|---|---|---|---|\n";
    for (const GaugeFacts& g : gauges) {
        p << "| [" << g.name << "](" << g.name << ".md) | <img src=\"" << g.name
          << "-rest.png\" width=\"80\" alt=\"\"> | " << g.info.width << " x " << g.info.height << " | "
          << hex(g.info.help_id) << " | " << g.info.tokens_read.size() << " | ";
        std::string events;
        for (uint32_t e : g.info.events_sent) {
            const KeyEventInfo* k = find_key_event(e);
            events += (events.empty() ? "" : ", ") + std::string("`") + (k ? k->name : hex(e)) + "`";
        }
        p << (events.empty() ? "-" : events) << " |\n";
    }
    return p.str();
}

}  // namespace

std::vector<CatalogueFile> make_catalogue(const BitmapStore& bitmaps, const CatalogueMoment& moment,
                                          const std::vector<std::string>& only) {
    const Renderer renderer(bitmaps);
    std::vector<std::string> names;
    {
        // This host only supplies the gauge names and is gone before any picture is drawn. An
        // unknown name in `only` throws here, ahead of the slow work.
        FreshHost host(bitmaps);
        names = host.gauge_names();
        for (const auto& n : only)
            if (!host.has_gauge(n))
                throw std::invalid_argument("--gauge " + n + ": " + unknown_gauge_message(n, host.gauge_names()));
    }
    // Each picture is drawn on a host of its own, on a copy of the module as
    // loaded, so a page is the same whichever others are asked for. The index
    // always lists every gauge.
    const auto wanted = [&](const std::string& n) {
        // An empty list means every gauge.
        return only.empty() || std::find(only.begin(), only.end(), n) != only.end();
    };
    // Loaded once, before the first picture, so a scenario that does not load stops the run early;
    // the gauges and the demo panel all play this one.
    const Scenario flight = Scenario::load(moment.flight);

    std::vector<CatalogueFile> files;
    // Runs parallel to `names`. The last of the loops over gauges fills every entry, wanted or
    // not, because the index and the "Also read by" columns draw on all of them.
    std::vector<GaugeFacts> facts(names.size());
    // At rest, and its click spots over the same frame.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!wanted(names[i])) continue;
        FreshHost host(bitmaps);
        const int id = host.add_gauge(names[i]);
        host.advance(kSettleSeconds);
        // Held by reference and used for both pictures; the host is not advanced in between, so
        // the numbered spots lie over exactly what the rest picture shows.
        const Frame& frame = host.frame(id);
        const auto spots = click_spots(host.instance(id).gauge());
        files.push_back({names[i] + "-rest.png", picture(renderer, frame, nullptr).png()});
        files.push_back({names[i] + "-spots.png", picture(renderer, frame, &spots).png()});
    }
    // The flight's moment.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!wanted(names[i])) continue;
        FreshHost host(bitmaps);
        const int id = host.add_gauge(names[i]);
        ScenarioPlayer player(host, flight);
        player.advance_to(moment.seconds);
        player.finish();
        files.push_back({names[i] + "-moment.png", picture(renderer, host.frame(id), nullptr).png()});
    }
    // What the rectangles send, then what the gauge reads and sends in all.
    for (size_t i = 0; i < names.size(); ++i) {
        FreshHost host(bitmaps);
        GaugeFacts& f = facts[i];
        f.name = names[i];
        // The clicks come first, while this host's module is still as loaded. After host.probe()
        // they would start from whatever state the probe left.
        f.spots = probe_spots(host, names[i]);
        f.info = host.probe(names[i]);
        // Added once more only to walk its elements, since probe_spots() has removed its own
        // instance.
        const int id = host.add_gauge(names[i]);
        walk_elements(host.instance(id).gauge(), [&](ElementHeader* e, int) {
            // Variables with token 0 are left out, so 0 never gets a row in the token table.
            for (ModuleVar* v : embedded_vars(e))
                if (v->token != 0) f.element_tokens.insert(v->token);
        });
        host.remove_gauge(id);
        f.code_tokens.insert(f.info.tokens_looked_up.begin(), f.info.tokens_looked_up.end());
    }
    // Turns "gauge reads tokens" into "token is read by gauges". It needs the facts of every
    // gauge, so no page can be written before this point. The names under a token follow the
    // module's gauge order.
    std::map<int32_t, std::vector<std::string>> readers;
    for (const GaugeFacts& f : facts)
        for (int32_t t : f.info.tokens_read) readers[t].push_back(f.name);
    for (const GaugeFacts& f : facts)
        if (wanted(f.name)) files.push_back({f.name + ".md", bytes_of(page(f, readers, moment))});
    // The panel picture belongs to the full catalogue only: a run limited to some gauges, or a
    // moment without a panel, leaves it out.
    if (only.empty() && !moment.panel.empty()) {
        // The demo panel at the flight's end, as `wexpanel render` and the window draw it.
        FreshHost host(bitmaps);
        // The panel is opened before the player starts, so its gauges are on the host for the
        // whole flight.
        const LivePanel demo = LivePanel::open(host, moment.panel.string(), "");
        ScenarioPlayer player(host, flight);
        player.advance_to(0);
        player.advance_to(flight.length());
        const auto canvas = demo.canvas(renderer, kPictureScale);
        canvas->draw(demo.frames(host));
        files.push_back({"demo-panel.png", canvas->image().png()});
    }
    files.push_back({"index.md", bytes_of(index_page(facts))});
    // Puts the files in name order, whatever phase made them. A gauge's pictures come before its
    // page, as "-" sorts before ".".
    std::sort(files.begin(), files.end(),
              [](const CatalogueFile& a, const CatalogueFile& b) { return a.name < b.name; });
    return files;
}

// [SECTION] Comparing and writing -----------------------------------------------------------

namespace {

// Pages and pictures are small; a file larger than this in the folder is not one of them.
constexpr std::uintmax_t kCatalogueFileLimit = 64 * 1024 * 1024;

// What is there under `p`, read under the file rules; nothing when nothing is there.
std::optional<std::vector<uint8_t>> read_file(const fs::path& p) {
    std::error_code ec;
    // Looks at the entry itself and does not follow a link, so a link that leads nowhere counts as
    // there and goes on to read_input_file() instead of passing for a missing file.
    if (!fs::exists(fs::symlink_status(p, ec))) return std::nullopt;
    try {
        const std::string bytes = read_input_file(p, kCatalogueFileLimit);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    } catch (const FileError& e) {
        // A file that is there but cannot be read ends the comparison or the writing with an
        // error; it is not counted as missing or stale.
        throw std::runtime_error(e.what());
    }
}

// Pages are the same when their bytes are; pictures when their pixels are
// (the comparison `wexpanel check` makes), whatever the PNG encoder did.
bool same_content(const std::string& name, const std::vector<uint8_t>& there, const std::vector<uint8_t>& made) {
    // Equal bytes settle it without decoding. Past this point only pictures get a second chance; a
    // page with one byte changed is different.
    if (there == made) return true;
    if (fs::path(name).extension() != ".png") return false;
    try {
        return compare_pictures(decode_png(there, name), decode_png(made, name)).matches;
    } catch (const RenderError&) {
        return false;  // a damaged picture there is stale
    }
}

}  // namespace

// Only reads, and sorts what it finds into missing, stale and extra. `files` should be the whole
// catalogue: with a partial one, the pages of the gauges left out would be listed as extra.
CatalogueDifference compare_catalogue(const std::vector<CatalogueFile>& files, const fs::path& folder) {
    CatalogueDifference d;
    std::set<std::string> made;
    for (const CatalogueFile& f : files) {
        made.insert(f.name);
        const auto there = read_file(folder / f.name);
        if (!there) d.missing.push_back(f.name);
        else if (!same_content(f.name, *there, f.bytes)) d.stale.push_back(f.name);
    }
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, so a folder that does not exist gives every file as missing and none as extra.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        // Only Markdown and PNG files can be extra; anything else kept in the folder is ignored.
        if ((ext == ".md" || ext == ".png") && !made.count(name)) d.extra.push_back(name);
    }
    // A directory is listed in no set order, so the names are sorted to keep the report the same
    // each time.
    std::sort(d.extra.begin(), d.extra.end());
    return d;
}

// Writes only what differs and returns how many files that was, 0 when all is up to date. Extra
// files in the folder are left alone.
int write_catalogue(const std::vector<CatalogueFile>& files, const fs::path& folder, OutputRules rules) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make " + folder.string() + ": " + ec.message());
    // Every changed file is written aside first and all are renamed in together:
    // an interrupted run or a full disk leaves the catalogue as it was.
    std::vector<std::pair<fs::path, const std::vector<uint8_t>*>> changed;
    for (const CatalogueFile& f : files) {
        const fs::path path = folder / f.name;
        // A picture with equal pixels is skipped even when its bytes differ, so another PNG
        // encoder alone does not rewrite the folder.
        if (const auto there = read_file(path); there && same_content(f.name, *there, f.bytes)) continue;
        // Points at the bytes instead of copying them, so `files` must stay unchanged until
        // write_output_set() has returned.
        changed.emplace_back(path, &f.bytes);
    }
    try {
        write_output_set(changed, rules);
    } catch (const FileError& e) {
        throw std::runtime_error(std::string(e.what()) + " (the catalogue in " + folder.string() + " is as it was)");
    }
    return static_cast<int>(changed.size());
}

}  // namespace wex
