// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/zhpgen/HelpGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/zhpgen/Prose.h"
#include "tools/zhpgen/Random.h"

namespace {

constexpr uint64_t kDefaultMeanText = 200;
constexpr uint64_t kTypicalTopicOverhead = 50;  // number, title and lengths of a topic record
constexpr double kLargeTextShare = 0.3;         // of all text bytes, in texts spread over 0..64 KiB
constexpr double kMeanOfLargeText = IOLib::String::kMaxLength / 2.0;
constexpr double kLargestMeanText = kMeanOfLargeText;
constexpr unsigned kMaxTitleExtraWords = 6;
constexpr unsigned kMaxEditsPerTopic = 3;
constexpr unsigned kMaxEditSpan = 4;
constexpr double kTitleEditChance = 0.25;
// The sentences of a revised text that are rewritten, and of the others those
// given one word more, less or another.
constexpr double kRevisedSentenceRewriteChance = 0.3;
constexpr double kRevisedSentenceEditChance = 0.3;
constexpr uint64_t kHelpHeaderSize = 8;
constexpr uint64_t kFolderFixedSize = 13;  // number, name length, two counts
constexpr uint64_t kTopicFixedSize = 6;    // number, two string lengths
constexpr char kAddedKeyMark = '+';        // never in a generated key, so added keys are new

// Draws text lengths of a given mean: mostly short texts, a share of the bytes in
// texts spread evenly up to the longest a string holds.
class CTextLengths {
public:
    explicit CTextLengths(double mean)
        : m_largeChance(std::min(1.0, kLargeTextShare * mean / kMeanOfLargeText)),
          m_smallMean(m_largeChance < 1.0 ? (1.0 - kLargeTextShare) * mean / (1.0 - m_largeChance)
                                          : 0.0) {}

    size_t Draw(CRandom& random) const {
        if (random.Chance(m_largeChance)) {
            return size_t(random.Below(IOLib::String::kMaxLength + 1));
        }
        return size_t(std::min<double>(random.Exponential(m_smallMean), IOLib::String::kMaxLength));
    }

private:
    double m_largeChance;
    double m_smallMean;
};

std::string Title(const CProse& prose, CRandom& random, const std::string& key) {
    std::string title = key;
    const unsigned extra = 1 + unsigned(random.Below(kMaxTitleExtraWords));
    title += ' ';
    prose.AppendWords(random, extra, title);
    return title;
}

struct FolderPlan {
    std::vector<uint32_t> children;  // indices into the plan
    uint32_t topics = 0;
};

struct Builder {
    const std::vector<FolderPlan>& plan;
    const CProse& prose;
    CRandom& random;
    uint64_t nextTopicId = 0;
    uint64_t fixedBytes = 0;
    std::vector<IOLib::Topic*> topics;

    void Build(IOLib::HelpFolder& folder, uint32_t index) {
        const FolderPlan& p = plan[index];
        folder.number = index;
        fixedBytes += kFolderFixedSize + folder.name.length;
        folder.subfolders.Resize(uint32_t(p.children.size()));
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            IOLib::HelpFolder& child = folder.subfolders.elements[i];
            child.parent = &folder;
            std::string name = prose.Word(random);
            name[0] = CProse::Capital(name[0]);
            child.name.Assign(name + ' ' + std::to_string(p.children[i]));
            Build(child, p.children[i]);
        }
        folder.topics.Resize(p.topics);
        for (uint32_t i = 0; i < p.topics; ++i) {
            IOLib::Topic& topic = folder.topics.elements[i];
            topic.parent = &folder;
            topic.number = uint32_t(nextTopicId);
            topic.title.Assign(
                Title(prose, random, prose.Word(random) + std::to_string(nextTopicId)));
            ++nextTopicId;
            fixedBytes += kTopicFixedSize + topic.title.length;
            topics.push_back(&topic);
        }
    }
};

