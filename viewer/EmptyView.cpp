// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/EmptyView.h"

CEmptyView::CEmptyView(QWidget* parent) : QWidget(parent) {}
