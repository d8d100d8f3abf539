// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/WorkerThread.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>

namespace {

void* RunBody(void* body) {
    (*static_cast<std::function<void()>*>(body))();
    return nullptr;
}

// The detached threads still running. Never freed, so that a thread that
// ends while the program exits finds it still there.
struct DetachedThreads {
    std::mutex lock;
    std::condition_variable ended;
    std::size_t running = 0;
};

DetachedThreads& Detached() {
    static DetachedThreads* const threads = new DetachedThreads;
    return *threads;
}

// A detached thread owns its body and frees it, with all it holds, before it
// counts as ended.
void* RunOwnedBody(void* body) {
    {
        const std::unique_ptr<std::function<void()>> owned(
            static_cast<std::function<void()>*>(body));
        (*owned)();
    }
    DetachedThreads& threads = Detached();
    {
        const std::lock_guard<std::mutex> guard(threads.lock);
        --threads.running;
    }
    threads.ended.notify_all();
    return nullptr;
}

// Owns the attributes until the thread is made.
class ThreadAttributes {
public:
    ThreadAttributes() {
        if (const int error = pthread_attr_init(&m_attributes)) {
            throw std::system_error(error, std::generic_category(), "pthread_attr_init");
        }
    }
    ~ThreadAttributes() { pthread_attr_destroy(&m_attributes); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;

    pthread_attr_t* Get() { return &m_attributes; }

private:
    pthread_attr_t m_attributes;
};

}  // namespace

namespace {

pthread_t StartThread(void* (*run)(void*), void* body, std::size_t stackSize) {
    ThreadAttributes attributes;
    if (const int error = pthread_attr_setstacksize(attributes.Get(), stackSize)) {
        throw std::system_error(error, std::generic_category(), "pthread_attr_setstacksize");
    }
    pthread_t thread;
    if (const int error = pthread_create(&thread, attributes.Get(), run, body)) {
        throw std::system_error(error, std::generic_category(), "pthread_create");
    }
    return thread;
}

}  // namespace

void StartDetachedThread(std::function<void()> body, std::size_t stackSize) {
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    DetachedThreads& threads = Detached();
    {
        const std::lock_guard<std::mutex> guard(threads.lock);
        ++threads.running;
    }
    try {
        const pthread_t thread = StartThread(RunOwnedBody, owned.get(), stackSize);
        owned.release();  // the thread's now
        pthread_detach(thread);
    } catch (...) {
        const std::lock_guard<std::mutex> guard(threads.lock);
        --threads.running;
        throw;
    }
}

bool WaitForDetachedThreads(std::chrono::milliseconds limit) {
    DetachedThreads& threads = Detached();
    std::unique_lock<std::mutex> guard(threads.lock);
    return threads.ended.wait_for(guard, limit, [&threads] { return threads.running == 0; });
}

CStackThread::CStackThread(std::function<void()> body, std::size_t stackSize)
    : m_body(std::make_unique<std::function<void()>>(std::move(body))),
      m_thread(StartThread(RunBody, m_body.get(), stackSize)) {}

CStackThread::~CStackThread() {
    Join();
}

void CStackThread::Join() {
    if (!m_joined) {
        pthread_join(m_thread, nullptr);
        m_joined = true;
    }
}
