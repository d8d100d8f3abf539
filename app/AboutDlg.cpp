// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AboutDlg.h"

#include "ui_AboutDialog.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::AboutDialog>()) {
    m_ui->setupUi(this);
    setFixedSize(size());
}

CAboutDlg::~CAboutDlg() = default;
