// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/zhpdesc/HelpDescription.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "iolib/Cp1251.h"

namespace {

constexpr char kCommentMark = '#';
constexpr char kTextMark = '|';
constexpr char kEscape = '\\';
constexpr unsigned kHexDigitsOfByteEscape = 2;
constexpr std::string_view kTextLineBreak = "\r\n";

// The tree as it is read; folders move into a Help only at the end, since a
// help file's arrays cannot grow.
struct TopicNode {
    uint32_t number = 0;
    std::string title;
    std::string text;
    bool hasText = false;
};

struct FolderNode {
    uint32_t number = 0;
    std::string name;
    std::vector<std::unique_ptr<FolderNode>> subfolders;
    std::vector<TopicNode> topics;
};

[[noreturn]] void Fail(size_t lineNumber, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": " + what);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Converts a name, title or text line to Windows-1251, resolving its escapes.
std::string Decode(std::string_view text, size_t lineNumber) {
    std::string out;
    std::string converted;
    size_t runStart = 0;
    auto flushRun = [&](size_t end) {
        if (!IOLib::Utf8ToCp1251(text.substr(runStart, end - runStart), converted)) {
            Fail(lineNumber, "text that is not UTF-8 or has no Windows-1251 character");
        }
        out += converted;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            continue;
        }
        flushRun(i);
        if (i + 1 >= text.size()) {
            Fail(lineNumber, "'\\' at the end of the line");
        }
        const char kind = text[i + 1];
        size_t escapeSize = 2;
        switch (kind) {
            case '\\':
                out += '\\';
                break;
            case 's':
                out += ' ';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 'x': {
                const int high = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
                const int low = i + 3 < text.size() ? HexValue(text[i + 3]) : -1;
                if (high < 0 || low < 0) {
                    Fail(lineNumber, "\\x needs two hexadecimal digits");
                }
                out += static_cast<char>(high * 16 + low);
                escapeSize += kHexDigitsOfByteEscape;
                break;
            }
            default:
                Fail(lineNumber, std::string("unknown escape '\\") + kind + "'");
        }
        i += escapeSize - 1;
        runStart = i + 1;
    }
    flushRun(text.size());
    return out;
}

void CheckLength(const std::string& bytes, size_t lineNumber) {
    if (bytes.size() > IOLib::String::kMaxLength) {
        Fail(lineNumber, "longer than 65535 bytes");
    }
}

struct Statement {
    std::string_view keyword;
    uint32_t number = 0;
    std::string_view rest;
};

Statement ParseStatement(std::string_view line, size_t lineNumber) {
    Statement s;
    size_t i = 0;
    while (i < line.size() && line[i] >= 'a' && line[i] <= 'z') {
        ++i;
    }
    s.keyword = line.substr(0, i);
    if (s.keyword != "help" && s.keyword != "root" && s.keyword != "folder" &&
        s.keyword != "topic") {
        Fail(lineNumber, "expected help, root, folder, topic or '|'");
    }
    if (i < line.size() && line[i] == '=') {
        ++i;
        const char* first = line.data() + i;
        const char* last = line.data() + line.size();
        size_t digits = 0;
        while (first + digits < last && first[digits] >= '0' && first[digits] <= '9') {
            ++digits;
        }
        const auto [end, error] = std::from_chars(first, first + digits, s.number);
        if (digits == 0 || error != std::errc() || end != first + digits) {
            Fail(lineNumber, "'=' needs a decimal number from 0 to 4294967295");
        }
        i += digits;
    }
    if (i < line.size()) {
        if (line[i] != ' ') {
            Fail(lineNumber, "expected a blank after '" + std::string(line.substr(0, i)) + "'");
        }
        s.rest = line.substr(i + 1);
    }
    return s;
}

void MoveInto(FolderNode& node, IOLib::HelpFolder& folder) {
    folder.number = node.number;
    folder.name.Assign(node.name);
    folder.subfolders.Resize(static_cast<uint32_t>(node.subfolders.size()));
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        IOLib::HelpFolder& child = folder.subfolders.elements[i];
        MoveInto(*node.subfolders[i], child);
        child.parent = &folder;
        node.subfolders[i].reset();
    }
    folder.topics.Resize(static_cast<uint32_t>(node.topics.size()));
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        IOLib::Topic& topic = folder.topics.elements[i];
        topic.number = node.topics[i].number;
        topic.title.Assign(node.topics[i].title);
        topic.text.Assign(node.topics[i].text);
        topic.parent = &folder;
    }
    node.topics.clear();
}

class Parser {
public:
    std::unique_ptr<IOLib::Help> Run(std::string_view description) {
        size_t lineNumber = 0;
        size_t pos = 0;
        while (pos < description.size()) {
            size_t end = description.find('\n', pos);
            if (end == std::string_view::npos) {
                end = description.size();
            }
            std::string_view line = description.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            ++lineNumber;
            Line(line, lineNumber);
            pos = end + 1;
        }
        FinishTopic();
        auto help = std::make_unique<IOLib::Help>();
        help->number = m_helpNumber;
        MoveInto(m_root, help->root);
        return help;
    }

private:
    struct OpenFolder {
        size_t indent;
        FolderNode* folder;
    };

