// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The blank right pane, shown whenever no topic is: only the window background.
class CEmptyView : public QWidget {
    Q_OBJECT

public:
    explicit CEmptyView(QWidget* parent = nullptr);
};
