// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/StateIcons.h"

#include <cstdio>
#include <map>
#include <string_view>

// The strip is C source; its array is read here as the program reads the file.
#include "TreeStates.xpm"

namespace {

constexpr int kIconSize = 16;
constexpr char kTransparent = '.';
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += two ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string StateIconDataUri(int index) {
    int width = 0, height = 0, colors = 0, charsPerPixel = 0;
    if (std::sscanf(TreeStates[0], "%d %d %d %d", &width, &height, &colors, &charsPerPixel) != 4 ||
        charsPerPixel != 1 || height != kIconSize || index < 0 || (index + 1) * kIconSize > width) {
        return {};
    }
    std::map<char, std::string> palette;
    for (int c = 0; c < colors; ++c) {
        const std::string_view line = TreeStates[1 + c];
        const std::size_t hash = line.find('#', 1);
        if (line.size() > 1 && hash != std::string_view::npos) {
            palette[line[0]] = std::string(line.substr(hash));
        }
    }
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' "
        "shape-rendering='crispEdges'>";
    for (int y = 0; y < kIconSize; ++y) {
        const std::string_view row = TreeStates[1 + colors + y];
        const int left = index * kIconSize;
        for (int x = 0; x < kIconSize;) {
            const char pixel = row[static_cast<std::size_t>(left + x)];
            int run = 1;
            while (x + run < kIconSize && row[static_cast<std::size_t>(left + x + run)] == pixel) {
                ++run;
            }
            const auto color = palette.find(pixel);
            if (pixel != kTransparent && color != palette.end()) {
                svg += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='" +
                       std::to_string(run) + "' height='1' fill='" + color->second + "'/>";
            }
            x += run;
        }
    }
    svg += "</svg>";
    return "data:image/svg+xml;base64," + Base64(svg);
}