void CollectFolders(IOLib::HelpFolder& folder, std::vector<IOLib::HelpFolder*>& out) {
    out.push_back(&folder);
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        CollectFolders(folder.subfolders.elements[i], out);
    }
}

void TakeString(IOLib::String& to, IOLib::String& from) {
    to = std::move(from);
}

std::string Bytes(const IOLib::String& s) {
    return std::string(s.GetData() ? s.GetData() : "", s.length);
}

// One small edit at a random place from `first` on: insert, delete or replace a few bytes.
void EditOnce(const CProse& prose, CRandom& random, std::string& s, size_t first) {
    const size_t span = 1 + size_t(random.Below(kMaxEditSpan));
    const std::string& word = prose.Word(random);
    const std::string piece = word.substr(0, std::min(span, word.size()));
    const size_t pos = first + size_t(random.Below(s.size() - first + 1));
    const size_t kind = random.Below(3);
    const bool roomToGrow = s.size() + piece.size() <= IOLib::String::kMaxLength;
    if ((kind == 0 && roomToGrow) || pos == s.size()) {
        if (roomToGrow)
            s.insert(pos, piece);
    } else if (kind == 1) {
        s.erase(pos, span);
    } else {
        s.replace(pos, std::min(span, s.size() - pos), piece);
    }
}

void EditTopic(const CProse& prose, CRandom& random, IOLib::Topic& topic) {
    const bool inTitle = random.Chance(kTitleEditChance);
    IOLib::String& field = inTitle ? topic.title : topic.text;
    std::string s = Bytes(field);
    size_t first = 0;
    if (inTitle) {
        // Keep the key (the first word) so the topic still matches its old self.
        const size_t blank = s.find(' ');
        if (blank == std::string::npos) {
            s += ' ';
            first = s.size();
        } else {
            first = blank + 1;
        }
    }
    const unsigned edits = 1 + unsigned(random.Below(kMaxEditsPerTopic));
    for (unsigned i = 0; i < edits; ++i) {
        EditOnce(prose, random, s, first);
    }
    if (s == Bytes(field)) {
        s.insert(first, "!");  // an edit that changed nothing still makes a change
    }
    if (s.size() > IOLib::String::kMaxLength) {
        s.resize(IOLib::String::kMaxLength);
    }
    field.Assign(s);
}

template <class T>
void Shuffle(std::vector<T>& v, CRandom& random) {
    for (size_t i = v.size(); i > 1; --i) {
        std::swap(v[i - 1], v[size_t(random.Below(i))]);
    }
}

uint64_t Percent(uint64_t total, double percent) {
    if (!(percent >= 0 && percent <= 100)) {
        throw std::invalid_argument("a percentage must lie between 0 and 100");
    }
    return uint64_t(std::llround(double(total) * percent / 100.0));
}

}  // namespace

