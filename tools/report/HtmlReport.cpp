// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/HtmlReport.h"

#include <string>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Cp1251.h"
#include "tools/report/ComparisonWalk.h"
#include "tools/report/JsonText.h"
#include "tools/report/MergedField.h"
#include "tools/report/MoveReportWalk.h"
#include "tools/report/StateIcons.h"

namespace {

// By ItemState.
constexpr const char* kStateClasses[] = {"same",    "removed",   "added",    "changed",
                                         "ignored", "movedaway", "movedhere"};
constexpr int kFolderIcons[] = {ICON_FOLDER,           ICON_REMOVED_FOLDER, ICON_ADDED_FOLDER,
                                ICON_CHANGED_FOLDER,   ICON_IGNORED_FOLDER, ICON_MOVED_AWAY_FOLDER,
                                ICON_MOVED_HERE_FOLDER};
constexpr int kTopicIcons[] = {ICON_TOPIC,           ICON_REMOVED_TOPIC, ICON_ADDED_TOPIC,
                               ICON_CHANGED_TOPIC,   ICON_IGNORED_TOPIC, ICON_MOVED_AWAY_TOPIC,
                               ICON_MOVED_HERE_TOPIC};
static_assert(std::size(kStateClasses) == kItemStateCount &&
              std::size(kFolderIcons) == kItemStateCount &&
              std::size(kTopicIcons) == kItemStateCount);
constexpr const char* kRegionTags[] = {"", "del", "ins"};
constexpr std::size_t kFlushSize = 1 << 16;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kUnassigned = 0x98;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD
// U+0080..U+009F, the C1 controls, are 0xC2 0x80..0x9F in UTF-8.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kC1End = 0xA0;

constexpr char kStyle[] = R"(
body{font:14px/1.4 "Liberation Sans",Arial,sans-serif;margin:0;color:#000;background:#fff}
header{position:sticky;top:0;background:#f0f0f0;border-bottom:1px solid #aaa;padding:6px 12px;z-index:1}
h1{font-size:16px;margin:0 0 4px}
h2{font-size:15px;margin:16px 12px 4px;font-family:"Liberation Mono",monospace}
.bar{display:flex;gap:16px;flex-wrap:wrap;align-items:center}
.counts{margin:4px 12px}
.line{margin:2px 12px;font-family:"Liberation Mono",monospace}
main{padding:4px 12px 40px}
details,.t{margin-left:18px}
summary{cursor:pointer;list-style-position:outside}
.lb::before{content:"";display:inline-block;width:16px;height:16px;vertical-align:-3px;margin-right:4px}
.removed>.lb,.removed>summary>.lb{color:#a00}
.added>.lb,.added>summary>.lb{color:#00a}
.nav{font-size:12px;margin-left:8px;text-decoration:none;color:#555}
.fl{margin:2px 0 6px 22px;display:grid;grid-template-columns:max-content 1fr;gap:2px 8px}
.cp{color:#666;font-size:12px}
.tx{white-space:pre-wrap;font-family:"Liberation Mono",monospace;font-size:13px;
 background:#fafafa;border:1px solid #ddd;padding:2px 4px;overflow-wrap:anywhere}
del{color:#d00;text-decoration:line-through}
ins{color:#00d;text-decoration:underline}
.sg{font-weight:normal}
.x{color:#888}
body.old ins,body.new del,body.old .sg,body.new .sg,body.old .n,body.new .o{display:none}
body.old del,body.new ins{color:inherit;text-decoration:none}
body[data-granularity=word] .tx.c,body[data-granularity=char] .tx.w{display:none}
.chg.here{outline:2px solid #fc0}
)";

// Only in a page whose comparison sets differences aside: those differences
// in grey, and the switch that hides the items changed only so.
constexpr char kIgnoredStyle[] = R"(
del.mn,ins.mn{color:#888}
.ignored>.lb,.ignored>summary>.lb{color:#777}
body.noign .ignored{display:none}
)";

constexpr char kIgnoredScript[] = R"(
var shown=document.getElementById('ign');
function showIgnored(){body.classList.toggle('noign',!shown.checked);}
shown.addEventListener('change',showIgnored);showIgnored();
)";

// Only in a page with moves, so that a page without them stays as it was.
constexpr char kMoveStyle[] = R"(
.movedaway>.lb,.movedaway>summary>.lb{color:#707}
.movedhere>.lb,.movedhere>summary>.lb{color:#070}
.mv{font-size:12px;color:#555;margin:0 0 2px 22px}
)";

constexpr char kScript[] = R"(
(function(){
var body=document.body;
function bind(name,values,apply){
 var asked=new RegExp('[?&]'+name+'=('+values+')').exec(location.search);
 document.querySelectorAll('input[name='+name+']').forEach(function(r){
  r.addEventListener('change',function(){apply(r.value);});
  if(asked)r.checked=r.value===asked[1];
  if(r.checked)apply(r.value);});}
bind('mode','merged|old|new',function(v){body.className=v;});
bind('granularity','word|char',function(v){body.setAttribute('data-granularity',v);});
var changes=Array.prototype.slice.call(document.querySelectorAll('.chg'));
var at=-1;
function go(step){
 if(!changes.length)return;
 if(at>=0)changes[at].classList.remove('here');
 at=(at+step+changes.length)%changes.length;
 var c=changes[at];
 for(var p=c.parentElement;p;p=p.parentElement){if(p.tagName==='DETAILS')p.open=true;}
 c.classList.add('here');c.scrollIntoView({block:'center'});}
document.getElementById('next').addEventListener('click',function(e){e.preventDefault();go(1);});
document.getElementById('prev').addEventListener('click',function(e){e.preventDefault();go(-1);});
document.addEventListener('keydown',function(e){
 if(e.target.tagName==='INPUT')return;
 if(e.key==='n')go(1);else if(e.key==='p')go(-1);});
document.getElementById('total').textContent=changes.length;
)";

// The link from one end of a move to the other: it shows the other end as the
// current change (its folders opened), so that the change links go on from there.
constexpr char kMoveScript[] = R"(
function show(target){
 var item=target.closest('.chg');
 if(at>=0)changes[at].classList.remove('here');
 at=changes.indexOf(item);
 for(var p=target.parentElement;p;p=p.parentElement){if(p.tagName==='DETAILS')p.open=true;}
 if(item)item.classList.add('here');
 target.scrollIntoView({block:'center'});}
function jump(id){var t=document.getElementById(id);if(t)show(t);}
document.addEventListener('click',function(e){
 var a=e.target.closest('a.mvl');if(!a)return;
 e.preventDefault();var id=a.getAttribute('href').slice(1);
 jump(id);history.replaceState(null,'','#'+id);});
try{if(location.hash)jump(decodeURIComponent(location.hash.slice(1)));}catch(e){}
)";

constexpr char kScriptEnd[] = R"(})();
)";

bool IsControl(unsigned char byte) {
    return (byte < kFirstPrintable && byte != '\t') || byte == kDelete || byte == kUnassigned;
}

// Windows-1251 bytes as HTML text; the line breaks are the caller's.
void AppendHtmlText(std::string& out, std::string_view cp1251) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1251[i]);
        const char* entity = byte == '<'   ? "&lt;"
                             : byte == '>' ? "&gt;"
                             : byte == '&' ? "&amp;"
                             : byte == '"' ? "&quot;"
                                           : nullptr;
        if (!entity && !IsControl(byte)) {
            continue;
        }
        IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart, i - runStart), out);
        if (entity) {
            out += entity;
        } else {
            out += "<span class=x>\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
            out += "</span>";
        }
        runStart = i + 1;
    }
    IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart), out);
}

// Text from outside the help files (file names) as HTML text: a byte that is
// not UTF-8 becomes U+FFFD, a control character (C0, DEL, C1) "?".
void AppendHtmlUtf8(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = Utf8LengthAt(utf8, i);
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        if (length > 1) {
            const bool c1 = length == 2 && static_cast<unsigned char>(utf8[i]) == kC1Lead &&
                            static_cast<unsigned char>(utf8[i + 1]) < kC1End;
            out += c1 ? std::string_view("?") : utf8.substr(i, length);
            i += length;
            continue;
        }
        const char c = utf8[i++];
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                out += byte < kFirstPrintable || byte == kDelete ? '?' : c;
            }
        }
    }
}

int KindOf(const CEditRun& run) {
    return static_cast<int>(run.kind);
}
constexpr int kCopy = static_cast<int>(EditKind::Copy);
constexpr int kDeletion = static_cast<int>(EditKind::Deletion);
constexpr int kInsertion = static_cast<int>(EditKind::Insertion);

// The merged text of a field: deletions in <del>, insertions in <ins>; a changed
// line break also shows its sign, which the old and new views hide. A break
// ends a line where it ends one in the old or the new text: its last character
// ("\n", or a "\r" that no "\n" follows in that text). One that ends a line
// in one text only gets a <br> that the other text's view hides, so each view
// shows exactly the breaks of its text, however a "\r\n" is split.
void AppendHtmlMerged(std::string& out, const CEditScript& script) {
    const std::string_view oldText = script.OldText();
    const std::string_view newText = script.NewText();
    auto endsLine = [](std::string_view text, std::size_t at) {
        return text[at] == '\n' || at + 1 == text.size() || text[at + 1] != '\n';
    };
    std::size_t oldAt = 0;
    std::size_t newAt = 0;
    for (const CEditRun& run : script.Runs()) {
        const int kind = KindOf(run);
        const std::string_view text = script.Text(run);
        if (kind != kCopy) {
            out += '<';
            out += kRegionTags[kind];
            out += run.minor ? " class=mn>" : ">";
        }
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = text.find_first_of("\r\n", i);
            if (end == std::string_view::npos) {
                end = text.size();
            }
            AppendHtmlText(out, text.substr(i, end - i));
            const std::size_t run = end - i;
            oldAt += kind != kInsertion ? run : 0;
            newAt += kind != kDeletion ? run : 0;
            if (end == text.size()) {
                break;
            }
            const bool inOld = kind != kInsertion;
            const bool inNew = kind != kDeletion;
            if (kind != kCopy) {
                const bool crlf =
                    text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
                out += "<b class=sg>";
                out += crlf ? kCrLfSign : text[end] == '\r' ? kCrSign : kLfSign;
                out += "</b>";
                if (crlf) {
                    // The sign stands for both characters; the "\n" ends the line.
                    oldAt += inOld ? 1 : 0;
                    newAt += inNew ? 1 : 0;
                    ++end;
                }
            }
            const bool oldLine = inOld && endsLine(oldText, oldAt);
            const bool newLine = inNew && endsLine(newText, newAt);
            if (oldLine && newLine) {
                out += '\n';
            } else if (oldLine || newLine) {
                out += oldLine ? "<br class=o>" : "<br class=n>";
            }
            oldAt += inOld ? 1 : 0;
            newAt += inNew ? 1 : 0;
            i = end + 1;
        }
        if (kind != kCopy) {
            out += "</";
            out += kRegionTags[kind];
            out += '>';
        }
    }
}

// The words of the line under one end of a move, as the program's status bar
// has them; a folder renamed in its own place says so.
const char* MoveWords(const ReportItem& item) {
    const bool here = item.state == ItemState::MovedHere;
    if (item.topicMove) {
        return here ? "Тема перемещена сюда из: " : "Тема перемещена в: ";
    }
    if (item.folderMove->GetOldPath() == item.folderMove->GetNewPath()) {
        return here ? "Папка переименована, прежнее имя: " : "Папка переименована, новое имя: ";
    }
    return here ? "Папка перемещена сюда из: " : "Папка перемещена в: ";
}

class HtmlTree : public CReportSink {
public:
    HtmlTree(std::ostream& out, int pair, const CMoves* moves, DiffGranularity granularity)
        : m_out(out), m_pair(pair), m_pMoves(moves), m_granularity(granularity) {}
    ~HtmlTree() override { Flush(); }

