// fuzz/make_pe_seeds.cpp — seeds for the module-file harness.
//
//   wex_fuzz_pe_seeds OUT_DIR WEX.gau ART_DIR
//
// WEX.gau itself is 18 MB, far too large to mutate quickly, so the seeds are
// small modules laid out as the linker lays out WEX.gau: its own DOS and PE
// headers and section table (the first 1 KiB of the file, the resource
// directory entry pointed at a section of our own), then a resource directory
// like the module's (RT_BITMAP, numbered and named entries, US English) holding
// a few of the build's smallest pictures. Every seed is read by the store.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = v & 0xff;
    b[at + 1] = v >> 8;
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
}
uint16_t get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) | static_cast<uint32_t>(get16(b, at + 2)) << 16; }

Bytes read(const fs::path& p, size_t limit) {
    std::ifstream in(p, std::ios::binary);
    Bytes b;
    char c;
    while (b.size() < limit && in.get(c)) b.push_back(static_cast<uint8_t>(c));
    return b;
}

struct Picture {
    bool named;
    uint32_t id;
    std::string name;
    Bytes dib;  // the packed DIB: a .bmp without its 14-byte file header
};

// A module: `head` (DOS and PE headers with one section entry rewritten) and a
// resource section at 0x400 holding `pictures`.
Bytes module_with(const Bytes& head, const std::vector<Picture>& pictures) {
    Bytes bytes = head;
    bytes.resize(0x400, 0);
    const uint32_t pe = get32(bytes, 0x3c);
    const size_t opt = pe + 24;
    const uint16_t optional_size = get16(bytes, pe + 20);
    put16(bytes, pe + 6, 1);  // one section: ours
    const size_t table = opt + optional_size;

    // Resource directory: type level, name level, language level, data entries,
    // names, then the DIBs.
    const uint16_t named = static_cast<uint16_t>(
        std::count_if(pictures.begin(), pictures.end(), [](const Picture& p) { return p.named; }));
    const uint16_t numbered = static_cast<uint16_t>(pictures.size() - named);
    Bytes r(16 + 8, 0);
    put16(r, 14, 1);
    put32(r, 16, 2);  // RT_BITMAP
    put32(r, 20, 0x80000000u | 24);
    const size_t names_dir = r.size();
    r.resize(names_dir + 16 + 8 * pictures.size(), 0);
    put16(r, names_dir + 12, named);
    put16(r, names_dir + 14, numbered);
    std::vector<size_t> lang_dirs, data_entries, name_at;
    for (size_t i = 0; i < pictures.size(); ++i) {
        lang_dirs.push_back(r.size());
        r.resize(r.size() + 16 + 8, 0);
        put16(r, lang_dirs[i] + 14, 1);
        put32(r, lang_dirs[i] + 16, 1033);
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        data_entries.push_back(r.size());
        r.resize(r.size() + 16, 0);
        put32(r, lang_dirs[i] + 20, static_cast<uint32_t>(data_entries[i]));
    }
    for (const auto& p : pictures) {
        name_at.push_back(r.size());
        if (!p.named) continue;
        r.resize(r.size() + 2 + 2 * p.name.size(), 0);
        put16(r, name_at.back(), static_cast<uint16_t>(p.name.size()));
        for (size_t k = 0; k < p.name.size(); ++k)
            put16(r, name_at.back() + 2 + 2 * k, static_cast<uint8_t>(p.name[k]));
    }
    // Named entries come first, as the format wants.
    size_t slot = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (pictures[i].named != (pass == 0)) continue;
            const size_t e = names_dir + 16 + 8 * slot++;
            put32(r, e, pictures[i].named ? 0x80000000u | static_cast<uint32_t>(name_at[i]) : pictures[i].id);
            put32(r, e + 4, 0x80000000u | static_cast<uint32_t>(lang_dirs[i]));
        }
    constexpr uint32_t kRva = 0x1000;
    for (size_t i = 0; i < pictures.size(); ++i) {
        r.resize((r.size() + 3) & ~size_t{3}, 0);
        put32(r, data_entries[i], kRva + static_cast<uint32_t>(r.size()));
        put32(r, data_entries[i] + 4, static_cast<uint32_t>(pictures[i].dib.size()));
        r.insert(r.end(), pictures[i].dib.begin(), pictures[i].dib.end());
    }

    const uint16_t magic = get16(bytes, opt);
    const size_t directories = opt + (magic == 0x20b ? 112 : 96);
    put32(bytes, directories + 16, kRva);
    put32(bytes, directories + 20, static_cast<uint32_t>(r.size()));
    std::memset(&bytes[table], 0, 40);
    std::memcpy(&bytes[table], ".rsrc", 5);
    put32(bytes, table + 8, static_cast<uint32_t>(r.size()));
    put32(bytes, table + 12, kRva);
    put32(bytes, table + 16, static_cast<uint32_t>(r.size()));
    put32(bytes, table + 20, 0x400);
    bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: wex_fuzz_pe_seeds OUT_DIR WEX.gau ART_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const Bytes head = read(argv[2], 0x400);
    if (head.size() < 0x400 || get16(head, 0) != 0x5a4d || get32(head, 0x3c) + 24 + 240 + 40 > 0x400) {
        std::fprintf(stderr, "wex_fuzz_pe_seeds: %s: not the module's headers\n", argv[2]);
        return 1;
    }
    // The smallest pictures of the art, numbered and named ones.
    std::vector<std::pair<uintmax_t, fs::path>> files;
    for (const auto& e : fs::directory_iterator(argv[3]))
        if (e.path().extension() == ".bmp") files.emplace_back(e.file_size(), e.path());
    std::sort(files.begin(), files.end());
    std::vector<Picture> numbered, named;
    for (const auto& [size, path] : files) {
        if (size > 4096) break;
        Bytes bmp = read(path, size);
        Picture p{false, 0, {}, Bytes(bmp.begin() + 14, bmp.end())};
        const std::string stem = path.stem().string();
        if (stem.rfind("0x", 0) == 0) {
            p.id = static_cast<uint32_t>(std::stoul(stem.substr(2), nullptr, 16));
            if (numbered.size() < 4) numbered.push_back(p);
        } else if (named.size() < 2) {
            p.named = true;
            p.name = stem;
            named.push_back(p);
        }
    }
    fs::create_directories(out);
    int written = 0;
    auto write = [&](const std::vector<Picture>& pictures) {
        const Bytes b = module_with(head, pictures);
        std::ofstream(out / ("module_" + std::to_string(written++) + ".gau"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    };
    for (const auto& p : numbered) write({p});
    for (const auto& p : named) write({p});
    std::vector<Picture> all = named;
    all.insert(all.end(), numbered.begin(), numbered.end());
    write(all);
    std::printf("%d module seeds in %s\n", written, out.c_str());
    return written > 0 ? 0 : 1;
}
