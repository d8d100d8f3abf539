// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace TestSupport {

// A fresh temporary directory, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of `name` inside the directory (the file is not made).
    std::string File(std::string_view name) const;
    // Writes `bytes` to the file `name` inside the directory and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

// The whole contents of a file; throws std::runtime_error when it cannot be read.
std::string ReadFileBytes(const std::string& path);

}  // namespace TestSupport