    void EnterFolder(const ReportItem& folder) override {
        const bool change = StartsChange(folder.state, false);
        m_buffer += "<details open class=\"f ";
        m_buffer += kStateClasses[static_cast<int>(folder.state)];
        m_buffer += change ? " chg\"" : "\"";
        Anchor(change);
        m_buffer += "><summary>";
        m_buffer += "<span class=lb>";
        if (folder.folder) {
            AppendHtmlText(m_buffer, folder.folder->name.View());
        }
        m_buffer += "/</span>";
        Links(change, false);
        m_buffer += "</summary>\n";
        MoveLine(folder);
        m_states.push_back(folder.state);
    }

    void LeaveFolder(const ReportItem&) override {
        m_states.pop_back();
        m_buffer += "</details>\n";
        FlushIfFull();
    }

    void Topic(const ReportItem& topic) override {
        const bool change = StartsChange(topic.state, true);
        m_buffer += "<div class=\"t ";
        m_buffer += kStateClasses[static_cast<int>(topic.state)];
        m_buffer += change ? " chg\"" : "\"";
        Anchor(change);
        m_buffer += '>';
        m_buffer += "<span class=lb>";
        AppendHtmlText(m_buffer, GetFirstWord(topic.topic->title));
        m_buffer += "</span>";
        const bool merged = MergedRecordOf(topic) != nullptr;
        Links(change, merged || topic.topicMove);
        MoveLine(topic);
        if (merged) {
            m_buffer += "<div class=fl><span class=cp>title</span>";
            Field(topic, TOPIC_FIELD_TITLE);
            m_buffer += "<span class=cp>text</span>";
            Field(topic, TOPIC_FIELD_TEXT);
            m_buffer += "</div>";
        }
        m_buffer += "</div>\n";
        FlushIfFull();
    }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    // A merged field in both granularities, the characters' (class c) and the
    // words' (class w), of which the page shows one; once when they are alike.
    void Field(const ReportItem& topic, int field) {
        const CEditScript& own = MergedFieldOf(topic, field);
        const CEditScript* other = OtherMergedFieldOf(topic, field);
        if (!other || *other == own) {
            m_buffer += "<div class=tx>";
            AppendHtmlMerged(m_buffer, own);
            m_buffer += "</div>";
            return;
        }
        const bool ownIsWords = m_granularity == DiffGranularity::Word;
        m_buffer += "<div class=\"tx c\">";
        AppendHtmlMerged(m_buffer, ownIsWords ? *other : own);
        m_buffer += "</div><div class=\"tx w\">";
        AppendHtmlMerged(m_buffer, ownIsWords ? own : *other);
        m_buffer += "</div>";
    }

