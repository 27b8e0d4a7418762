// host/workbench/golden.cpp — the goldens folder's manifest and picture names.
#include "host/workbench/golden.h"

#include <cmath>
#include <cstring>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "host/render/files.h"
#include "host/simulator/names.h"
#include "host/workbench/scenario.h"
#include "host/workbench/toml_reader.h"

namespace wex {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kManifestFileLimit = 64 * 1024;

// The stream's default six significant digits keep the numbers in messages short: 12.5 prints as
// 12.5, not 12.500000. File names take golden_time_text instead, which keeps milliseconds.
std::string number_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Holds the manifest's path, so that each typed read below either returns a usable value or throws
// a GoldenError naming the file and the line of the node at hand. The helpers are [[noreturn]],
// which is why number() and file() need no return after a failed check.
class ManifestReader {
public:
    explicit ManifestReader(fs::path file) : file_(std::move(file)) {}

    [[noreturn]] void fail(const toml::node& at, const std::string& reason) const { fail(line(at), reason); }
    // A line of 0 or less leaves the number out, giving "file: reason". That form serves errors
    // about the manifest as a whole, such as a key that isn't there.
    [[noreturn]] void fail(int line, const std::string& reason) const {
        throw GoldenError(file_.string() + (line > 0 ? ":" + std::to_string(line) : "") + ": " + reason);
    }
    static int line(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

    // Takes both TOML number types, since 54 and 54.0 parse as different nodes. TOML can also
    // spell inf and nan; these are refused here, so callers may compare the result with plain
    // range tests.
    double number(const toml::node& n, const std::string& what) const {
        if (auto i = n.as_integer()) return static_cast<double>(i->get());
        if (auto f = n.as_floating_point(); f && std::isfinite(f->get())) return f->get();
        fail(n, what + " must be a number");
    }

    // A path of the manifest, taken from its own folder; it must name a
    // regular file (it is read, never run or written).
    fs::path file(const toml::node& n, const std::string& what) const {
        auto s = n.as_string();
        if (!s || s->get().empty()) fail(n, what + " must be a file name");
        const fs::path written(s->get());
        // A relative path counts from the manifest's folder, not the working directory, so the
        // check gives the same result wherever it is started.
        const fs::path resolved = written.is_absolute() ? written : file_.parent_path() / written;
        std::error_code ec;
        // status() follows links, so a link to a regular file is accepted. With the error code
        // form, a failed lookup doesn't throw but falls through to one of the two messages below.
        const fs::file_status st = fs::status(resolved, ec);
        if (!fs::exists(st)) fail(n, what + " \"" + s->get() + "\": no such file (" + resolved.string() + ")");
        if (!fs::is_regular_file(st)) fail(n, what + " \"" + s->get() + "\": is not a regular file");
        return resolved;
    }

private:
    fs::path file_;
};

}  // namespace

// Reads the manifest in steps: text under a size limit, TOML parse, one pass over the keys with
// errors tied to a line, then the checks that concern the set as a whole. Every failure on the way
// is turned into a GoldenError.
GoldenSet read_golden_manifest(const fs::path& folder) {
    const fs::path file = folder / kGoldenManifest;
    const ManifestReader r(file);
    std::string text;
    try {
        text = read_input_file(file, kManifestFileLimit);
    } catch (const FileError& e) {
        std::error_code ec;
        // symlink_status does not follow a link, so a link that leads nowhere still counts as
        // present and gets the file reader's own message. Only a truly absent manifest gets the
        // hint about the options.
        if (!fs::exists(fs::symlink_status(file, ec)))
            throw GoldenError(folder.string() + ": no " + kGoldenManifest +
                              " here (give --panel, --scenario and --at, or make one with --update)");
        throw GoldenError(e.what());
    }
    toml::table root;
    try {
        // The text goes through toml_reader_text before the parser sees it. Both can fail with a
        // position, so the two catches below report in the same file and line form.
        root = toml::parse(toml_reader_text(text, file.string()), file.string());
    } catch (const TomlError& e) {  // the reader's guard
        r.fail(e.line(), e.reason());
    } catch (const toml::parse_error& e) {
        r.fail(static_cast<int>(e.source().begin.line), std::string(e.description()));
    }

    GoldenSet set;
    set.folder = folder;
    static const std::vector<std::string> kKeys = {"panel", "scenario", "window", "times", "scale", "tolerance"};
    bool has_panel = false, has_scenario = false, has_times = false;
    for (const auto& [key, node] : root) {
        const std::string k(key.str());
        if (k == "panel") {
            set.panel = r.file(node, "panel");
            has_panel = true;
        } else if (k == "scenario") {
            set.scenario = r.file(node, "scenario");
            has_scenario = true;
        } else if (k == "window") {
            // A number and a string end up as the same text: window = 3 and window = "3" both give
            // "3". As an integer only 0 to 99 is taken.
            if (auto s = node.as_string()) set.window = s->get();
            else if (auto i = node.as_integer(); i && i->get() >= 0 && i->get() < 100)
                set.window = std::to_string(i->get());
            else r.fail(node, "window must be a window's number, title or ident");
        } else if (k == "times") {
            const toml::array* a = node.as_array();
            if (!a || a->empty()) r.fail(node, "times must be a list of seconds, such as [0, 12.5, 54]");
            // Tested before the loop, so an overlong list is refused without reading its entries.
            if (a->size() > kGoldenTimeLimit) r.fail(node, "more than " + std::to_string(kGoldenTimeLimit) + " times");
            for (const toml::node& t : *a) {
                const double s = r.number(t, "a time");
                if (s < 0 || s > kScenarioTimeLimit)
                    r.fail(t, "time " + number_text(s) + " must lie between 0 and " + number_text(kScenarioTimeLimit) +
                                  " seconds");
                set.times.push_back(s);
            }
            has_times = true;
        } else if (k == "scale") {
            // Only the type is checked here; the range is left to check_golden_values at the end,
            // whose message names the file but no line.
            set.scale = r.number(node, "scale");
        } else if (k == "tolerance") {
            const toml::table* t = node.as_table();
            if (!t) r.fail(node, "tolerance must be a table { channel = N, pixels = N }");
            for (const auto& [tk, tv] : *t) {
                const std::string name(tk.str());
                // Fetched before the name is checked but tested after it, so a misspelt key is
                // reported as unknown even when its value has the wrong type too.
                auto i = tv.as_integer();
                if (name != "channel" && name != "pixels") {
                    const auto near = nearest_name(name, {"channel", "pixels"});
                    r.fail(tv, "unknown key \"" + name + "\" in tolerance" +
                                   (near ? " (did you mean \"" + *near + "\"?)" : " (expected channel, pixels)"));
                }
                // A float is refused even when whole: channel = 2.0 is an error, channel = 2 is
                // not.
                if (!i) r.fail(tv, "tolerance's " + name + " must be a whole number");
                if (name == "channel") {
                    if (i->get() < 0 || i->get() > 255) r.fail(tv, "tolerance's channel must lie between 0 and 255");
                    // The range test above comes first, so narrowing the 64-bit value to int
                    // cannot change it.
                    set.tolerance.channel = static_cast<int>(i->get());
                } else {
                    if (i->get() < 0) r.fail(tv, "tolerance's pixels must be 0 or more");
                    set.tolerance.pixels = i->get();
                }
            }
        } else {
            const auto near = nearest_name(k, kKeys);
            r.fail(node, "unknown key \"" + k + "\"" +
                             (near ? " (did you mean \"" + *near + "\"?)"
                                   : " (expected panel, scenario, window, times, scale, tolerance)"));
        }
    }
    if (!has_panel || !has_scenario || !has_times) r.fail(0, "a manifest needs panel, scenario and times");
    // Catches what the key loop does not look at, such as the scale's range and two times that
    // would share one picture.
    check_golden_values(set, file.string());
    return set;
}

namespace {

// `p` as the manifest in `folder` would write it: relative when the two share
// a folder below the root (a panel and its goldens in one repository), else
// absolute.
std::string relative_to(const fs::path& p, const fs::path& folder) {
    std::error_code ec;
    // Both paths are made absolute and freed of links and ".." first, because the comparison below
    // works on the names alone. The weak form also accepts a path whose last parts don't exist
    // yet.
    const fs::path a = fs::weakly_canonical(fs::absolute(p, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    auto ai = a.begin(), bi = b.begin();
    // Counts the leading parts in common. With POSIX paths the root is one of them: /a/p.toml and
    // /a/goldens share "/" and "a", which makes 2 and gives ../p.toml, while /x/p.toml and
    // /y/goldens share 1 and the path stays absolute.
    int shared = 0;
    for (; ai != a.end() && bi != b.end() && *ai == *bi; ++ai, ++bi) ++shared;
    const fs::path rel = a.lexically_relative(b);
    return shared < 2 || rel.empty() ? a.generic_string() : rel.generic_string();
}

// One `key = value` line, the value written as TOML writes it.
template <typename T>
std::string toml_line(const char* key, T&& value) {
    // Going through a one-entry table leaves quoting and escaping to the TOML library, so a path
    // or window title with quotes in it still reads back.
    toml::table t;
    t.insert(key, std::forward<T>(value));
    std::ostringstream s;
    s << t << "\n";
    return s.str();
}

}  // namespace

// The counterpart of read_golden_manifest: it uses the same keys, and leaves out an empty window,
// a scale of 1 and a zero tolerance. The set's folder must be filled in, as the paths are written
// relative to it.
std::string golden_manifest_text(const GoldenSet& set) {
    std::string text =
        "# How the pictures in this folder are made. `wexpanel check FOLDER` renders them\n"
        "# again and compares; `wexpanel check FOLDER --update` accepts what it draws now.\n"
        "# Paths are relative to this folder.\n";
    text += toml_line("panel", relative_to(set.panel, set.folder));
    text += toml_line("scenario", relative_to(set.scenario, set.folder));
    if (!set.window.empty()) text += toml_line("window", set.window);
    toml::array times;
    for (double s : set.times) {
        // Whole seconds are written as integers, so 54 appears as 54 and not 54.0. The reader
        // takes either form.
        if (s == std::floor(s)) times.push_back(static_cast<int64_t>(s));
        else times.push_back(s);
    }
    text += toml_line("times", std::move(times));
    if (set.scale != 1) text += toml_line("scale", set.scale);
    if (set.tolerance.channel != 0 || set.tolerance.pixels != 0) {
        toml::table tol;
        tol.insert("channel", static_cast<int64_t>(set.tolerance.channel));
        tol.insert("pixels", static_cast<int64_t>(set.tolerance.pixels));
        // Keeps the tolerance on one line, as tolerance = { channel = 2, pixels = 10 }, instead of
        // a [tolerance] section of its own.
        tol.is_inline(true);
        text += toml_line("tolerance", std::move(tol));
    }
    return text;
}

// The rules a set must meet wherever its values came from; the manifest reader ends with this
// call. `what` is put in front of each message, and an empty one adds nothing.
void check_golden_values(const GoldenSet& set, const std::string& what) {
    const std::string lead = what.empty() ? "" : what + ": ";
    if (set.times.empty()) throw GoldenError(lead + "no times to check");
    if (set.times.size() > kGoldenTimeLimit)
        throw GoldenError(lead + "more than " + std::to_string(kGoldenTimeLimit) + " times");
    // Keyed by the text that goes into the picture's file name. Times 1.0001 and 1.0002 both
    // become "1" and would claim the same file, so the second is refused.
    std::map<std::string, double> names;
    for (double t : set.times) {
        // Written as a negated range so that NaN, for which each comparison is false, is refused
        // as well. The scale test below does the same.
        if (!(t >= 0 && t <= kScenarioTimeLimit))
            throw GoldenError(lead + "time " + number_text(t) + " must lie between 0 and " +
                              number_text(kScenarioTimeLimit) + " seconds");
        const auto [at, fresh] = names.emplace(golden_time_text(t), t);
        if (!fresh)
            throw GoldenError(lead + "times " + number_text(at->second) + " and " + number_text(t) +
                              " are the same to the millisecond (one picture)");
    }
    if (!(set.scale >= 0.05 && set.scale <= 8))
        throw GoldenError(lead + "scale " + number_text(set.scale) + " must lie between 0.05 and 8");
    if (set.tolerance.channel < 0 || set.tolerance.channel > 255)
        throw GoldenError(lead + "the channel tolerance must lie between 0 and 255");
    if (set.tolerance.pixels < 0) throw GoldenError(lead + "the pixel tolerance must be 0 or more");
}

std::string golden_time_text(double seconds) {
    std::ostringstream s;
    // Three fixed decimals guarantee a point in the text, so the trimming that follows stops
    // there: 12.5 goes from "12.500" to "12.5", and 100 from "100.000" to "100." to "100" with its
    // own zeros kept.
    s << std::fixed << std::setprecision(3) << std::round(seconds * 1000) / 1000;
    std::string t = s.str();
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

std::string golden_file_name(int window, double seconds, const std::string& suffix) {
    std::ostringstream s;
    // The width applies only to the window number, then resets. Window 3 at 12.5 seconds with
    // suffix ".diff" gives Window03-12.5.diff.png.
    s << "Window" << std::setw(2) << std::setfill('0') << window << "-" << golden_time_text(seconds) << suffix
      << ".png";
    return s.str();
}

namespace {

std::optional<long long> whole_number(const std::string& s) {
    // Digits only, so signs, spaces and decimals are refused. At most 12 digits always fit a long
    // long, which keeps stoll from throwing.
    if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoll(s);
}

}  // namespace

Tolerance parse_tolerance(const std::string& text) {
    const auto comma = text.find(',');
    // Without a comma, substr takes the whole text: "2" means channel 2, pixels 0. "2,50" gives
    // both, "2," fails on its empty second half, and "1,2,3" fails because "2,3" is not all
    // digits.
    const auto channel = whole_number(text.substr(0, comma));
    const auto pixels = comma == std::string::npos ? std::optional<long long>(0) : whole_number(text.substr(comma + 1));
    if (!channel || !pixels || *channel > 255)
        throw GoldenError(
            "--tolerance " + text +
            ": expected CHANNEL[,PIXELS]: how far a channel may differ (0 to 255), and how many pixels may "
            "differ more (default 0)");
    return {static_cast<int>(*channel), *pixels};
}

std::vector<double> parse_times(const std::string& text) {
    std::vector<double> times;
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, ',')) {
        char* end = nullptr;
        const double t = std::strtod(part.c_str(), &end);
        // strtod stops at the first character it can't use, so the end pointer must reach the end
        // of the part; "12x" is refused. It also reads "inf" and "nan", hence the finite test. A
        // negative time passes here and is left to check_golden_values.
        if (part.empty() || end != part.c_str() + part.size() || !std::isfinite(t))
            throw GoldenError("--at " + text + ": \"" + part + "\" is not a time in seconds (expected T[,T...])");
        times.push_back(t);
    }
    // getline yields no empty last part after a closing comma, so "1,2," would otherwise pass as
    // two times. The empty test must come first: it keeps back() from being called on an empty
    // text.
    if (times.empty() || text.back() == ',') throw GoldenError("--at " + text + ": expected T[,T...] in seconds");
    return times;
}

std::optional<std::pair<uint32_t, uint32_t>> png_header_size(std::string_view front) {
    // The signature, then the IHDR chunk: its length (13), its type, width, height.
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    // The explicit length of 16 matters because the signature holds zero bytes, at which a plain C
    // string would end. Those 16 bytes are 8 of signature, 4 of chunk length and 4 of type.
    if (front.size() < kPngHeaderBytes || front.compare(0, 16, std::string_view(kSignature, 16)) != 0)
        return std::nullopt;
    // PNG stores numbers with the high byte first: 00 00 03 20 reads as 800. The cast to uint8_t
    // stops bytes above 127 from being sign-extended into the higher bits.
    const auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(front[at + i]);
        return v;
    };
    // A PNG's sides are 1 .. 2^31 - 1; other numbers are no header of one.
    const uint32_t width = word(16), height = word(20);
    // The upper bound also lets judge_golden cast both sides to int without changing them.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return std::make_pair(width, height);
}

namespace {

// Removes a file of check's own beside a golden; never a folder, or what a link names.
void remove_own(const fs::path& p) {
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link doesn't count as a regular file and
    // stays. Failure to remove is ignored, as this is only tidying up.
    if (fs::is_regular_file(fs::symlink_status(p, ec))) fs::remove(p, ec);
}

// Writes a file of check's own beside a golden as a regular file: a link
// someone put there is removed (the file it names is left alone), not followed.
void write_own(const fs::path& p, const std::vector<uint8_t>& bytes, OutputRules rules) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(p, ec))) {
        fs::remove(p, ec);
        if (ec) throw FileError(p.string() + ": cannot replace the link there: " + ec.message());
    }
    write_output_bytes(p, bytes, rules);
}

