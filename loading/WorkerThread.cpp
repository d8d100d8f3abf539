#include "loading/WorkerThread.h"

#include <cerrno>
#include <system_error>

namespace {

void* RunBody(void* body) {
    (*static_cast<std::function<void()>*>(body))();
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

CStackThread::CStackThread(std::function<void()> body, std::size_t stackSize)
    : m_body(std::make_unique<std::function<void()>>(std::move(body))) {
    ThreadAttributes attributes;
    if (const int error = pthread_attr_setstacksize(attributes.Get(), stackSize)) {
        throw std::system_error(error, std::generic_category(), "pthread_attr_setstacksize");
    }
    if (const int error = pthread_create(&m_thread, attributes.Get(), RunBody, m_body.get())) {
        throw std::system_error(error, std::generic_category(), "pthread_create");
    }
}

CStackThread::~CStackThread() {
    Join();
}

void CStackThread::Join() {
    if (!m_joined) {
        pthread_join(m_thread, nullptr);
        m_joined = true;
    }
}
