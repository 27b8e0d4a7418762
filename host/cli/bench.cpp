// host/cli/bench.cpp — the pictures, the host and the renderer commands share.
#include "host/cli/bench.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "host/render/files.h"
#include "module/linkage.h"
#include "sim/tokens.h"

#ifndef WEX_DEFAULT_BITMAPS
#define WEX_DEFAULT_BITMAPS ""
#endif

namespace wex::cli {

namespace fs = std::filesystem;

Bench open_bench(const Sources& sources) {
    Bench b;
    if (!sources.module.empty() && !sources.bitmaps.empty())
        throw UsageError("--module and --bitmaps both choose the pictures: give one of them");
    try {
        if (!sources.module.empty()) {
            // Said here, with the name, rather than as the loader's own words.
            std::error_code ec;
            if (fs::is_directory(sources.module, ec)) throw Failure(sources.module + ": is a folder; --module takes a WEX.gau file");
            b.bitmaps = BitmapStore::from_module(sources.module);
        } else {
            const std::string folder = sources.bitmaps.empty() ? WEX_DEFAULT_BITMAPS : sources.bitmaps;
            if (folder.empty()) throw Failure("no bitmaps: give --bitmaps DIR or --module WEX.gau");
            if (sources.bitmaps.empty() && !fs::is_directory(folder))
                throw Failure("no bitmaps at " + folder + ": build the art first, or give --bitmaps DIR or --module WEX.gau");
            b.bitmaps = BitmapStore::from_folder(folder);
        }
    } catch (const BitmapError& e) {
        std::string what = e.what();
        const std::string& file = sources.module.empty() ? sources.bitmaps : sources.module;
        if (!file.empty() && what.find(file) == std::string::npos) what = file + ": " + what;
        throw Failure(what);
    } catch (const std::filesystem::filesystem_error& e) {
        throw Failure((sources.module.empty() ? sources.bitmaps : sources.module) + ": " + e.code().message());
    }
    b.host = std::make_unique<Host>(&Linkage, &ImportTable, *b.bitmaps);
    b.renderer = std::make_unique<Renderer>(*b.bitmaps);
    return b;
}

std::optional<double> parse_number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        // A 32-bit word: one to eight hex digits, nothing else (strtoul would
        // take a sign or an empty digit string).
        const std::string digits = s.substr(2);
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        return static_cast<double>(std::stoul(digits, nullptr, 16));
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // A number too small for a normal double is still a number (a denormal, or
    // 0); one too large for any is not one this program can hold.
    if (end == s.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    if (errno != 0 && errno != ERANGE) return std::nullopt;
    return v;
}

bool is_nav_frequency_token(int32_t t) {
    return t == token::nav1_active_frequency || t == token::nav2_active_frequency || t == token::nav1_standby_frequency ||
           t == token::nav2_standby_frequency;
}

// "airspeed=120", "61=120", "nav1_active_frequency=0x1050".
Setting parse_setting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("--set " + text + ": expected TOKEN=VALUE (a token name or number, see 'wexpanel list --tokens')");
    const std::string name = text.substr(0, eq);
    const TokenInfo* token = find_token_spec(name);
    if (!token) throw UsageError("--set " + text + ": no token \"" + name + "\" (see 'wexpanel list --tokens')");
    const std::string written = text.substr(eq + 1);
    // NAV frequency words also as the frequency reads, "110.50", as scenarios take them.
    if (is_nav_frequency_token(token->number) && written.find('.') != std::string::npos) {
        if (auto word = parse_nav_frequency(written)) return {token, static_cast<double>(*word)};
        throw UsageError("--set " + text + ": \"" + written + "\" is not a NAV frequency from 108.00 to 117.95 in 50 kHz steps");
    }
    // The time of day also as a clock reads it, "10:30" or "10:30:15".
    if (token->number == token::time_of_day && written.find(':') != std::string::npos) {
        if (auto seconds = parse_time_of_day(written)) return {token, *seconds};
        throw UsageError("--set " + text + ": \"" + written + "\" is not a time of day such as 10:30 or 10:30:15");
    }
    const auto value = parse_number(written);
    if (!value) {
        // "1e999" is a number, just beyond what a double holds.
        char* end = nullptr;
        const double v = written.empty() ? 0 : std::strtod(written.c_str(), &end);
        if (!written.empty() && *end == '\0' && std::isinf(v) && written.find_first_of("iI") == std::string::npos)
            throw UsageError("--set " + text + ": \"" + written + "\" is beyond the largest number a token holds (about 1.8e308)");
        throw UsageError("--set " + text + ": \"" + written + "\" is not a number");
    }
    return {token, *value};
}

void apply_settings(Host& host, const std::vector<std::string>& settings) {
    for (const auto& text : settings) {
        const Setting s = parse_setting(text);
        try {
            host.sim().set(s.token->number, s.value);
        } catch (const std::invalid_argument& e) {
            throw UsageError("--set " + text + ": " + e.what());
        }
    }
}

int add_gauge(Host& host, const std::string& name) {
    if (!host.has_gauge(name)) throw UsageError("--gauge " + name + ": " + unknown_gauge_message(name, host.gauge_names()));
    return host.add_gauge(name);
}

// The picture goes to a temporary file beside `path` and is renamed over it
// once whole, so a failed write leaves whatever was at `path` as it was.
void write_image(const Image& image, const std::string& path, std::ostream& out, bool force) {
    try {
        check_replacing(path, force);
        image.write_png(path);
    } catch (const RenderError& e) {
        throw Failure(e.what());
    } catch (const FileError& e) {
        throw Failure(e.what());
    }
    out << path << "\n";
}

Image render_gauge(Bench& bench, int id, double scale) {
    const Frame& frame = bench.host->frame(id);
    const int w = static_cast<int>(std::lround(frame.width * scale));
    const int h = static_cast<int>(std::lround(frame.height * scale));
    if (frame.width <= 0 || frame.height <= 0)
        throw Failure(frame.gauge + ": no size known (its background bitmap is missing)");
    if (w <= 0 || h <= 0) throw Failure(frame.gauge + ": at this --scale the picture would have no pixel (raise --scale)");
    try {
        check_image_size(w, h, frame.gauge);
    } catch (const RenderError& e) {
        throw Failure(e.what());
    }
    return bench.renderer->render(frame, w, h);
}

// Notes go to stderr as they are found: what the panel passes over and which
// other modules' gauges stand in as boxes.
LivePanel open_panel(Host& host, const std::string& file, const std::string& which, std::ostream& err) {
    try {
        LivePanel live = LivePanel::open(host, file, which);
        for (const auto& n : live.notes()) err << "wexpanel: note: " << printable(n) << "\n";
        return live;
    } catch (const PanelError& e) {
        throw Failure(e.what());
    }
}

Scenario load_scenario_file(const std::string& file) {
    try {
        return Scenario::load(file);
    } catch (const ScenarioError& e) {
        throw Failure(e.what());
    }
}

}  // namespace wex::cli
