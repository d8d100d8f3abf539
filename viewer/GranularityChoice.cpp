// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/GranularityChoice.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>

const char* const CGranularityChoice::kSettingKey = "ComparisonWindow/words";

CGranularityChoice::CGranularityChoice(QObject* parent) : QObject(parent) {}

CGranularityChoice& CGranularityChoice::Get() {
    // A child of the application, which ends it with the windows.
    static QPointer<CGranularityChoice> choice;
    if (!choice) {
        choice = new CGranularityChoice(QCoreApplication::instance());
    }
    return *choice;
}

DiffGranularity CGranularityChoice::GetGranularity() const {
    return QSettings().value(QString::fromUtf8(kSettingKey), false).toBool()
               ? DiffGranularity::Word
               : DiffGranularity::Character;
}

void CGranularityChoice::SetGranularity(DiffGranularity granularity) {
    if (granularity == GetGranularity()) {
        return;
    }
    QSettings().setValue(QString::fromUtf8(kSettingKey), granularity == DiffGranularity::Word);
    emit GranularityChanged(granularity);
}
