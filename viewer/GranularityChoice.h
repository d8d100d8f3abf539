// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "textdiff/DiffOptions.h"

// Whether the comparison windows diff texts by words or by characters: one
// choice for every window of the program, kept in the user's settings for the
// windows opened later. Characters unless the user chose words.
class CGranularityChoice : public QObject {
    Q_OBJECT

public:
    static const char* const kSettingKey;

    // The program's one choice, made when first asked for.
    static CGranularityChoice& Get();

    DiffGranularity GetGranularity() const;
    // Keeps the choice and tells every window.
    void SetGranularity(DiffGranularity granularity);

signals:
    void GranularityChanged(DiffGranularity granularity);

private:
    explicit CGranularityChoice(QObject* parent);
};
