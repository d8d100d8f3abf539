// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/zhpgen/MoveShapes.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iolib/Cp1251.h"
#include "tools/zhpgen/HelpGenerator.h"
#include "tools/zhpgen/Prose.h"
#include "tools/zhpgen/Random.h"

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

// Words of a short topic's text after its own number.
constexpr unsigned kChainTopicWords = 1;

std::string Cp1251(std::string_view utf8) {
    std::string bytes;
    if (!IOLib::Utf8ToCp1251(utf8, bytes)) {
        throw std::logic_error("a fixed text without a Windows-1251 form");
    }
    return bytes;
}

struct CTopicText {
    std::string title;
    std::string text;
};

void Fill(Topic& topic, HelpFolder& folder, uint32_t number, const CTopicText& content) {
    topic.parent = &folder;
    topic.number = number;
    topic.title.Assign(content.title);
    topic.text.Assign(content.text);
}

// A chain of `depth` folders below `top` (top included), named `name` at the
// top and by their level below it; returns the folders from the top down.
std::vector<HelpFolder*> MakeChain(HelpFolder& top, const std::string& name, unsigned depth,
                                   const std::string& levelName) {
    std::vector<HelpFolder*> chain{&top};
    top.name.Assign(name);
    for (unsigned level = 1; level < depth; ++level) {
        HelpFolder& parent = *chain.back();
        parent.subfolders.Resize(1);
        HelpFolder& child = *parent.subfolders.GetAt(0);
        child.parent = &parent;
        child.name.Assign(levelName + ' ' + std::to_string(level + 1));
        chain.push_back(&child);
    }
    return chain;
}

// Puts `contents` into the folders of a chain, the first ones at the top,
// spread evenly over its levels.
void FillChain(const std::vector<HelpFolder*>& chain, const std::vector<CTopicText>& contents,
               uint32_t& number) {
    const std::size_t levels = chain.size();
    std::vector<uint32_t> counts(levels, 0);
    for (std::size_t k = 0; k < contents.size(); ++k) {
        ++counts[k * levels / contents.size()];
    }
    std::size_t next = 0;
    for (std::size_t level = 0; level < levels; ++level) {
        HelpFolder& folder = *chain[level];
        folder.topics.Resize(counts[level]);
        for (uint32_t i = 0; i < counts[level]; ++i) {
            Fill(*folder.topics.GetAt(i), folder, number++, contents[next++]);
        }
    }
}

// The words of `text` between two blanks, without a line break, as (where
// it starts, its length).
std::vector<std::pair<std::size_t, std::size_t>> Words(const std::string& text) {
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t blank = text.find(' '); blank != std::string::npos;) {
        const std::size_t end = text.find(' ', blank + 1);
        if (end != std::string::npos && text.find('\r', blank) > end && end > blank + 1) {
            words.push_back({blank + 1, end - blank - 1});
        }
        blank = end;
    }
    return words;
}

// `text` with one of `words` replaced by a word of the vocabulary of another
// length, so that it always changes.
std::string ReplaceAWord(const CProse& prose, CRandom& random, std::string text,
                         const std::vector<std::pair<std::size_t, std::size_t>>& words) {
    const auto [at, length] = words[random.Below(words.size())];
    std::string word = prose.Word(random);
    while (word.size() == length) {
        word = prose.Word(random);
    }
    return text.replace(at, length, word);
}

void Check(bool holds, const char* why) {
    if (!holds) {
        throw std::invalid_argument(why);
    }
}

}  // namespace

HelpPair MakeChainPair(const ChainOptions& options) {
    Check(options.chains >= 1 && options.chains <= 10000, "--chains lies between 1 and 10000");
    Check(options.depth >= 1 && options.depth <= HelpFolder::kMaxDepth,
          "--depth lies between 1 and 1000");
    const auto k = static_cast<uint32_t>(options.chains);
    CRandom random(options.seed);
    const CProse prose;
    const std::string note = Cp1251("заметка");

    // Topic t of old chain i; its copy goes to new chain (i + t) mod K, which
    // so holds one topic of every old chain.
    std::vector<std::vector<CTopicText>> topics(k);
    for (uint32_t i = 0; i < k; ++i) {
        for (uint32_t t = 0; t < k; ++t) {
            const std::string id = std::to_string(i) + '-' + std::to_string(t);
            CTopicText content{Cp1251("т") + id + ' ' + note, note + ' ' + id + ':'};
            for (unsigned w = 0; w < kChainTopicWords; ++w) {
                content.text += ' ' + prose.Word(random);
            }
            topics[i].push_back(std::move(content));
        }
    }

    HelpPair pair{std::make_unique<IOLib::Help>(), std::make_unique<IOLib::Help>()};
    const std::string levelName = Cp1251("Часть");
    uint32_t number = 0;
    for (IOLib::Help* help : {pair.oldHelp.get(), pair.newHelp.get()}) {
        help->root.subfolders.Resize(k);
        for (uint32_t c = 0; c < k; ++c) {
            HelpFolder& top = *help->root.subfolders.GetAt(c);
            top.parent = &help->root;
            top.number = c;
            const bool old = help == pair.oldHelp.get();
            const std::string name = Cp1251(old ? "Глава " : "Раздел ") + std::to_string(c);
            std::vector<CTopicText> contents;
            if (old) {
                contents = topics[c];
            } else {
                for (uint32_t i = 0; i < k; ++i) {
                    contents.push_back(topics[i][(c + k - i) % k]);
                }
            }
            FillChain(MakeChain(top, name, options.depth, levelName), contents, number);
        }
    }
    return pair;
}

