// SPDX-License-Identifier: GPL-3.0-or-later
// zhpgen: makes large random help files, and "new" versions of them, for benchmarks.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "loading/HelpLoading.h"
#include "tools/zhpgen/CollidingNames.h"
#include "tools/zhpgen/HelpGenerator.h"
#include "tools/zhpgen/MoveShapes.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr double kBytesPerMegabyte = 1e6;

constexpr char kHelp[] =
    "usage: zhpgen generate [OPTIONS] OUT.zhp\n"
    "       zhpgen derive [OPTIONS] OLD.zhp OUT.zhp\n"
    "       zhpgen collide [OPTIONS] OLD.zhp NEW.zhp\n"
    "       zhpgen chains [OPTIONS] OLD.zhp NEW.zhp\n"
    "       zhpgen template [OPTIONS] OLD.zhp NEW.zhp\n"
    "       zhpgen reorganise [OPTIONS] OLD.zhp NEW.zhp\n"
    "\n"
    "generate: writes a random help file. Folders are named by a word and a number,\n"
    "topic titles are a key word (unique in the file) followed by 1 to 6 words, texts\n"
    "are Windows-1251 Russian prose with CR LF line breaks, 0 to 65535 bytes: mostly\n"
    "short, with 30% of the text bytes in texts spread evenly up to 64 KiB.\n"
    "  --seed N        seed of the random choices (default 1)\n"
    "  --size-mb X     approximate file size in millions of bytes (default 10, or\n"
    "                  what --topics makes with texts of 200 bytes on average)\n"
    "  --topics N      number of topics (default: from the size, ~250 bytes each)\n"
    "  --folders N     number of folders below the root (default: topics / 100)\n"
    "  --max-depth N   deepest folder level, the root being 0 (default 6, at most 1000);\n"
    "                  the first folders form a chain down to that level\n"
    "  --flat          every topic in the root, no folders\n"
    "  --text-bytes N  every text exactly N bytes (at most 65535) instead of drawn\n"
    "                  lengths; --size-mb is then ignored\n"
    "\n"
    "derive: reads OLD.zhp and writes a changed version of it.\n"
    "  --seed N        seed of the random choices (default 1)\n"
    "  --edit P        percentage of topics given 1 to 3 small character edits (insert,\n"
    "                  delete or replace 1 to 4 bytes), a quarter of them in the title\n"
    "                  after its key word, the rest in the text (default 0)\n"
    "  --remove P      percentage of topics removed (default 0)\n"
    "  --add P         topics added, as a percentage of OLD's topics, in random folders\n"
    "                  with new keys (default 0)\n"
    "  --rename N      number of folders renamed (default 0)\n"
    "  --rewrite P     percentage of topics whose text is replaced by unrelated prose\n"
    "                  of the same length (default 0)\n"
    "  --revise P      percentage of topics whose text is revised: 30% of its sentences\n"
    "                  rewritten in other words, 30% of the rest given one word more,\n"
    "                  less or another (default 0)\n"
    "Removed, edited, rewritten and revised topics are distinct. The same options and\n"
    "seed always give the same file. A summary goes to standard error.\n"
    "\n"
    "collide: writes two equal files whose root holds one empty folder (or one topic)\n"
    "per name, the names 16 bytes long and crafted to share one value of the standard\n"
    "library's string hash, as a file made to flood hash tables would hold them.\n"
    "  --names N       number of names (default 65536)\n"
    "  --kind K        folders (default) or topics\n"
    "  --from F        std-hash (default) or random: random names of the same shape\n"
    "  --seed N        seed of the random names (default 1)\n"
    "\n"
    "chains: writes a pair for the search for moves in which no folder moved but\n"
    "every folder pair is a candidate: K folders removed and K others added, each\n"
    "the top of a chain of folders D deep holding K short topics spread over its\n"
    "levels; the K topics of each old chain have their equal copies in K different\n"
    "new chains (2 x K x D folders, 2 x K x K topics).\n"
    "  --chains K      number of removed and of added chains (default 100)\n"
    "  --depth D       folders in each chain (default 40, at most 1000)\n"
    "  --seed N        seed of the texts' words (default 1)\n"
    "\n"
    "template: writes a pair of near-identical boilerplate: N topics in F folders\n"
    "share one template text of B bytes that holds each topic's own number; in\n"
    "the new file each topic lies in another folder (the folders keep their\n"
    "names) with one word of its text replaced by another.\n"
    "  --topics N      number of topics (default 5000)\n"
    "  --folders F     number of folders, at least 2 (default 50)\n"
    "  --bytes B       length of the template (default 400)\n"
    "  --seed N        seed of the random choices (default 1)\n"
    "\n"
    "reorganise: writes a large file as generate makes it and a version of it as\n"
    "derive makes it, with folders renamed and topics edited.\n"
    "  --size-mb X     approximate size of each file (default 198)\n"
    "  --rename N      number of folders renamed (default 800)\n"
    "  --edit P        percentage of topics edited (default 5)\n"
    "  --seed N        seed of the old file; the new one's changes use N + 1\n"
    "                  (default 1)\n"
    "\n"
    "  zhpgen --help     this text\n"
    "  zhpgen --version  the version number\n";

