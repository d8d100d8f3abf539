// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/StatsReport.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/report/JsonText.h"
#include "tools/report/PrintableText.h"
#include "tools/report/StateNames.h"

namespace {

// Names of the bands in JSON.
constexpr const char* kBandKeys[] = {"100", "95-99", "85-94", "75-84", "50-74", "new"};
static_assert(std::size(kBandKeys) == kWordBandCount);

constexpr char kTitle[] = "Слова новой версии по сходству сегментов со старой:\n";
constexpr char kWholeLabel[] = "(всё сравнение)";
constexpr char kRootTopicsLabel[] = "(разделы корневой папки)";
constexpr char kLabelHeader[] = "папка";
constexpr std::size_t kColumnGap = 2;

// Characters of UTF-8 text, which is what a terminal's columns count.
std::size_t Characters(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::array<std::uint64_t, kWordBandCount + 1> Columns(const CWordCounts& counts) {
    std::array<std::uint64_t, kWordBandCount + 1> columns{};
    std::copy(counts.words.begin(), counts.words.end(), columns.begin());
    columns[kWordBandCount] = counts.deletedWords;
    return columns;
}

struct CRow {
    std::array<std::uint64_t, kWordBandCount + 1> columns;
    std::string label;  // UTF-8, safe on a terminal
};

void AppendRight(std::string& out, std::string_view cell, std::size_t width) {
    out.append(kColumnGap + width - std::min(width, Characters(cell)), ' ');
    out += cell;
}

void AppendJsonCounts(std::string& out, const CWordCounts& counts) {
    auto bands = [&](const std::array<std::uint64_t, kWordBandCount>& values) {
        out += '{';
        for (std::size_t band = 0; band < kWordBandCount; ++band) {
            out += band > 0 ? ",\"" : "\"";
            out += kBandKeys[band];
            out += "\":";
            out += std::to_string(values[band]);
        }
        out += '}';
    };
    out += "\"words\":";
    bands(counts.words);
    out += ",\"segments\":";
    bands(counts.segments);
    out += ",\"deleted\":{\"words\":";
    out += std::to_string(counts.deletedWords);
    out += ",\"segments\":";
    out += std::to_string(counts.deletedSegments);
    out += '}';
}

}  // namespace

void WriteStatsText(std::ostream& out, const CComparisonWords& words) {
    std::vector<CRow> rows;
    rows.push_back({Columns(words.total), kWholeLabel});
    for (const CFolderWords& folder : words.folders) {
        std::string label(kStateMarks[static_cast<std::size_t>(folder.folder.GetState())]);
        label += ' ';
        AppendPrintable(label, folder.folder.GetItem().GetFolder()->name.View());
        label += '/';
        rows.push_back({Columns(folder.counts), std::move(label)});
    }
    if (words.hasRootTopics) {
        rows.push_back({Columns(words.rootTopics), kRootTopicsLabel});
    }
    std::array<std::size_t, kWordBandCount + 1> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) {
        widths[c] = Characters(BandCaption(c));
        for (const CRow& row : rows) {
            widths[c] = std::max(widths[c], std::to_string(row.columns[c]).size());
        }
    }
    std::string text = kTitle;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        AppendRight(text, BandCaption(c), widths[c]);
    }
    text.append(kColumnGap, ' ');
    text += kLabelHeader;
    text += '\n';
    for (const CRow& row : rows) {
        for (std::size_t c = 0; c < widths.size(); ++c) {
            AppendRight(text, std::to_string(row.columns[c]), widths[c]);
        }
        text.append(kColumnGap, ' ');
        text += row.label;
        text += '\n';
    }
    out << text;
}

void WriteStatsJson(std::ostream& out, bool differs, const CComparisonWords& words) {
    std::string json = "\"differs\":";
    json += differs ? "true" : "false";
    json += ",\"stats\":{\"total\":{";
    AppendJsonCounts(json, words.total);
    json += "},\"folders\":[";
    for (std::size_t f = 0; f < words.folders.size(); ++f) {
        const CFolderWords& folder = words.folders[f];
        json += f > 0 ? ",{\"label\":" : "{\"label\":";
        AppendJsonString(json, folder.folder.GetItem().GetFolder()->name.View());
        json += ",\"state\":\"";
        json += kStateNames[static_cast<std::size_t>(folder.folder.GetState())];
        json += "\",";
        AppendJsonCounts(json, folder.counts);
        json += '}';
    }
    json += ']';
    if (words.hasRootTopics) {
        json += ",\"root-topics\":{";
        AppendJsonCounts(json, words.rootTopics);
        json += '}';
    }
    json += '}';
    out << json;
}
