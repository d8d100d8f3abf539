// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/HelpPairLoading.h"

#include <exception>
#include <system_error>
#include <thread>

#include "iolib/Progress.h"
#include "loading/HelpLoading.h"

namespace {

// One file's loading: how far it got, and what stopped it.
struct CFileLoading {
    CFileLoading(const std::string& fileName, std::unique_ptr<IOLib::Help>& made)
        : name(fileName), help(made) {}

    const std::string& name;
    std::unique_ptr<IOLib::Help>& help;
    bool read = false;  // its block was had
    bool failed = false;
    std::string errorText;
    std::exception_ptr thrown;

    void Run(NullDevice nullDevice) {
        try {
            if (nullDevice == NullDevice::EmptyHelp && name == kNullDeviceName) {
                // Taken for an empty help file: nothing is read.
                read = true;
                help = std::make_unique<IOLib::Help>();
                help->root.name.Assign("");
                return;
            }
            uint32_t length = 0;
            std::unique_ptr<unsigned char[]> block = ReadWholeFile(name, length, errorText);
            read = block != nullptr;
            help = read ? LoadHelp(std::move(block), length, errorText) : nullptr;
            failed = !help;
        } catch (...) {
            failed = true;
            thrown = std::current_exception();
        }
    }
};

}  // namespace

bool LoadHelpPair(const std::string& oldName, const std::string& newName, CHelpPair& pair,
                  std::string& errorText, NullDevice nullDevice) {
    pair = CHelpPair();
    CHelpPair loaded;
    CFileLoading oldFile(oldName, loaded.oldHelp);
    CFileLoading newFile(newName, loaded.newHelp);
    IOLib::CProgress* const progress = IOLib::CurrentProgress();
    std::thread oldThread;
    try {
        oldThread = std::thread([&] {
            if (progress) {
                const IOLib::CProgressScope watched(*progress);
                oldFile.Run(nullDevice);
            } else {
                oldFile.Run(nullDevice);
            }
        });
    } catch (const std::system_error&) {
        oldFile.Run(nullDevice);  // no thread: one file after the other
    }
    newFile.Run(nullDevice);
    if (oldThread.joinable()) {
        oldThread.join();
    }
    // The first failure in the order of loading one after the other: reading
    // the old file, reading the new one, making the old Help, the new one.
    const CFileLoading* failure = nullptr;
    if (oldFile.failed && !oldFile.read) {
        failure = &oldFile;
    } else if (newFile.failed && !newFile.read) {
        failure = &newFile;
    } else if (oldFile.failed) {
        failure = &oldFile;
    } else if (newFile.failed) {
        failure = &newFile;
    }
    if (failure) {
        if (failure->thrown) {
            std::rethrow_exception(failure->thrown);
        }
        errorText = failure->errorText;
        return false;
    }
    pair = std::move(loaded);
    return true;
}