std::unique_ptr<IOLib::Help> GenerateHelp(const GenerateOptions& options, GeneratorReport* report) {
    GeneratorReport local;
    GeneratorReport& r = report ? *report : local;
    if (options.maxDepth < 1 || options.maxDepth > IOLib::HelpFolder::kMaxDepth) {
        throw std::invalid_argument("the maximum depth must lie between 1 and " +
                                    std::to_string(IOLib::HelpFolder::kMaxDepth));
    }
    const uint64_t sizeBytes =
        options.sizeBytes == 0 && options.topics == 0 ? kDefaultSizeBytes : options.sizeBytes;
    const uint64_t topics =
        options.topics
            ? options.topics
            : std::max<uint64_t>(1, sizeBytes / (kDefaultMeanText + kTypicalTopicOverhead));
    const uint64_t folders = options.flat      ? 0
                             : options.folders ? options.folders
                                               : std::max<uint64_t>(1, topics / kTopicsPerFolder);
    if (topics > UINT32_MAX || folders >= UINT32_MAX) {
        throw std::invalid_argument("too many topics or folders");
    }
    if (options.textBytes > IOLib::String::kMaxLength) {
        throw std::invalid_argument("a text holds at most " +
                                    std::to_string(IOLib::String::kMaxLength) + " bytes");
    }

    CRandom random(options.seed);
    const CProse prose;

    // The shape: the first folders make a chain down to the deepest level, every
    // other folder hangs below a random folder that is not yet at that level.
    std::vector<FolderPlan> plan(folders + 1);  // [0] is the root
    std::vector<unsigned> depth(folders + 1, 0);
    std::vector<uint32_t> open{0};
    for (uint32_t i = 1; i <= folders; ++i) {
        const uint32_t parent = i <= options.maxDepth ? i - 1 : open[random.Below(open.size())];
        plan[parent].children.push_back(i);
        depth[i] = depth[parent] + 1;
        if (depth[i] < options.maxDepth) {
            open.push_back(i);
        }
    }
    for (uint64_t t = 0; t < topics; ++t) {
        ++plan[random.Below(plan.size())].topics;
    }

    auto help = std::make_unique<IOLib::Help>();
    help->number = uint32_t(options.seed);
    Builder builder{plan, prose, random, 0, kHelpHeaderSize, {}};
    builder.topics.reserve(topics);
    builder.Build(help->root, 0);

    double meanText = double(kDefaultMeanText);
    if (options.textBytes != 0) {
        meanText = double(options.textBytes);
    } else if (sizeBytes != 0) {
        meanText = sizeBytes > builder.fixedBytes
                       ? double(sizeBytes - builder.fixedBytes) / double(topics)
                       : 0;
        if (meanText > kLargestMeanText) {
            meanText = kLargestMeanText;
            r.warning = "too few topics for that size: texts average at most 32 KiB";
        } else if (sizeBytes < builder.fixedBytes) {
            r.warning = "the folders and titles alone exceed that size";
        }
    }
    const CTextLengths lengths(meanText);
    std::string text;
    for (IOLib::Topic* topic : builder.topics) {
        text.clear();
        prose.AppendText(random, options.textBytes ? options.textBytes : lengths.Draw(random),
                         text);
        topic->text.Assign(text);
    }
    r.folders = folders;
    r.topics = topics;
    return help;
}

