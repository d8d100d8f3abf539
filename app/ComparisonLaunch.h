// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/BackgroundWork.h"
#include "app/ComparisonJob.h"
#include "iolib/Progress.h"
#include "viewer/FileStamp.h"

class QProgressDialog;
class QWidget;
class CHelpDiffFrame;

// The files of a launch as the window of its comparison needs them: to make
// the comparison anew and to watch the files on disk.
struct CComparedFiles {
    QString oldName;
    QString newName;
    HelpComparer compare;
    CFileStamp oldStamp;  // as the files were just before they were read
    CFileStamp newStamp;
};

// One launch of a comparison: reads, parses and compares two files in the
// background (CBackgroundWork) while the windows stay usable; its progress
// window names the pair. When the work ends, `done` gets the outcome on the
// window's thread.
class CComparisonLaunch : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        std::unique_ptr<CHelpComparison> comparison;  // on success
        QString failure;                              // else the text to show, if any
        bool cancelled = false;                       // the user cancelled: show nothing
    };
    using Done = std::function<void(CComparisonLaunch& launch, Outcome outcome)>;

    // `progressOwner` (may be null) owns the progress dialog.
    CComparisonLaunch(QString oldName, QString newName, HelpComparer compare,
                      QWidget* progressOwner, Done done);
    // Stops the work if it still runs and waits for its thread; nothing is reported.
    ~CComparisonLaunch() override;

    // Before Start: the options to compare under (none set aside, characters
    // by default), and two files already loaded to compare instead of reading
    // the names anew (the names then only title the progress).
    void SetOptions(const CDiffOptions& options) { m_input.options = options; }
    void SetLoadedFiles(std::shared_ptr<IOLib::Help> oldHelp, std::shared_ptr<IOLib::Help> newHelp);

    void Start();
    void Cancel() { m_work.Cancel(); }
    bool IsRunning() const { return m_work.IsRunning(); }
    const IOLib::CProgress& GetProgress() const { return m_work.GetProgress(); }
    // Null until the progress is shown.
    QProgressDialog* GetProgressDialog() const { return m_work.GetProgressDialog(); }
    // Its names and comparer, and the files as they were on disk just before
    // they were read (no stamps for files already loaded).
    CComparedFiles GetFiles() const {
        return CComparedFiles{m_oldName, m_newName, m_compare, m_oldStamp, m_newStamp};
    }

private:
    CBackgroundWork::Progress Measure(const IOLib::CProgress& progress) const;
    void Finish();

    QString m_oldName;
    QString m_newName;
    HelpComparer m_compare;
    CComparisonInput m_input;  // the names are set from the QStrings at Start
    CFileStamp m_oldStamp;
    CFileStamp m_newStamp;
    Done m_done;
    uint64_t m_totalBytes = 0;

    // Written by the worker, read on the window's thread once it has finished.
    std::unique_ptr<CHelpComparison> m_result;
    std::string m_failure;
    CBackgroundWork m_work;  // last: its thread ends before the rest goes
};

// The comparison window's title for the two names as typed.
QString ComparisonTitle(const QString& oldName, const QString& newName);

// Makes, sizes and shows the window of a finished comparison; it deletes
// itself when closed. Its later failures go to `reportFailure` when given,
// else to the window's own box. Lets std::bad_alloc through, having released
// everything.
// The window watches the files and makes its comparison anew
// (CComparisonRenewal) as `files` say.
CHelpDiffFrame* OpenComparisonWindow(
    std::unique_ptr<CHelpComparison> comparison, const CComparedFiles& files,
    std::function<void(std::exception_ptr)> reportFailure = nullptr);
