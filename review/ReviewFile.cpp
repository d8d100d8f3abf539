// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewFile.h"

#include <xxhash.h>

#include <charconv>
#include <vector>

namespace {

constexpr std::string_view kMagic = "orvdiff-review 1";
constexpr std::string_view kOld = "old";
constexpr std::string_view kNew = "new";
constexpr std::string_view kItem = "item";
constexpr std::string_view kEnd = "end";
constexpr char kEscape = '%';
constexpr unsigned char kFirstPlain = 0x21;  // below it, bytes are escaped
constexpr unsigned char kDelete = 0x7F;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kHashDigits = 16;
constexpr int kBitsPerDigit = 4;
constexpr XXH64_hash_t kHashSeed = 0;

bool IsEscaped(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < kFirstPlain || byte == kDelete || c == kEscape;
}

void AppendField(std::string& out, std::string_view field) {
    out += ' ';
    if (field.empty()) {
        out += kEscape;
        return;
    }
    for (const char c : field) {
        if (IsEscaped(c)) {
            out += kEscape;
            out += kHexDigits[static_cast<unsigned char>(c) >> 4];
            out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
        } else {
            out += c;
        }
    }
}

std::string HashHex(std::string_view bytes) {
    const XXH64_hash_t hash = XXH64(bytes.data(), bytes.size(), kHashSeed);
    std::string hex;
    for (int shift = kBitsPerDigit * (kHashDigits - 1); shift >= 0; shift -= kBitsPerDigit) {
        hex += "0123456789abcdef"[(hash >> shift) & 0xF];
    }
    return hex;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads one escaped field; false when it is not one.
bool Unescape(std::string_view field, std::string& out) {
    out.clear();
    if (field == "%") {
        return true;
    }
    if (field.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c != kEscape) {
            if (IsEscaped(c)) {
                return false;
            }
            out += c;
            continue;
        }
        if (i + 2 >= field.size()) {
            return false;
        }
        const int high = HexValue(field[i + 1]);
        const int low = HexValue(field[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = line.find(' ', start);
        fields.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos) {
            return fields;
        }
        start = blank + 1;
    }
}

class CParser {
public:
    CParser(std::string_view bytes, std::string& error) : m_bytes(bytes), m_error(error) {}

    bool Parse(CReviewFile& file) {
        std::string_view line;
        if (!Next(line) || line != kMagic) {
            return Fail("это не файл отметок проверки");
        }
        if (!Side(kOld, file.pair.oldKey, file.pair.oldName) ||
            !Side(kNew, file.pair.newKey, file.pair.newName)) {
            return false;
        }
        std::size_t items = 0;
        std::string key;
        std::string note;
        std::string previous;
        while (true) {
            const std::size_t lineStart = m_at;
            if (!Next(line)) {
                return Fail("файл обрывается до строки «end»");
            }
            const std::vector<std::string_view> fields = Fields(line);
            if (fields[0] == kEnd) {
                return End(fields, lineStart, items);
            }
            if (fields.size() != 4 || fields[0] != kItem || !Unescape(fields[1], key) ||
                key.empty() || (fields[2] != "0" && fields[2] != "1") ||
                !Unescape(fields[3], note) || (fields[2] == "0" && note.empty())) {
                return Fail("неверная строка отметки");
            }
            // The items are written in key order, each once.
            if (items > 0 && key <= previous) {
                return Fail("отметки не по порядку");
            }
            file.marks.SetChecked(key, fields[2] == "1");
            file.marks.SetNote(key, note);
            previous = key;
            ++items;
        }
    }

private:
    // The next line without its line feed; false at the end of the bytes or
    // when the last line has no line feed.
    bool Next(std::string_view& line) {
        const std::size_t end = m_bytes.find('\n', m_at);
        if (end == std::string_view::npos) {
            return false;
        }
        line = m_bytes.substr(m_at, end - m_at);
        m_at = end + 1;
        ++m_line;
        return true;
    }

    bool Side(std::string_view tag, CContentKey& key, std::string& name) {
        std::string_view line;
        if (!Next(line)) {
            return Fail("файл обрывается");
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() != 3 || fields[0] != tag || !CContentKey::FromHex(fields[1], key) ||
            !Unescape(fields[2], name)) {
            return Fail("неверная строка файла");
        }
        return true;
    }

    bool End(const std::vector<std::string_view>& fields, std::size_t lineStart,
             std::size_t items) {
        std::size_t count = 0;
        const std::string_view number = fields.size() == 3 ? fields[1] : std::string_view();
        const auto [end, failure] =
            std::from_chars(number.data(), number.data() + number.size(), count);
        if (fields.size() != 3 || number.empty() || failure != std::errc() ||
            end != number.data() + number.size() || count != items) {
            return Fail("неверная последняя строка");
        }
        if (fields[2] != HashHex(m_bytes.substr(0, lineStart))) {
            return Fail("контрольная сумма не сходится");
        }
        if (m_at != m_bytes.size()) {
            return Fail("после последней строки есть данные");
        }
        return true;
    }

    bool Fail(const char* what) {
        m_error = "строка " + std::to_string(m_line) + ": " + what;
        return false;
    }

    std::string_view m_bytes;
    std::string& m_error;
    std::size_t m_at = 0;
    std::size_t m_line = 0;
};

}  // namespace

std::string SerializeReview(const CReviewFile& file) {
    std::string out(kMagic);
    out += '\n';
    out += kOld;
    out += ' ';
    out += file.pair.oldKey.ToHex();
    AppendField(out, file.pair.oldName);
    out += '\n';
    out += kNew;
    out += ' ';
    out += file.pair.newKey.ToHex();
    AppendField(out, file.pair.newName);
    out += '\n';
    for (const auto& [key, entry] : file.marks.GetEntries()) {
        out += kItem;
        AppendField(out, key);
        out += entry.checked ? " 1" : " 0";
        AppendField(out, entry.note);
        out += '\n';
    }
    const std::string hash = HashHex(out);
    out += kEnd;
    out += ' ';
    out += std::to_string(file.marks.GetEntries().size());
    out += ' ';
    out += hash;
    out += '\n';
    return out;
}

bool ParseReview(std::string_view bytes, CReviewFile& file, std::string& error) {
    file = CReviewFile{};
    CParser parser(bytes, error);
    if (!parser.Parse(file)) {
        file = CReviewFile{};
        return false;
    }
    return true;
}