[[noreturn]] void Usage(const std::string& why) {
    std::cerr << "zhpgen: " << why << "\n(zhpgen --help tells how to use it)\n";
    std::exit(kUsageError);
}

double Number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !(value >= 0)) {
        Usage(option + " needs a number of at least 0, not '" + text + "'");
    }
    return value;
}

uint64_t Whole(const std::string& option, const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0) {
        Usage(option + " needs a whole number, not '" + text + "'");
    }
    return value;
}

// Splits "--name value" pairs and "--flag"s from the positional arguments; a
// flag given is in `options` with an empty value.
struct Arguments {
    std::map<std::string, std::string> options;
    std::vector<std::string> files;
};

Arguments Split(int argc, char** argv, const std::vector<std::string>& known,
                const std::vector<std::string>& flags = {}) {
    Arguments a;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            a.files.push_back(arg);
            continue;
        }
        bool isFlag = false;
        for (const std::string& f : flags) {
            isFlag |= f == arg;
        }
        if (isFlag) {
            a.options[arg].clear();
            continue;
        }
        bool isKnown = false;
        for (const std::string& k : known) {
            isKnown |= k == arg;
        }
        if (!isKnown) {
            Usage("unknown option " + arg);
        }
        if (i + 1 >= argc) {
            Usage(arg + " needs a value");
        }
        a.options[arg] = argv[++i];
    }
    return a;
}

bool Write(const IOLib::Help& help, const std::string& path, uint64_t& size) {
    const auto data = help.Serialize();
    size = data->size;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        return false;
    }
    const bool written = std::fwrite(data->bytes, 1, data->size, out) == data->size;
    return std::fclose(out) == 0 && written;
}

void Summary(const GeneratorReport& r, uint64_t size) {
    std::fprintf(stderr, "zhpgen: %llu folders, %llu topics, %llu bytes",
                 (unsigned long long)r.folders, (unsigned long long)r.topics,
                 (unsigned long long)size);
    if (r.edited || r.removed || r.added || r.renamed) {
        std::fprintf(stderr, "; %llu edited, %llu removed, %llu added, %llu folders renamed",
                     (unsigned long long)r.edited, (unsigned long long)r.removed,
                     (unsigned long long)r.added, (unsigned long long)r.renamed);
    }
    if (r.rewritten) {
        std::fprintf(stderr, "; %llu texts rewritten", (unsigned long long)r.rewritten);
    }
    if (r.revised) {
        std::fprintf(stderr, "; %llu texts revised", (unsigned long long)r.revised);
    }
    std::fprintf(stderr, "\n");
    if (!r.warning.empty()) {
        std::fprintf(stderr, "zhpgen: warning: %s\n", r.warning.c_str());
    }
}

int Generate(int argc, char** argv) {
    const Arguments a = Split(
        argc, argv, {"--seed", "--size-mb", "--topics", "--folders", "--max-depth", "--text-bytes"},
        {"--flat"});
    if (a.files.size() != 1) {
        Usage("generate needs one output file");
    }
    GenerateOptions o;
    for (const auto& [name, value] : a.options) {
        if (name == "--seed")
            o.seed = Whole(name, value);
        if (name == "--size-mb")
            o.sizeBytes = uint64_t(Number(name, value) * kBytesPerMegabyte);
        if (name == "--topics")
            o.topics = Whole(name, value);
        if (name == "--folders")
            o.folders = Whole(name, value);
        if (name == "--max-depth")
            o.maxDepth = unsigned(std::min<uint64_t>(Whole(name, value), UINT32_MAX));
        if (name == "--text-bytes")
            o.textBytes = Whole(name, value);
        if (name == "--flat")
            o.flat = true;
    }
    GeneratorReport report;
    const auto help = GenerateHelp(o, &report);
    uint64_t size = 0;
    if (!Write(*help, a.files[0], size)) {
        std::cerr << "zhpgen: cannot write " << a.files[0] << "\n";
        return kFailure;
    }
    Summary(report, size);
    return 0;
}

int Derive(int argc, char** argv) {
    const Arguments a = Split(
        argc, argv, {"--seed", "--edit", "--remove", "--add", "--rename", "--rewrite", "--revise"});
    if (a.files.size() != 2) {
        Usage("derive needs an old file and an output file");
    }
    DeriveOptions o;
    for (const auto& [name, value] : a.options) {
        if (name == "--seed")
            o.seed = Whole(name, value);
        if (name == "--edit")
            o.editPercent = Number(name, value);
        if (name == "--remove")
            o.removePercent = Number(name, value);
        if (name == "--add")
            o.addPercent = Number(name, value);
        if (name == "--rename")
            o.renameFolders = Whole(name, value);
        if (name == "--rewrite")
            o.rewritePercent = Number(name, value);
        if (name == "--revise")
            o.revisePercent = Number(name, value);
    }
    uint32_t length = 0;
    std::string error;
    const auto bytes = ReadWholeFile(a.files[0], length, error);
    std::unique_ptr<IOLib::Help> help = bytes ? LoadHelp(bytes.get(), length, error) : nullptr;
    if (!help) {
        std::cerr << "zhpgen: " << error << (error.ends_with('\n') ? "" : "\n");
        return kFailure;
    }
    GeneratorReport report;
    DeriveHelp(*help, o, &report);
    uint64_t size = 0;
    if (!Write(*help, a.files[1], size)) {
        std::cerr << "zhpgen: cannot write " << a.files[1] << "\n";
        return kFailure;
    }
    Summary(report, size);
    return 0;
}

