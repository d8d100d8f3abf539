// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kExtension[] = ".review";
constexpr char kDamagedSuffix[] = ".damaged";
// Reviews larger than this are not reviews (a file of millions of marks would
// still be far smaller): reading one is refused rather than filling memory.
constexpr std::uintmax_t kMostReviewBytes = std::uintmax_t(256) << 20;
constexpr mode_t kFileMode = 0600;
constexpr int kMostSetAsideNames = 1000;

std::string SystemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// Reads a whole file; false with `error` set.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (size > kMostReviewBytes) {
        error = "файл слишком велик";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = SystemError(errno);
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            error = got < 0 ? SystemError(errno) : "файл изменился при чтении";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// Writes `bytes` to `path` so that the file is either as it was or the new
// one, also when the power fails: into a temporary file beside it, flushed to
// the disk, renamed over it, the folder flushed too.
bool WriteAtomically(const std::string& folder, const std::string& path, std::string_view bytes,
                     std::string& error) {
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        error = SystemError(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        error = SystemError(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself lasts once the folder is on the disk.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// The review of the same two names with other contents, the most recent one.
bool FindOtherVersion(const std::string& folder, const CReviewPair& pair, CReviewFile& found) {
    std::error_code ec;
    fs::file_time_type newest{};
    bool any = false;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->path().extension() != kExtension) {
            continue;
        }
        std::string bytes;
        std::string error;
        CReviewFile file;
        if (!ReadFile(it->path().string(), bytes, error) || !ParseReview(bytes, file, error) ||
            file.pair.oldName != pair.oldName || file.pair.newName != pair.newName ||
            file.pair.SameContents(pair)) {
            continue;
        }
        const fs::file_time_type time = it->last_write_time(typeError);
        if (!any || time > newest) {
            found = std::move(file);
            newest = time;
            any = true;
        }
    }
    return any;
}

}  // namespace

std::string ReviewFileName(const CReviewPair& pair) {
    return pair.oldKey.ToHex() + "-" + pair.newKey.ToHex() + kExtension;
}

CReviewStore::CReviewStore(std::string folder, CReviewPair pair)
    : m_folder(std::move(folder)),
      m_pair(std::move(pair)),
      m_path((fs::path(m_folder) / ReviewFileName(m_pair)).string()) {}

CReviewOpened CReviewStore::Open(CReviewMarks& marks) {
    marks = CReviewMarks();
    m_damaged = false;
    CReviewOpened opened;
    std::error_code ec;
    if (!fs::exists(m_path, ec)) {
        if (FindOtherVersion(m_folder, m_pair, opened.other)) {
            opened.state = ReviewOpening::OtherVersion;
            opened.message =
                "Отметки проверки этих файлов сделаны для другой их версии: файлы изменились.";
        }
        return opened;
    }
    std::string bytes;
    std::string error;
    CReviewFile file;
    if (!ReadFile(m_path, bytes, error) || !ParseReview(bytes, file, error) ||
        !file.pair.SameContents(m_pair)) {
        if (error.empty()) {
            error = "отметки другой пары файлов";
        }
        m_damaged = true;
        opened.state = ReviewOpening::Damaged;
        opened.message = "Файл отметок проверки повреждён (" + error + "): " + m_path +
                         ". Он не будет перезаписан; отметки этого сравнения не сохраняются.";
        return opened;
    }
    marks = std::move(file.marks);
    opened.state = ReviewOpening::Loaded;
    return opened;
}

bool CReviewStore::Save(const CReviewMarks& marks, std::string& error) {
    if (m_damaged) {
        error = "Файл отметок проверки повреждён и не перезаписывается: " + m_path;
        return false;
    }
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) {
        error = "Не удалось создать папку отметок проверки " + m_folder + ": " + ec.message();
        return false;
    }
    std::string why;
    if (!WriteAtomically(m_folder, m_path, SerializeReview({m_pair, marks}), why)) {
        error = "Не удалось сохранить отметки проверки в " + m_path + ": " + why;
        return false;
    }
    return true;
}

bool CReviewStore::SetAsideDamaged(std::string& error) {
    for (int n = 1; n <= kMostSetAsideNames; ++n) {
        const std::string aside =
            m_path + kDamagedSuffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(aside, ec)) {
            continue;
        }
        // link() and unlink() rather than rename(), which would replace a file
        // made meanwhile under the new name.
        if (::link(m_path.c_str(), aside.c_str()) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            error = "Не удалось отложить файл отметок " + m_path + ": " + SystemError(errno);
            return false;
        }
        ::unlink(m_path.c_str());
        m_damaged = false;
        return true;
    }
    error = "Не удалось отложить файл отметок " + m_path + ": слишком много отложенных";
    return false;
}

void CarryOver(const CReviewFile& other, CReviewMarks& marks) {
    for (const auto& [key, entry] : other.marks.GetEntries()) {
        marks.SetChecked(key, entry.checked);
        marks.SetNote(key, entry.note);
    }
}