HelpPair MakeTemplatePair(const TemplateOptions& options) {
    Check(options.topics >= 1 && options.topics <= 10'000'000,
          "--topics lies between 1 and 10000000");
    Check(options.folders >= 2 && options.folders <= 100'000,
          "--folders lies between 2 and 100000");
    Check(options.templateBytes >= 16 && options.templateBytes <= 60'000,
          "--bytes lies between 16 and 60000");
    CRandom random(options.seed);
    const CProse prose;

    // The template, cut at a blank near its middle, where each topic's number goes.
    std::string text;
    prose.AppendText(random, options.templateBytes, text);
    std::size_t middle = text.find(' ', text.size() / 2);
    middle = middle == std::string::npos ? text.size() : middle;
    const std::string head = text.substr(0, middle) + Cp1251(" (запись ");
    const std::string tail = ")" + text.substr(middle);
    // " (запись " always holds a word between blanks.
    const auto headWords = Words(head);
    const auto tailWords = Words(tail);
    const std::string titleTail = ' ' + Cp1251("журнала событий");

    // Where each topic lies in the old file and in the new one, and the text
    // it has in each.
    const auto folders = static_cast<uint32_t>(options.folders);
    std::vector<std::vector<uint32_t>> oldIn(folders);
    std::vector<std::vector<uint32_t>> newIn(folders);
    std::vector<CTopicText> oldTexts;
    std::vector<CTopicText> newTexts;
    for (uint64_t n = 0; n < options.topics; ++n) {
        const auto from = static_cast<uint32_t>(random.Below(folders));
        const auto to = static_cast<uint32_t>((from + 1 + random.Below(folders - 1)) % folders);
        oldIn[from].push_back(uint32_t(n));
        newIn[to].push_back(uint32_t(n));
        const std::string number = std::to_string(n);
        CTopicText content{Cp1251("Запись-") + number + titleTail, head + number + tail};
        oldTexts.push_back(content);
        content.text = tailWords.empty() || random.Below(2) == 0
                           ? ReplaceAWord(prose, random, head, headWords) + number + tail
                           : head + number + ReplaceAWord(prose, random, tail, tailWords);
        newTexts.push_back(std::move(content));
    }

    HelpPair pair{std::make_unique<IOLib::Help>(), std::make_unique<IOLib::Help>()};
    for (IOLib::Help* help : {pair.oldHelp.get(), pair.newHelp.get()}) {
        const bool old = help == pair.oldHelp.get();
        const auto& in = old ? oldIn : newIn;
        const auto& texts = old ? oldTexts : newTexts;
        help->root.subfolders.Resize(folders);
        for (uint32_t f = 0; f < folders; ++f) {
            HelpFolder& folder = *help->root.subfolders.GetAt(f);
            folder.parent = &help->root;
            folder.number = f;
            folder.name.Assign(Cp1251("Журнал ") + std::to_string(f));
            folder.topics.Resize(uint32_t(in[f].size()));
            for (uint32_t i = 0; i < in[f].size(); ++i) {
                Fill(*folder.topics.GetAt(i), folder, in[f][i], texts[in[f][i]]);
            }
        }
    }
    return pair;
}

HelpPair MakeReorganisedPair(const ReorganiseOptions& options) {
    GenerateOptions generate;
    generate.seed = options.seed;
    generate.sizeBytes = options.sizeBytes;
    DeriveOptions derive;
    derive.seed = options.seed + 1;
    derive.renameFolders = options.renameFolders;
    derive.editPercent = options.editPercent;
    // The same options make the same file, so the new one is made again and
    // changed in place.
    HelpPair pair{GenerateHelp(generate), GenerateHelp(generate)};
    DeriveHelp(*pair.newHelp, derive);
    return pair;
}
