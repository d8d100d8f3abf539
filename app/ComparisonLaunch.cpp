// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ComparisonLaunch.h"

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>

#include "app/ComparisonRenewal.h"
#include "app/ReportExport.h"
#include "app/WindowKeys.h"
#include "viewer/HelpDiffFrame.h"

namespace {

const char* const kTitleStart = "Сравнение '";
const char* const kTitleMiddle = "' и '";
const char* const kTitleEnd = "'";
const char* const kProgressName = "Ход сравнения";

// The bar runs through three equal parts: reading, parsing, comparing.
constexpr int kPartSteps = 1000;
constexpr int kParts = 3;
// Binary units, as the file sizes and limits the program speaks of elsewhere
// (the 4 GiB of a file), labelled "МиБ" so that no one reads 10^6 bytes.
constexpr double kBytesPerMebibyte = 1024.0 * 1024.0;

std::string FileNameBytes(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString Mebibytes(uint64_t bytes) {
    return QLocale(QLocale::Russian)
        .toString(static_cast<double>(bytes) / kBytesPerMebibyte, 'f', 1);
}

int PartOf(uint64_t done, uint64_t total) {
    if (total == 0) {
        return done > 0 ? kPartSteps : 0;
    }
    return static_cast<int>(std::min<uint64_t>(done, total) * kPartSteps / total);
}

// The comparison window's height when nothing else decides it: two thirds of
// the screen's free height, as Qt chooses for a window without a size of its own.
int DefaultFrameHeight(const QWidget& frame) {
    constexpr int kNumerator = 2;
    constexpr int kDenominator = 3;
    const QScreen* screen = frame.screen();
    return screen ? screen->availableGeometry().height() * kNumerator / kDenominator
                  : frame.height();
}

// Hands memory freed by a comparison back to the system. The allocator keeps
// freed blocks for reuse, most of all in the worker thread's arena, so without
// this a cancelled or closed comparison of large files would stay resident.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace

CComparisonLaunch::CComparisonLaunch(QString oldName, QString newName, HelpComparer compare,
                                     QWidget* progressOwner, Done done)
    : m_oldName(std::move(oldName)),
      m_newName(std::move(newName)),
      m_compare(std::move(compare)),
      m_done(std::move(done)),
      m_work(progressOwner, ComparisonTitle(m_oldName, m_newName), QString::fromUtf8(kProgressName),
             [this](const IOLib::CProgress& progress) { return Measure(progress); }) {}

CComparisonLaunch::~CComparisonLaunch() = default;

void CComparisonLaunch::SetLoadedFiles(std::shared_ptr<IOLib::Help> oldHelp,
                                       std::shared_ptr<IOLib::Help> newHelp) {
    m_input.oldHelp = std::move(oldHelp);
    m_input.newHelp = std::move(newHelp);
}

void CComparisonLaunch::Start() {
    m_totalBytes = static_cast<uint64_t>(std::max<qint64>(0, QFileInfo(m_oldName).size())) +
                   static_cast<uint64_t>(std::max<qint64>(0, QFileInfo(m_newName).size()));
    if (!m_input.IsLoaded()) {
        m_oldStamp = CFileStamp::Of(m_oldName);
        m_newStamp = CFileStamp::Of(m_newName);
    }
    m_input.oldName = FileNameBytes(m_oldName);
    m_input.newName = FileNameBytes(m_newName);
    m_work.Start(
        [this] {
            try {
                m_result = RunComparisonJob(m_input, m_work.GetProgress(), m_failure, m_compare);
            } catch (const IOLib::CCancelled&) {
                ReturnFreedMemory();
                throw;
            }
            if (!m_result) {
                ReturnFreedMemory();  // here, not on the windows' thread
            }
        },
        [this] { Finish(); });
}

CBackgroundWork::Progress CComparisonLaunch::Measure(const IOLib::CProgress& progress) const {
    const uint64_t read = progress.BytesRead();
    const uint64_t parsed = progress.BytesParsed();
    const uint64_t compared = progress.FoldersCompared();
    // Folders present in both files are compared: about half of those parsed.
    const uint64_t toCompare = std::max<uint64_t>(1, progress.FoldersParsed() / 2);
    // Files already loaded have done the parts of reading and parsing.
    const int loaded = m_input.IsLoaded()
                           ? 2 * kPartSteps
                           : PartOf(read, m_totalBytes) + PartOf(parsed, m_totalBytes);
    CBackgroundWork::Progress shown;
    shown.maximum = kParts * kPartSteps;
    shown.value = loaded + (compared > 0 ? PartOf(compared, toCompare) : 0);
    const QString total = Mebibytes(m_totalBytes);
    // Files already loaded are only compared.
    shown.text = m_input.IsLoaded() ? QString::fromUtf8("Сравнено папок: %1").arg(compared)
                                    : QString::fromUtf8(
                                          "Прочитано: %1 из %2 МиБ\nРазобрано: %3 из %2 МиБ\n"
                                          "Сравнено папок: %4")
                                          .arg(Mebibytes(read), total, Mebibytes(parsed))
                                          .arg(compared);
    return shown;
}

void CComparisonLaunch::Finish() {
    Outcome outcome;
    outcome.cancelled = m_work.IsCancelled();
    if (!outcome.cancelled) {
        outcome.comparison = std::move(m_result);
        outcome.failure = QString::fromUtf8(m_failure);
    }
    m_result.reset();  // a comparison finished after Cancel goes unseen
    // The owner may delete this launch from `done`: nothing of it is used after.
    Done done = std::move(m_done);
    if (done) {
        done(*this, std::move(outcome));
    }
}

QString ComparisonTitle(const QString& oldName, const QString& newName) {
    return QString::fromUtf8(kTitleStart) + oldName + QString::fromUtf8(kTitleMiddle) + newName +
           QString::fromUtf8(kTitleEnd);
}

CHelpDiffFrame* OpenComparisonWindow(std::unique_ptr<CHelpComparison> comparison,
                                     const CComparedFiles& files,
                                     std::function<void(std::exception_ptr)> reportFailure) {
    auto frame = std::make_unique<CHelpDiffFrame>(std::move(*comparison));
    comparison.reset();
    if (reportFailure) {
        frame->SetFailureReporter(std::move(reportFailure));
    }
    frame->Create(ComparisonTitle(files.oldName, files.newName));
    // A child of the window, made before any progress window it owns.
    new CComparisonRenewal(*frame, files.oldName, files.newName, files.compare);
    new CReportExport(*frame, files.oldName, files.newName);
    AddProgramKeys(*frame, true);
    frame->WatchFiles(files.oldName, files.newName, files.oldStamp, files.newStamp);
    // The review of the pair, where a desktop program keeps its data.
    frame->OpenReview((QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                       QStringLiteral("/review"))
                          .toStdString(),
                      QFileInfo(files.oldName).absoluteFilePath().toStdString(),
                      QFileInfo(files.newName).absoluteFilePath().toStdString());
    const QSize saved = CHelpDiffFrame::SavedWindowSize();
    frame->resize(saved.isValid() ? saved
                                  : QSize(CHelpDiffFrame::kFrameWidth, DefaultFrameHeight(*frame)));
    frame->show();
    frame->raise();
    frame->activateWindow();
    QObject::connect(frame.get(), &QObject::destroyed,
                     [] { QThreadPool::globalInstance()->start(ReturnFreedMemory); });
    return frame.release();  // deletes itself when closed, or when the program ends
}
