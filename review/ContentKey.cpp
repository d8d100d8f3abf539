// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ContentKey.h"

#include <xxhash.h>

#include <memory>
#include <new>

namespace {

constexpr std::size_t kHexDigits = 32;
constexpr int kBitsPerDigit = 4;
constexpr std::size_t kDigitsPerHalf = 16;
constexpr char kDigits[] = "0123456789abcdef";

struct CStateFree {
    void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

class CHasher {
public:
    CHasher() : m_state(XXH3_createState()) {
        if (!m_state || XXH3_128bits_reset(m_state.get()) != XXH_OK) {
            throw std::bad_alloc();
        }
    }

    void Number(std::uint32_t value) { XXH3_128bits_update(m_state.get(), &value, sizeof value); }

    // The length first, so that no two lists of texts hash alike by their joins.
    void Text(std::string_view text) {
        Number(static_cast<std::uint32_t>(text.size()));
        XXH3_128bits_update(m_state.get(), text.data(), text.size());
    }

    void Folder(const IOLib::HelpFolder& folder) {
        Number(folder.number);
        Text(folder.name.View());
        Number(folder.subfolders.count);
        for (std::uint32_t i = 0; i < folder.subfolders.count; ++i) {
            Folder(*folder.subfolders.GetAt(i));  // as deep as the reader lets folders nest
        }
        Number(folder.topics.count);
        for (std::uint32_t i = 0; i < folder.topics.count; ++i) {
            const IOLib::Topic& topic = *folder.topics.GetAt(i);
            Number(topic.number);
            Text(topic.title.View());
            Text(topic.text.View());
        }
    }

    CContentKey Key() const {
        const XXH128_hash_t hash = XXH3_128bits_digest(m_state.get());
        return {hash.high64, hash.low64};
    }

private:
    std::unique_ptr<XXH3_state_t, CStateFree> m_state;
};

void AppendHex(std::string& out, std::uint64_t value) {
    for (int shift = kBitsPerDigit * (kDigitsPerHalf - 1); shift >= 0; shift -= kBitsPerDigit) {
        out += kDigits[(value >> shift) & 0xF];
    }
}

bool ParseHalf(std::string_view hex, std::uint64_t& value) {
    value = 0;
    for (const char c : hex) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return false;
        }
        value = (value << kBitsPerDigit) | static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

std::string CContentKey::ToHex() const {
    std::string hex;
    hex.reserve(kHexDigits);
    AppendHex(hex, high);
    AppendHex(hex, low);
    return hex;
}

bool CContentKey::FromHex(std::string_view hex, CContentKey& key) {
    return hex.size() == kHexDigits && ParseHalf(hex.substr(0, kDigitsPerHalf), key.high) &&
           ParseHalf(hex.substr(kDigitsPerHalf), key.low);
}

CContentKey ContentKeyOf(const IOLib::Help& help) {
    CHasher hasher;
    hasher.Number(help.number);
    hasher.Folder(help.root);
    return hasher.Key();
}
