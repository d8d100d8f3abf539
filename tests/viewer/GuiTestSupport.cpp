#include "GuiTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include "tools/zhpdesc/HelpDescription.h"
#include "viewer/DiffTreeItem.h"

namespace guitest {

namespace {

class CountedHelp : public IOLib::Help {
public:
    explicit CountedHelp(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedHelp() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

}  // namespace

std::unique_ptr<IOLib::Help> HelpFrom(const std::string& description) {
    return ParseHelpDescription(description);
}

std::unique_ptr<IOLib::Help> CountedHelpFrom(const std::string& description, int& destroyed) {
    const std::string bytes = HelpToBytes(*ParseHelpDescription(description));
    auto help = std::make_unique<CountedHelp>(destroyed);
    help->Deserialize(bytes.data(), static_cast<unsigned>(bytes.size()));
    return help;
}

std::vector<std::string> DescribeTree(const QTreeWidgetItem& item, int depth) {
    std::vector<std::string> lines;
    const auto* diffItem = dynamic_cast<const CDiffTreeItem*>(&item);
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    if (!diffItem) {
        line += "not a CDiffTreeItem";
    } else {
        const CDiffTreeItem::Datum datum = diffItem->GetDatum();
        const char* kind = datum.GetTopicDiff() ? "diff" : datum.GetTopic() ? "topic" : "-";
        line += item.text(0).toStdString() + " " + std::to_string(diffItem->GetImage()) + "/" +
                std::to_string(diffItem->GetSelectedImage()) + " " + kind;
    }
    lines.push_back(line);
    for (int i = 0; i < item.childCount(); ++i) {
        for (std::string& child : DescribeTree(*item.child(i), depth + 1)) {
            lines.push_back(std::move(child));
        }
    }
    return lines;
}

namespace {

char FormatLetter(const QTextCharFormat& format) {
    const bool struck = format.fontStrikeOut();
    const bool underlined = format.fontUnderline();
    const bool coloured = format.foreground().style() != Qt::NoBrush;
    const QColor colour = format.foreground().color();
    if (!struck && !underlined && !coloured) {
        return 'c';
    }
    if (struck && !underlined && coloured && colour == QColor(255, 0, 0)) {
        return 'd';
    }
    if (underlined && !struck && coloured && colour == QColor(0, 0, 255)) {
        return 'i';
    }
    return '?';
}

}  // namespace

std::string FormatsOf(const QTextEdit& edit) {
    std::string formats;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (block != edit.document()->begin()) {
            formats += '/';
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const char letter = FormatLetter(fragment.fragment().charFormat());
            formats.append(static_cast<std::size_t>(fragment.fragment().length()), letter);
        }
    }
    return formats;
}

QString TextOf(const QTextEdit& edit) {
    return edit.toPlainText();
}

void FlushDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace guitest