void DeriveHelp(IOLib::Help& help, const DeriveOptions& options, GeneratorReport* report) {
    GeneratorReport local;
    GeneratorReport& r = report ? *report : local;
    CRandom random(options.seed);
    const CProse prose;

    std::vector<IOLib::HelpFolder*> folders;
    CollectFolders(help.root, folders);
    std::vector<IOLib::Topic*> topics;
    uint64_t textBytes = 0;
    for (IOLib::HelpFolder* f : folders) {
        for (uint32_t i = 0; i < f->topics.count; ++i) {
            topics.push_back(&f->topics.elements[i]);
            textBytes += f->topics.elements[i].text.length;
        }
    }

    // Removed, edited and rewritten topics are disjoint: the first of a shuffled
    // order go, the next are edited, the next rewritten.
    const uint64_t removeCount = Percent(topics.size(), options.removePercent);
    const uint64_t editCount = std::min<uint64_t>(Percent(topics.size(), options.editPercent),
                                                  topics.size() - removeCount);
    const uint64_t rewriteCount = std::min<uint64_t>(Percent(topics.size(), options.rewritePercent),
                                                     topics.size() - removeCount - editCount);
    const uint64_t reviseCount =
        std::min<uint64_t>(Percent(topics.size(), options.revisePercent),
                           topics.size() - removeCount - editCount - rewriteCount);
    const uint64_t addCount = Percent(topics.size(), options.addPercent);
    std::vector<uint64_t> order(topics.size());
    for (uint64_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    Shuffle(order, random);
    std::vector<bool> removed(topics.size(), false);  // by index in the order of `topics`
    for (uint64_t i = 0; i < removeCount; ++i) {
        removed[order[i]] = true;
    }
    for (uint64_t i = removeCount; i < removeCount + editCount; ++i) {
        EditTopic(prose, random, *topics[order[i]]);
    }
    std::string rewritten;
    for (uint64_t i = removeCount + editCount; i < removeCount + editCount + rewriteCount; ++i) {
        IOLib::String& field = topics[order[i]]->text;
        rewritten.clear();
        prose.AppendText(random, field.length, rewritten);
        field.Assign(rewritten);
    }
    const uint64_t revisedFrom = removeCount + editCount + rewriteCount;
    for (uint64_t i = revisedFrom; i < revisedFrom + reviseCount; ++i) {
        IOLib::String& field = topics[order[i]]->text;
        rewritten.clear();
        prose.AppendRevision(random, field.View(), kRevisedSentenceRewriteChance,
                             kRevisedSentenceEditChance, rewritten);
        rewritten.resize(std::min<size_t>(rewritten.size(), IOLib::String::kMaxLength));
        field.Assign(rewritten);
    }

    std::vector<uint32_t> addedPerFolder(folders.size(), 0);
    for (uint64_t i = 0; i < addCount; ++i) {
        ++addedPerFolder[random.Below(folders.size())];
    }
    const double meanText =
        topics.empty() ? double(kDefaultMeanText) : double(textBytes) / topics.size();
    uint64_t addedId = 0;
    uint64_t firstOfFolder = 0;  // index in `topics` of the folder's first topic
    std::string text;
    for (size_t f = 0; f < folders.size(); ++f) {
        IOLib::HelpFolder& folder = *folders[f];
        const uint64_t first = firstOfFolder;
        firstOfFolder += folder.topics.count;
        uint32_t kept = 0;
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            kept += !removed[first + i];
        }
        if (kept == folder.topics.count && addedPerFolder[f] == 0) {
            continue;
        }
        IOLib::Array<IOLib::Topic> rebuilt;
        rebuilt.Resize(kept + addedPerFolder[f]);
        uint32_t n = 0;
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            IOLib::Topic& old = folder.topics.elements[i];
            if (removed[first + i]) {
                continue;
            }
            IOLib::Topic& to = rebuilt.elements[n++];
            to.number = old.number;
            TakeString(to.title, old.title);
            TakeString(to.text, old.text);
        }
        for (; n < rebuilt.count; ++n) {
            IOLib::Topic& to = rebuilt.elements[n];
            to.number = uint32_t(addedId);
            to.title.Assign(
                Title(prose, random, prose.Word(random) + kAddedKeyMark + std::to_string(addedId)));
            ++addedId;
            text.clear();
            prose.AppendText(
                random,
                size_t(std::min<double>(random.Exponential(meanText), IOLib::String::kMaxLength)),
                text);
            to.text.Assign(text);
        }
        folder.topics.elements = std::move(rebuilt.elements);
        folder.topics.count = rebuilt.count;
        rebuilt.count = 0;
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            folder.topics.elements[i].parent = &folder;
        }
    }

    // Renaming makes a folder removed under its old name and added under the new.
    std::vector<IOLib::HelpFolder*> renameOrder(folders.begin() + 1, folders.end());
    Shuffle(renameOrder, random);
    const uint64_t renameCount = std::min<uint64_t>(options.renameFolders, renameOrder.size());
    for (uint64_t i = 0; i < renameCount; ++i) {
        std::string name = Bytes(renameOrder[i]->name) + " (" + prose.Word(random) + ")";
        name.resize(std::min<size_t>(name.size(), IOLib::String::kMaxLength));
        renameOrder[i]->name.Assign(name);
    }

    r.folders = folders.size() - 1;
    r.topics = topics.size() - removeCount + addCount;
    r.removed = removeCount;
    r.edited = editCount;
    r.added = addCount;
    r.renamed = renameCount;
    r.rewritten = rewriteCount;
    r.revised = reviseCount;
    if (renameCount < options.renameFolders) {
        r.warning = "fewer folders than renames asked for";
    }
}
