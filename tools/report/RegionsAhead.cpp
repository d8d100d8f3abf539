// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/RegionsAhead.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <new>

#include "compare/FieldDiff.h"

namespace {

// Topics a worker may be ahead of the writer, per worker.
constexpr std::size_t kWindowPerThread = 4;
// Diffing the writer does alone before it calls the workers in: less than a
// thread's start costs, more than the diffs of nearly every report.
constexpr double kSecondsBeforeWorkers = 0.02;
// The diffing a worker must have before it is worth starting: beside its
// start it warms a heap of its own and caches cold to the texts, and the
// writer would have made its topics meanwhile. The writer's first topics tell
// how long the rest take.
constexpr double kSecondsPerWorker = 0.02;

}  // namespace

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

CRegionsAhead::CRegionsAhead(std::vector<const CTopicDiff*> records, unsigned threads,
                             const CDiffOptions& options, bool bothGranularities)
    : m_records(std::move(records)),
      m_options(options),
      m_otherOptions(options.With(options.granularity == DiffGranularity::Word
                                      ? DiffGranularity::Character
                                      : DiffGranularity::Word)),
      m_bBoth(bothGranularities),
      m_slots(m_records.size()),
      m_window(std::max<std::size_t>(1, threads) * kWindowPerThread),
      m_threads(static_cast<unsigned>(std::min<std::size_t>(threads, m_records.size()))) {}

void CRegionsAhead::StartWorkers(unsigned workers) {
    try {
        for (unsigned t = 0; t < workers; ++t) {
            m_workers.emplace_back([this] { Work(); });
        }
    } catch (...) {
        // Fewer workers (or none) only make the writer diff more topics itself.
    }
    m_threads = 0;
}

CRegionsAhead::~CRegionsAhead() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_workReady.notify_all();
    for (std::thread& worker : m_workers) {
        worker.join();
    }
}

namespace {

// The scripts of a record's fields, unless the record has its own.
std::unique_ptr<CTopicDiff::Fields> MakeFields(const CTopicDiff& record,
                                               const CDiffOptions& options) {
    if (record.HasScripts(options.granularity)) {
        return nullptr;  // the record's own are used
    }
    auto fields = std::make_unique<CTopicDiff::Fields>();
    for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
        (*fields)[static_cast<std::size_t>(field)] =
            DiffField(CElementFields<IOLib::Topic*>::Get(record.m_element, field),
                      CElementFields<IOLib::Topic*>::Get(record.m_newElement, field), options);
    }
    return fields;
}

// A field from the fields made here, or else from the record's own.
const CEditScript* FieldOf(const CTopicDiff::Fields* made, const CTopicDiff& record, int field,
                           const CDiffOptions& options) {
    return made ? &(*made)[static_cast<std::size_t>(field)] : &record.GetScript(field, options);
}

}  // namespace

void CRegionsAhead::Make(const CTopicDiff& record, Slot& slot) const {
    try {
        slot.fields = MakeFields(record, m_options);
        if (m_bBoth) {
            slot.otherFields = MakeFields(record, m_otherOptions);
        }
    } catch (const std::bad_alloc&) {
        slot.failure = std::current_exception();
    }
}

void CRegionsAhead::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workReady.wait(lock, [this] {
            return m_stopping || m_next >= m_records.size() || m_next < m_written + m_window;
        });
        if (m_stopping || m_next >= m_records.size()) {
            return;
        }
        const std::size_t index = m_next++;
        lock.unlock();
        Slot made;
        Make(*m_records[index], made);
        lock.lock();
        made.done = true;
        m_slots[index] = std::move(made);
        m_slotDone.notify_one();  // only the writer waits for slots
    }
}

CRegionsAhead::Texts CRegionsAhead::Get(std::size_t index) {
    std::unique_lock lock(m_mutex);
    if (index >= m_next) {
        // No worker has taken it (there may be none): the writer makes it now.
        m_next = index + 1;
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        Slot made;
        Make(*m_records[index], made);
        if (m_threads > 0) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            m_writerDiffSeconds += spent.count();
            ++m_writerMade;
            if (m_writerDiffSeconds > kSecondsBeforeWorkers) {
                // As many workers as the rest keeps busy, judged by the
                // writer's topics so far.
                const double rest = m_writerDiffSeconds / static_cast<double>(m_writerMade) *
                                    static_cast<double>(m_records.size() - index - 1);
                StartWorkers(static_cast<unsigned>(
                    std::min(static_cast<double>(m_threads), rest / kSecondsPerWorker)));
            }
        }
        lock.lock();
        made.done = true;
        m_slots[index] = std::move(made);
    }
    m_slotDone.wait(lock, [&] { return m_slots[index].done; });
    const Slot& slot = m_slots[index];
    if (slot.failure) {
        std::rethrow_exception(slot.failure);
    }
    const CTopicDiff& record = *m_records[index];
    lock.unlock();
    Texts texts{FieldOf(slot.fields.get(), record, TOPIC_FIELD_TITLE, m_options),
                FieldOf(slot.fields.get(), record, TOPIC_FIELD_TEXT, m_options)};
    if (m_bBoth) {
        texts.otherTitle =
            FieldOf(slot.otherFields.get(), record, TOPIC_FIELD_TITLE, m_otherOptions);
        texts.otherText = FieldOf(slot.otherFields.get(), record, TOPIC_FIELD_TEXT, m_otherOptions);
    }
    return texts;
}

void CRegionsAhead::Release(std::size_t index) {
    {
        std::lock_guard lock(m_mutex);
        m_slots[index].fields.reset();
        m_slots[index].otherFields.reset();
        m_written = std::max(m_written, index + 1);
    }
    m_workReady.notify_one();  // one more record may be taken
}
