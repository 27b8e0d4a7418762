// A folder of bitmaps where two files claim one picture: which one the folder
// lists first is chance, so the folder is refused, naming both.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/render/bitmaps.h"
#include "resources/dib.h"

namespace {

namespace fs = std::filesystem;

// Writes one small bitmap under each case's file names into an emptied folder, loads the folder
// and checks either the exact refusal text or the number of pictures taken. The expected messages
// put the two names in byte order, so 0x1108_old.bmp comes before face_0x1108.bmp although it is
// written second.
TEST(BitmapFolder, TwoFilesForOnePictureAreRefused) {
    wex::Dib d;
    d.width = d.height = 2;
    d.rgb.assign(4, {1, 2, 3});
    const auto bytes = wex::encode_bmp_file(d);
    struct Case {
        std::vector<std::string> files;
        std::string message;  // "" when the folder is taken
    } cases[] = {
        {{"0x1108.bmp", "1108.bmp"}, ": 0x1108.bmp and 1108.bmp are both bitmap 0x1108: keep one of them"},
        {{"face_0x1108.bmp", "0x1108_old.bmp"},
         ": 0x1108_old.bmp and face_0x1108.bmp are both bitmap 0x1108: keep one of them"},
        {{"BMP_WEX_FACE.bmp", "BMP_WEX_FACE.BMP"},
         ": BMP_WEX_FACE.BMP and BMP_WEX_FACE.bmp are both bitmap BMP_WEX_FACE: keep one of them"},
        {{"0x1108.bmp", "0x1109.bmp", "BMP_WEX_FACE.bmp"}, ""},
    };
    for (const auto& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("bitmap-folder-" + std::to_string(::getpid()));
        // A file left under the same process id would add a picture or a clash.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Each temporary stream closes as its statement ends, so the bytes are written out before
        // the folder is read.
        for (const auto& f : c.files)
            std::ofstream(dir / f, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        try {
            const auto store = wex::BitmapStore::from_folder(dir);
            EXPECT_EQ(c.message, "") << c.files[0] << ": taken";
            // Ids and names are counted apart: the last case gives 2 + 1 = 3.
            EXPECT_EQ(store->ids().size() + store->names().size(), c.files.size());
        } catch (const wex::BitmapError& e) {
            EXPECT_EQ(std::string(e.what()), dir.string() + c.message);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