bool same_bytes(const std::string& a, const std::vector<uint8_t>& b) {
    // The sizes are compared first, so memcmp never reads past the shorter buffer.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), b.size()) == 0;
}

}  // namespace

// Judges one picture in one of two modes. With `update` the golden is replaced unless its bytes
// already match; otherwise the golden is only read, and .new and .diff files beside it show a
// difference. A match returns the verdict as it was constructed.
GoldenVerdict judge_golden(const GoldenSet& set, int window, double seconds, const Image& picture, bool update,
                           OutputRules rules) {
    const fs::path golden = set.folder / golden_file_name(window, seconds);
    const fs::path diff = set.folder / golden_file_name(window, seconds, ".diff");
    const fs::path fresh = set.folder / golden_file_name(window, seconds, ".new");
    const std::string when = golden_time_text(seconds) + " s: ";
    // Run whenever the picture matches or is accepted, so that .diff and .new files from an
    // earlier failure don't outlive it.
    const auto clear_beside = [&] {
        remove_own(diff);
        remove_own(fresh);
    };
    GoldenVerdict v;
    std::error_code ec;
    const bool there = fs::exists(fs::symlink_status(golden, ec));
    if (update) {
        const std::vector<uint8_t> png = picture.png();
        std::string old;
        try {
            if (there) old = read_input_file(golden, kPictureFileLimit);
        } catch (const FileError&) {
            // not a picture we can read: made anew
        }
        v.kind = GoldenVerdict::Kind::Unchanged;
        // Compares bytes, not pixels, and ignores the tolerance: accepting means the golden
        // becomes exactly what is drawn now. A golden that could not be read leaves `old` empty,
        // which differs from the new bytes and so leads to a rewrite.
        if (!there || !same_bytes(old, png)) {
            write_output_bytes(golden, png, rules);
            v.kind = GoldenVerdict::Kind::Written;
            v.line = golden.string();
            // Set only for a golden that did not exist before, which tells a new picture from a
            // replaced one.
            if (!there) v.made = golden;
        }
        clear_beside();
        return v;
    }
    if (!there) {
        v.kind = GoldenVerdict::Kind::Missing;
        v.line = when + "no golden picture " + golden.string();
        return v;
    }

    // The header first: a golden of another size is told without reading it whole.
    std::uintmax_t size = 0;
    const auto header = png_header_size(read_input_front(golden, kPngHeaderBytes, size));
    // An unrecognised header counts as the same size, which sends the file on to decode_png for a
    // full reading. It also means the other branch can use `header` without testing it.
    const bool same_size = !header || (header->first == static_cast<uint32_t>(picture.width()) &&
                                       header->second == static_cast<uint32_t>(picture.height()));
    const std::vector<uint8_t> png = picture.png();
    std::optional<Picture> approved, now;
    PictureDifference d;
    if (same_size) {
        const std::string bytes = read_input_file(golden, kPictureFileLimit);
        // Equal bytes mean equal pixels, so the usual match needs no decoding.
        if (same_bytes(bytes, png)) {
            clear_beside();
            return v;
        }
        approved = decode_png(bytes, golden.string());
        now = pixels_of(picture);
        d = compare_pictures(*approved, *now, set.tolerance);
        if (d.matches) {
            clear_beside();
            return v;
        }
    } else {
        // These two carry sizes but no pixels; they are there for the description of the
        // difference.
        approved = Picture{static_cast<int>(header->first), static_cast<int>(header->second), {}};
        now = Picture{picture.width(), picture.height(), {}};
        d.same_size = false;
        d.matches = false;
    }
    v.kind = GoldenVerdict::Kind::Differs;
    v.line = when + describe(d, *approved, *now);
    // What shows the difference, said only when it could be written.
    try {
        // Written before the diff, so if this fails the diff is not tried either. The verdict
        // stays Differs, with the reason in write_error and no file named in its line.
        write_own(fresh, png, rules);
        // A diff needs two pictures of one size. For differing sizes an older .diff is removed, as
        // it would show some earlier comparison, and the line names the .new file instead.
        if (d.same_size) write_own(diff, difference_picture(*approved, *now, set.tolerance.channel).png(), rules);
        else remove_own(diff);
        v.line += " (" + (d.same_size ? diff : fresh).string() + ")";
    } catch (const FileError& e) {
        v.write_error = e.what();
    }
    return v;
}

}  // namespace wex
