// SPDX-License-Identifier: GPL-3.0-or-later
#include "GuiTestSupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include "tools/zhpdesc/HelpDescription.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/TopicFormView.h"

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

std::vector<std::string> DescribeTree(const CDiffTreeModel& model, const QModelIndex& index,
                                      int depth) {
    std::vector<std::string> lines;
    const CDiffItem item = model.GetItem(index);
    const char* kind = item.GetTopicRecord() ? "diff" : item.IsTopic() ? "topic" : "-";
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                    model.data(index).toString().toStdString() + " " +
                    std::to_string(model.GetImage(index)) + "/" +
                    std::to_string(model.GetSelectedImage(index)) + " " + kind);
    for (int row = 0; row < model.rowCount(index); ++row) {
        for (std::string& child : DescribeTree(model, model.index(row, 0, index), depth + 1)) {
            lines.push_back(std::move(child));
        }
    }
    return lines;
}

std::vector<std::string> DescribeTree(const CDiffTreeModel& model) {
    return DescribeTree(model, model.GetRootIndex(), 0);
}

QModelIndex FindLabel(const CDiffTreeModel& model, const QString& label, const QModelIndex& from) {
    const QModelIndex start = from.isValid() ? from : model.GetRootIndex();
    if (model.data(start).toString() == label) {
        return start;
    }
    for (int row = 0; row < model.rowCount(start); ++row) {
        const QModelIndex found = FindLabel(model, label, model.index(row, 0, start));
        if (found.isValid()) {
            return found;
        }
    }
    return QModelIndex();
}

QModelIndex IndexAtPath(const CDiffTreeModel& model, const std::vector<QString>& labels) {
    QModelIndex index = model.GetRootIndex();
    for (const QString& label : labels) {
        QModelIndex next;
        for (int row = 0; row < model.rowCount(index) && !next.isValid(); ++row) {
            const QModelIndex child = model.index(row, 0, index);
            if (model.GetLabel(child) == label) {
                next = child;
            }
        }
        if (!next.isValid()) {
            return QModelIndex();
        }
        index = next;
    }
    return index;
}

std::vector<QString> PathOf(const CDiffTreeModel& model, QModelIndex index) {
    std::vector<QString> labels;
    for (; index.isValid() && index != model.GetRootIndex(); index = model.parent(index)) {
        labels.insert(labels.begin(), model.GetLabel(index));
    }
    return labels;
}

std::string StepWith(const CHelpDiffFrame& frame, int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    const QString selected = SelectedPlace(qobject_cast<CTopicFormView*>(frame.GetRightView()));
    return (frame.GetTreeView()->currentIndex().data().toString() +
            (selected.isEmpty() ? QString() : " [" + selected + "]"))
        .toStdString();
}

QString SelectedPlace(CTopicFormView* form) {
    if (form) {
        for (const int id : {IDC_TOPIC_TITLE, IDC_TOPIC_TEXT}) {
            const QString selected = form->GetField(id)->textCursor().selectedText();
            if (!selected.isEmpty()) {
                return selected;
            }
        }
    }
    return QString();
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
    // Set aside by the options: grey and slanted.
    const bool grey = coloured && colour == QColor(128, 128, 128) && format.fontItalic();
    if (grey && struck && !underlined) {
        return 'D';
    }
    if (grey && underlined && !struck) {
        return 'I';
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