int Collide(int argc, char** argv) {
    const Arguments a = Split(argc, argv, {"--names", "--kind", "--from", "--seed"});
    if (a.files.size() != 2) {
        Usage("collide needs two output files");
    }
    uint64_t count = 65536;
    uint64_t seed = 1;
    bool asTopics = false;
    bool random = false;
    for (const auto& [name, value] : a.options) {
        if (name == "--names")
            count = Whole(name, value);
        if (name == "--seed")
            seed = Whole(name, value);
        if (name == "--kind") {
            if (value != "folders" && value != "topics")
                Usage("--kind is folders or topics, not '" + value + "'");
            asTopics = value == "topics";
        }
        if (name == "--from") {
            if (value != "std-hash" && value != "random")
                Usage("--from is std-hash or random, not '" + value + "'");
            random = value == "random";
        }
    }
    if (count > UINT32_MAX) {
        Usage("--names is at most 4294967295");
    }
    const std::vector<std::string> names =
        random ? RandomNames(seed, count) : NamesCollidingUnderStdHash(count);
    const auto help = HelpOfNames(names, asTopics);
    GeneratorReport report;
    report.folders = asTopics ? 0 : count;
    report.topics = asTopics ? count : 0;
    for (const std::string& file : a.files) {
        uint64_t size = 0;
        if (!Write(*help, file, size)) {
            std::cerr << "zhpgen: cannot write " << file << "\n";
            return kFailure;
        }
        Summary(report, size);
    }
    return 0;
}

// Writes both files of a pair made for the search for moves.
int WritePair(const HelpPair& pair, const Arguments& a) {
    int index = 0;
    for (const IOLib::Help* help : {pair.oldHelp.get(), pair.newHelp.get()}) {
        const std::string& file = a.files[index++];
        uint64_t size = 0;
        if (!Write(*help, file, size)) {
            std::cerr << "zhpgen: cannot write " << file << "\n";
            return kFailure;
        }
        std::fprintf(stderr, "zhpgen: %s, %llu bytes\n", file.c_str(), (unsigned long long)size);
    }
    return 0;
}

int Chains(int argc, char** argv) {
    const Arguments a = Split(argc, argv, {"--chains", "--depth", "--seed"});
    if (a.files.size() != 2) {
        Usage("chains needs two output files");
    }
    ChainOptions o;
    for (const auto& [name, value] : a.options) {
        if (name == "--chains")
            o.chains = Whole(name, value);
        if (name == "--depth")
            o.depth = unsigned(std::min<uint64_t>(Whole(name, value), UINT32_MAX));
        if (name == "--seed")
            o.seed = Whole(name, value);
    }
    return WritePair(MakeChainPair(o), a);
}

int Template(int argc, char** argv) {
    const Arguments a = Split(argc, argv, {"--topics", "--folders", "--bytes", "--seed"});
    if (a.files.size() != 2) {
        Usage("template needs two output files");
    }
    TemplateOptions o;
    for (const auto& [name, value] : a.options) {
        if (name == "--topics")
            o.topics = Whole(name, value);
        if (name == "--folders")
            o.folders = Whole(name, value);
        if (name == "--bytes")
            o.templateBytes = Whole(name, value);
        if (name == "--seed")
            o.seed = Whole(name, value);
    }
    return WritePair(MakeTemplatePair(o), a);
}

int Reorganise(int argc, char** argv) {
    const Arguments a = Split(argc, argv, {"--size-mb", "--rename", "--edit", "--seed"});
    if (a.files.size() != 2) {
        Usage("reorganise needs two output files");
    }
    ReorganiseOptions o;
    for (const auto& [name, value] : a.options) {
        if (name == "--size-mb")
            o.sizeBytes = uint64_t(Number(name, value) * kBytesPerMegabyte);
        if (name == "--rename")
            o.renameFolders = Whole(name, value);
        if (name == "--edit")
            o.editPercent = Number(name, value);
        if (name == "--seed")
            o.seed = Whole(name, value);
    }
    return WritePair(MakeReorganisedPair(o), a);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kHelp;
        return 0;
    }
    if (command == "--version") {
        std::cout << "zhpgen " ORVDIFF_VERSION "\n";
        return 0;
    }
    try {
        if (command == "generate")
            return Generate(argc, argv);
        if (command == "derive")
            return Derive(argc, argv);
        if (command == "collide")
            return Collide(argc, argv);
        if (command == "chains")
            return Chains(argc, argv);
        if (command == "template")
            return Template(argc, argv);
        if (command == "reorganise")
            return Reorganise(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "zhpgen: " << e.what() << "\n";
        return kFailure;
    }
    Usage(command.empty() ? "no command given" : "unknown command " + command);
}