    // A change to step through: a changed topic, or the top of a subtree that
    // is on one side only (its contents are part of that one change).
    bool StartsChange(ItemState state, bool topic) const {
        if (state == ItemState::Changed) {
            return topic;
        }
        if (state == ItemState::ChangedIgnored) {
            return false;  // set aside: no change to step to
        }
        if (state == ItemState::MovedAway || state == ItemState::MovedHere) {
            return true;  // also inside a folder moved here
        }
        return state != ItemState::Same && (m_states.empty() || m_states.back() != state);
    }

    void Anchor(bool change) {
        if (change) {
            m_buffer += " id=\"" + Id(m_changes) + "\"";
        }
    }

    // Counts a change; a changed topic also links to its neighbours. The many
    // one-sided items get none, which keeps a large page light: the page's
    // own links and keys step through all changes.
    void Links(bool change, bool linked) {
        if (!change) {
            return;
        }
        if (!linked) {
            ++m_changes;
            return;
        }
        if (m_changes > 0) {
            m_buffer += "<a class=nav href=\"#" + Id(m_changes - 1) +
                        "\" title=\"Предыдущее изменение\">▲</a>";
        }
        m_buffer +=
            "<a class=nav href=\"#" + Id(m_changes + 1) + "\" title=\"Следующее изменение\">▼</a>";
        ++m_changes;
    }

