// What the heads' tests through a host share, also with the Windows test
// program (so nothing here touches the module's own symbols): the texts a
// head shows, and the ICAO pairing of TACAN channels with VHF frequencies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/runtime/frame.h"
#include "host/runtime/host.h"

namespace heads_test {

// The texts a gauge instance's strings show after one more update, in chain order.
inline std::vector<std::string> readout_texts(wex::Host& host, int gauge) {
    host.update();
    std::vector<std::string> out;
    for (const auto& item : host.frame(gauge).items)
        if (item.kind == wex::FrameItem::Kind::String) out.push_back(item.text);
    return out;
}

// The frequency a TACAN channel text (" 17X", "126Y") pairs with, in
// hundredths of a megahertz: 17X 108.00 ... 59Y 112.25, 70X 112.30 ... 126Y
// 117.95; -1 for a text that is no paired channel.
inline int tacan_paired_hundredths(const std::string& text) {
    if (text.size() != 4 || (text[3] != 'X' && text[3] != 'Y')) return -1;
    int channel = 0;
    for (int i = 0; i < 3; ++i) {
        if (text[i] == ' ' && channel == 0) continue;
        if (text[i] < '0' || text[i] > '9') return -1;
        channel = channel * 10 + (text[i] - '0');
    }
    const int y = text[3] == 'Y' ? 5 : 0;
    if (channel >= 17 && channel <= 59) return 10800 + (channel - 17) * 10 + y;
    if (channel >= 70 && channel <= 126) return 11230 + (channel - 70) * 10 + y;
    return -1;
}

// A NAV frequency word in hundredths of a megahertz (0x0800 is 10800).
inline int nav_hundredths(uint32_t w) {
    return 10000 + static_cast<int>((w >> 12 & 0xf) * 1000 + (w >> 8 & 0xf) * 100 + (w >> 4 & 0xf) * 10 + (w & 0xf));
}

}  // namespace heads_test
