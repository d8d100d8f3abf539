// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ItemText.h"

#include <QStringList>

#include "compare/Matching.h"
#include "viewer/HelpText.h"
#include "viewer/MovedItems.h"

QString LabelOf(const CDiffItem& item) {
    if (const IOLib::HelpFolder* folder = item.GetFolder()) {
        return DecodeLabel(folder->name.View());
    }
    if (const IOLib::Topic* topic = item.GetTopic()) {
        return DecodeLabel(FirstWordOf(topic->title));
    }
    return QString();
}

QString StateTextOf(const CDiffItem& item) {
    const bool folder = item.IsFolder();
    switch (item.GetState()) {
        case DiffState::Removed:
            return QString::fromUtf8(folder ? "Папка удалена" : "Тема удалена");
        case DiffState::Added:
            return QString::fromUtf8(folder ? "Папка добавлена" : "Тема добавлена");
        case DiffState::Changed:
            return QString::fromUtf8(folder ? "В папке есть изменения" : "Тема изменена");
        case DiffState::ChangedIgnored:
            return QString::fromUtf8(folder ? "В папке изменения только в том, что не учитывается"
                                            : "Тема изменена только в том, что не учитывается");
        case DiffState::Same:
            return QString::fromUtf8(folder ? "Папка без изменений" : "Тема без изменений");
    }  // no default: a new state must name itself
    return QString();
}

QString TitleOf(const CDiffItem& item) {
    const IOLib::Topic* topic = item.GetTopic();
    if (const CTopicDiff* record = item.GetTopicRecord()) {
        topic = record->m_newElement;
    }
    return topic ? DecodeLabel(topic->title.View()) : QString();
}

QString PathOf(const CDiffItem& item) {
    const IOLib::HelpFolder* folder = nullptr;
    if (const IOLib::Topic* topic = item.GetTopic()) {
        folder = topic->parent;
    } else if (const IOLib::HelpFolder* own = item.GetFolder()) {
        if (!own->parent) {
            return QString();  // the root
        }
        folder = own->parent;
    } else {
        return QString();
    }
    QStringList parts{LabelOf(item)};
    for (; folder && folder->parent; folder = folder->parent) {
        parts.prepend(DecodeLabel(folder->name.View()));
    }
    return parts.join(QLatin1Char('/'));
}

QString PlaceOf(const CDiffItem& item) {
    QString path = PathOf(item);
    if (item.IsTopic()) {
        const int folder = path.lastIndexOf(QLatin1Char('/'));
        path = path.left(folder + 1) + TitleOf(item);
    }
    return path;
}

QString TooltipOf(const CMoveItem& item) {
    QStringList lines;
    if (const QString title = TitleOf(item.GetItem()); !title.isEmpty()) {
        lines << title;
    }
    if (const QString path = PathOf(item.GetItem()); !path.isEmpty()) {
        lines << path;
    }
    const QString moved = MovedTextOf(item);
    lines << (moved.isEmpty() ? StateTextOf(item.GetItem()) : moved);
    return lines.join(QLatin1Char('\n'));
}