    // The line under an end of a move that names the other end, as a link to
    // it; each end's line has an id made of its move's place in the records.
    void MoveLine(const ReportItem& item) {
        if (!m_pMoves || (!item.topicMove && !item.folderMove)) {
            return;
        }
        const bool here = item.state == ItemState::MovedHere;
        std::string move;
        CFolderPath path;
        std::string_view label;
        if (const CTopicMove* topicMove = item.topicMove) {
            move = "t" + std::to_string(topicMove - m_pMoves->GetTopicMoves().data());
            path = here ? topicMove->GetOldPath() : topicMove->GetNewPath();
            label = FirstWordOf((here ? topicMove->GetOld() : topicMove->GetNew())->title);
        } else {
            const CFolderMove* folderMove = item.folderMove;
            move = "f" + std::to_string(folderMove - m_pMoves->GetFolderMoves().data());
            path = here ? folderMove->GetOldPath() : folderMove->GetNewPath();
            label = (here ? folderMove->GetOld() : folderMove->GetNew())->name.View();
        }
        const std::string prefix = "p" + std::to_string(m_pair) + "m" + move;
        m_buffer += "<div class=mv id=\"" + prefix + (here ? "h" : "a") + "\">";
        m_buffer += MoveWords(item);
        m_buffer += "<a class=mvl href=\"#" + prefix + (here ? "a" : "h") + "\">";
        for (std::string_view name : path) {
            AppendHtmlText(m_buffer, name);
            m_buffer += '/';
        }
        AppendHtmlText(m_buffer, label);
        m_buffer += item.folderMove ? "/</a>" : "</a>";
        if (const CTopicMove* topicMove = item.topicMove) {
            m_buffer += topicMove->TextsDiffer() ? "; тема изменена, сходство " : "; сходство ";
            m_buffer += std::to_string(topicMove->GetSimilarityPercent());
            m_buffer += " %";
        }
        m_buffer += "</div>\n";
    }

