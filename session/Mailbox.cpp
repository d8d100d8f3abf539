// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/Mailbox.h"

#include <utility>

CMailbox::CMailbox(PostTask post) : m_state(std::make_shared<State>()) {
    m_state->post = std::move(post);
}

bool CMailbox::Send(std::function<void()> task) const {
    const std::lock_guard<std::mutex> guard(m_state->lock);
    if (!m_state->post) {
        return false;
    }
    m_state->post([state = m_state, task = std::move(task)] {
        if (state->open) {
            task();
        }
    });
    return true;
}

void CMailbox::Close() {
    const std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->post = nullptr;
    m_state->open = false;
}
