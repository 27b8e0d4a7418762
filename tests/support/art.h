// tests/support/art.h — what the art's tests share: the picture the generator
// draws for a bitmap of the catalogue, found by its id.
//
//   namespace wex::art { namespace {
//   using kit::picture;
//   TEST(HsiArt, ...) { const Dib card = picture(kBmpHsiCard); ... }
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "art/generate.h"
#include "resources/catalog.h"

namespace kit {

// The picture drawn for bitmap `id`; a failure naming the id, and an empty
// picture, when the catalogue has no such bitmap.
inline wex::Dib picture(int32_t id) {
    const wex::BitmapInfo* info = wex::find_bitmap(id);
    EXPECT_NE(info, nullptr) << id;
    if (!info) return {};
    return wex::art::render_picture(*info);
}

}  // namespace kit
