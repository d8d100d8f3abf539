// SPDX-License-Identifier: GPL-3.0-or-later
// The merged texts made on workers ahead of the writer: the same texts as each
// record's own, in the writer's order, a failing diff reaching the writer at
// its record, and workers that stop when the writer gives up early. The diffs
// are slowed down so that the workers always start.
#include "tools/report/RegionsAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/HelpTree.h"
#include "textdiff/CharDiff.h"
#include "xdiff/xdiff.h"

namespace {

constexpr int kTopics = 60;
constexpr unsigned kThreads = 4;

std::string RandomText(std::mt19937& random, std::size_t length) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
        text += static_cast<char>('a' + random() % 4);
    }
    return text;
}

std::string Flat(const CEditScript& script) {
    std::string flat;
    for (const CEditRun& run : script.Runs()) {
        flat += std::to_string(static_cast<int>(run.kind)) + ":" + std::to_string(run.oldStart) +
                ":" + std::to_string(run.newStart) + ":" + std::string(script.Text(run)) + "|";
    }
    return flat;
}

const CDiffOptions kCharacters;

// The engine's memory, given slowly to the writer, so that the workers always
// start (however fast the diffs are), and, when told, refused to the workers.
std::thread::id g_writer;
std::atomic<bool> g_refuseWorkers{false};

bool Allowed() {
    if (std::this_thread::get_id() == g_writer) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        return true;
    }
    return !g_refuseWorkers;
}
void* SlowMalloc(void*, std::size_t size) {
    return Allowed() ? std::malloc(size) : nullptr;
}
void SlowFree(void*, void* ptr) {
    std::free(ptr);
}
void* SlowRealloc(void*, void* ptr, std::size_t size) {
    return Allowed() ? std::realloc(ptr, size) : nullptr;
}

// Pairs of topics whose texts were rewritten, so that each diff takes a while.
class RegionsAheadTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const memallocator_t slow = {nullptr, SlowMalloc, SlowFree, SlowRealloc};
        g_writer = std::this_thread::get_id();
        g_refuseWorkers = false;
        xdl_set_allocator(&slow);
        std::mt19937 random(11);
        TestTrees::Node oldRoot{"R", {}, {}};
        TestTrees::Node newRoot{"R", {}, {}};
        for (int i = 0; i < kTopics; ++i) {
            const std::string key = "t" + std::to_string(i);
            oldRoot.topics.emplace_back(key + " old", RandomText(random, 2000));
            newRoot.topics.emplace_back(key + " new", RandomText(random, 2000));
        }
        m_old = TestTrees::BuildHelp(oldRoot);
        m_new = TestTrees::BuildHelp(newRoot);
        for (uint32_t i = 0; i < kTopics; ++i) {
            m_records.emplace_back(m_old->root.topics.GetAt(i), m_new->root.topics.GetAt(i));
        }
    }

    void TearDown() override { InstallDiffAllocator(); }

    std::vector<const CTopicDiff*> Records() const {
        std::vector<const CTopicDiff*> records;
        for (const CTopicDiff& record : m_records) {
            records.push_back(&record);
        }
        return records;
    }

    std::unique_ptr<IOLib::Help> m_old;
    std::unique_ptr<IOLib::Help> m_new;
    std::vector<CTopicDiff> m_records;
};

TEST_F(RegionsAheadTest, GivesEachRecordsOwnTextsInOrder) {
    // Every third record has its texts already; they are used as they are.
    for (int i = 0; i < kTopics; i += 3) {
        m_records[i].GetScript(TOPIC_FIELD_TITLE, {});
    }
    std::vector<CTopicDiff> fresh;
    for (const CTopicDiff& record : m_records) {
        fresh.emplace_back(record.GetElement(), record.GetNewElement());
    }
    for (unsigned threads : {0u, 1u, kThreads}) {
        CRegionsAhead ahead(Records(), threads, kCharacters);
        for (int i = 0; i < kTopics; ++i) {
            const CRegionsAhead::Texts texts = ahead.Get(i);
            EXPECT_EQ(Flat(*texts.title), Flat(fresh[i].GetScript(TOPIC_FIELD_TITLE, {}))) << i;
            EXPECT_EQ(Flat(*texts.text), Flat(fresh[i].GetScript(TOPIC_FIELD_TEXT, {}))) << i;
            ahead.Release(i);
        }
    }
}

TEST_F(RegionsAheadTest, AFailingDiffOnAWorkerReachesTheWriterAtItsRecord) {
    g_refuseWorkers = true;
    int failed = 0;
    {
        CRegionsAhead ahead(Records(), kThreads, kCharacters);
        for (int i = 0; i < kTopics; ++i) {
            try {
                const CRegionsAhead::Texts texts = ahead.Get(i);
                CTopicDiff fresh(m_records[i].GetElement(), m_records[i].GetNewElement());
                EXPECT_EQ(Flat(*texts.text), Flat(fresh.GetScript(TOPIC_FIELD_TEXT, {}))) << i;
            } catch (const std::bad_alloc&) {
                ++failed;
            }
            ahead.Release(i);
        }
    }
    EXPECT_GT(failed, 0);        // the workers ran
    EXPECT_LT(failed, kTopics);  // and the writer diffed first
}

TEST_F(RegionsAheadTest, WorkersStopWhenTheWriterEndsEarly) {
    for (int stopAt : {0, 1, 10, kTopics - 1}) {
        CRegionsAhead ahead(Records(), kThreads, kCharacters);
        for (int i = 0; i < stopAt; ++i) {
            ahead.Get(i);
            ahead.Release(i);
        }
    }  // destroyed with the workers waiting or diffing
}

}  // namespace