    void Line(std::string_view line, size_t lineNumber) {
        size_t indent = 0;
        while (indent < line.size() && (line[indent] == ' ' || line[indent] == '\t')) {
            if (line[indent] == '\t') {
                if (line.find_first_not_of(" \t") == std::string_view::npos) {
                    return;  // a blank line
                }
                Fail(lineNumber, "tab in the indentation");
            }
            ++indent;
        }
        const std::string_view body = line.substr(indent);
        if (body.empty() || body.front() == kCommentMark) {
            return;
        }
        if (body.front() == kTextMark) {
            TextLine(body.substr(1), indent, lineNumber);
            return;
        }
        FinishTopic();
        const Statement s = ParseStatement(body, lineNumber);
        if (s.keyword == "help" || s.keyword == "root") {
            Header(s, indent, lineNumber);
            return;
        }
        m_seenContent = true;
        if (s.keyword == "folder") {
            // A folder line hides every earlier folder line indented as deep or
            // deeper: for later lines it is nearer and no deeper than they are.
            while (!m_open.empty() && m_open.back().indent >= indent) {
                m_open.pop_back();
            }
        }
        // The nearest preceding folder line with smaller indentation. The open
        // folders are the chain of ancestors, their indentation rising.
        auto owner = m_open.rbegin();
        while (owner != m_open.rend() && owner->indent >= indent) {
            ++owner;
        }
        FolderNode& parent = owner == m_open.rend() ? m_root : *owner->folder;
        std::string name = Decode(s.rest, lineNumber);
        CheckLength(name, lineNumber);
        if (s.keyword == "folder") {
            if (m_open.size() + 1 > IOLib::HelpFolder::kMaxDepth) {
                Fail(lineNumber, "folders nested deeper than " +
                                     std::to_string(IOLib::HelpFolder::kMaxDepth) +
                                     " levels cannot be read back");
            }
            parent.subfolders.push_back(std::make_unique<FolderNode>());
            FolderNode& folder = *parent.subfolders.back();
            folder.number = s.number;
            folder.name = std::move(name);
            m_open.push_back({indent, &folder});
        } else {
            parent.topics.push_back({s.number, std::move(name), {}, false});
            m_topic = &parent.topics.back();
            m_topicIndent = indent;
            m_topicLine = lineNumber;
        }
    }

    void Header(const Statement& s, size_t indent, size_t lineNumber) {
        if (indent != 0) {
            Fail(lineNumber, std::string(s.keyword) + " must not be indented");
        }
        if (s.keyword == "help") {
            if (m_seenHeader || m_seenContent) {
                Fail(lineNumber, "help must come before anything else");
            }
            if (!s.rest.empty()) {
                Fail(lineNumber, "help takes only a number");
            }
            m_helpNumber = s.number;
        } else {
            if (m_seenRoot || m_seenContent) {
                Fail(lineNumber, "root must come once, before any folder or topic");
            }
            m_seenRoot = true;
            m_root.number = s.number;
            m_root.name = Decode(s.rest, lineNumber);
            CheckLength(m_root.name, lineNumber);
        }
        m_seenHeader = true;
    }

    void TextLine(std::string_view text, size_t indent, size_t lineNumber) {
        if (!m_topic) {
            Fail(lineNumber, "a text line must follow a topic or its text lines");
        }
        if (indent <= m_topicIndent) {
            Fail(lineNumber, "a text line must be indented deeper than its topic");
        }
        if (!text.empty() && text.front() == ' ') {
            text.remove_prefix(1);
        }
        if (m_topic->hasText) {
            m_topic->text += kTextLineBreak;
        }
        m_topic->text += Decode(text, lineNumber);
        m_topic->hasText = true;
        if (m_topic->text.size() > IOLib::String::kMaxLength) {
            Fail(lineNumber, "the text of the topic of line " + std::to_string(m_topicLine) +
                                 " is longer than 65535 bytes");
        }
    }

    void FinishTopic() { m_topic = nullptr; }

    uint32_t m_helpNumber = 0;
    FolderNode m_root;
    std::vector<OpenFolder> m_open;
    TopicNode* m_topic = nullptr;  // the topic that text lines go to
    size_t m_topicIndent = 0;
    size_t m_topicLine = 0;
    bool m_seenHeader = false;
    bool m_seenRoot = false;
    bool m_seenContent = false;
};

}  // namespace

std::unique_ptr<IOLib::Help> ParseHelpDescription(std::string_view description) {
    return Parser().Run(description);
}

std::string HelpToBytes(const IOLib::Help& help) {
    const auto data = help.Serialize();
    return std::string(reinterpret_cast<const char*>(data->bytes), data->size);
}
