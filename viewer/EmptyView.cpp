#include "viewer/EmptyView.h"

CEmptyView::CEmptyView(QWidget* parent) : QWidget(parent) {}
