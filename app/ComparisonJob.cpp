#include "app/ComparisonJob.h"

#include <exception>
#include <new>

#include "iolib/Progress.h"
#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"

std::unique_ptr<CHelpComparison> RunComparisonJob(const std::string& oldName,
                                                  const std::string& newName,
                                                  IOLib::CProgress& progress, std::string& failure,
                                                  const HelpComparer& compare) {
    const IOLib::CProgressScope watched(progress);
    try {
        auto comparison = std::make_unique<CHelpComparison>();
        {
            // Both files are read before either is parsed. Each Help takes its
            // block over and reads its texts in place, so nothing is copied.
            uint32_t oldLength = 0;
            uint32_t newLength = 0;
            std::unique_ptr<unsigned char[]> oldBlock = ReadWholeFile(oldName, oldLength, failure);
            if (!oldBlock) {
                return nullptr;
            }
            std::unique_ptr<unsigned char[]> newBlock = ReadWholeFile(newName, newLength, failure);
            if (!newBlock) {
                return nullptr;
            }
            comparison->oldHelp = LoadHelp(std::move(oldBlock), oldLength, failure);
            if (!comparison->oldHelp) {
                return nullptr;
            }
            comparison->newHelp = LoadHelp(std::move(newBlock), newLength, failure);
            if (!comparison->newHelp) {
                return nullptr;
            }
        }
        comparison->differs =
            compare(comparison->oldHelp.get(), comparison->newHelp.get(), comparison->rootDiff);
        return comparison;
    } catch (const char* text) {
        failure = text;
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemoryMessage;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return nullptr;
}