    std::string Id(long change) const {
        return "p" + std::to_string(m_pair) + "c" + std::to_string(change);
    }

    void FlushIfFull() {
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    std::ostream& m_out;
    int m_pair;
    const CMoves* m_pMoves;
    DiffGranularity m_granularity;  // of the fields the walk brings first
    std::string m_buffer;
    std::vector<ItemState> m_states;  // of the open folders
    long m_changes = 0;
};

std::string CountsText(const long (&counts)[kItemStateCount], const char* what, bool moves,
                       bool ignored) {
    auto count = [&](ItemState state) { return std::to_string(counts[static_cast<int>(state)]); };
    std::string text = std::string(what) + ": изменено " + count(ItemState::Changed) +
                       ", удалено " + count(ItemState::Removed) + ", добавлено " +
                       count(ItemState::Added) + ", без изменений " + count(ItemState::Same);
    if (ignored) {
        text += ", изменено только в том, что не учитывается, " + count(ItemState::ChangedIgnored);
    }
    if (moves) {
        text += ", перемещено сюда " + count(ItemState::MovedHere) + ", перемещено отсюда " +
                count(ItemState::MovedAway);
    }
    return text;
}

}  // namespace

void WriteHtmlPageStart(std::ostream& out, std::string_view oldName, std::string_view newName,
                        bool moves, const CDiffOptions& diff) {
    const DiffGranularity granularity = diff.granularity;
    const bool ignored = diff.SetsAside();
    std::string page = "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">\n<title>";
    std::string title = "Сравнение '";
    title += oldName;
    title += "' и '";
    title += newName;
    title += "'";
    AppendHtmlUtf8(page, title);
    page += "</title>\n<style>";
    page += kStyle;
    // Each picture once, drawn in front of the labels of its kind and state.
    if (moves) {
        page += kMoveStyle;
    }
    if (ignored) {
        page += kIgnoredStyle;
    }
    for (const ItemState reported : ReportedStates(moves, ignored)) {
        const int state = static_cast<int>(reported);
        page += std::string(".f.") + kStateClasses[state] + ">summary>.lb::before{background:url(" +
                StateIconDataUri(kFolderIcons[state]) + ")}\n";
        page += std::string(".t.") + kStateClasses[state] + ">.lb::before{background:url(" +
                StateIconDataUri(kTopicIcons[state]) + ")}\n";
    }
    const bool words = granularity == DiffGranularity::Word;
    page += words ? "</style></head>\n<body class=merged data-granularity=word>\n<header><h1>"
                  : "</style></head>\n<body class=merged data-granularity=char>\n<header><h1>";
    AppendHtmlUtf8(page, title);
    page +=
        "</h1><div class=bar><span role=radiogroup aria-label=\"Текст\">"
        "<label><input type=radio name=mode value=merged checked> Слияние</label> "
        "<label><input type=radio name=mode value=old> Исходный вариант</label> "
        "<label><input type=radio name=mode value=new> Окончательный вариант</label></span>"
        "<span role=radiogroup aria-label=\"Сравнение\">";
    page +=
        words ? "<label><input type=radio name=granularity value=word checked> По словам</label> "
                "<label><input type=radio name=granularity value=char> По символам</label>"
              : "<label><input type=radio name=granularity value=word> По словам</label> "
                "<label><input type=radio name=granularity value=char checked> По символам</label>";
    page +=
        "</span>"
        "<span><a href=\"#\" id=prev>◀ Предыдущее изменение</a> · "
        "<a href=\"#\" id=next>Следующее изменение ▶</a> (всего <span id=total>0</span>; "
        "клавиши n и p)</span>";
    if (ignored) {
        page +=
            "<label><input type=checkbox id=ign checked> Показывать изменённое только в том, "
            "что не учитывается (≈, серым)</label>";
    }
    page += "</div></header>\n<main>\n";
    out << page;
}

void WriteHtmlPair(std::ostream& out, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, int pair, const CMoves* moves) {
    const ReportCounts counts = moves ? CountItemsWithMoves(root, *moves) : CountItems(root);
    std::string head = "<section><p class=counts>";
    head += differs ? "Файлы различаются. " : "Различий нет. ";
    const bool ignored = style.diffOptions.SetsAside();
    AppendHtmlUtf8(head, CountsText(counts.folders, "Папки", moves, ignored) + "; " +
                             CountsText(counts.topics, "Темы", moves, ignored) + ".");
    head += "</p>\n";
    out << head;
    {
        HtmlTree tree(out, pair, moves, style.diffOptions.granularity);
        WalkReportTree(root, differs, style.showAll, moves, tree, style.diffThreads,
                       style.diffOptions, true);
    }
    out << "</section>\n";
}

void WriteHtmlLine(std::ostream& out, std::string_view cssClass, std::string_view utf8,
                   bool heading) {
    std::string line = heading ? "<h2 class=\"" : "<p class=\"";
    AppendHtmlUtf8(line, cssClass);
    line += "\">";
    AppendHtmlUtf8(line, utf8);
    line += heading ? "</h2>\n" : "</p>\n";
    out << line;
}

void WriteHtmlPageEnd(std::ostream& out, bool moves, bool ignored) {
    out << "</main>\n<script>" << kScript << (moves ? kMoveScript : "")
        << (ignored ? kIgnoredScript : "") << kScriptEnd << "</script>\n</body></html>\n";
}
