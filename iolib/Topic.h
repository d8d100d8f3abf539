#pragma once

#include <cstdint>

#include "iolib/String.h"

namespace IOLib {

class HelpFolder;

class Topic : public Serializable {
public:
    // number (4) + empty title (1) + empty text (1)
    static constexpr uint32_t kMinRecordSize = 6;

    Topic() = default;
    ~Topic() override;

    std::unique_ptr<SerializedData> Serialize() const override;
    unsigned Deserialize(const void* input, unsigned length) override;

    uint32_t number = 0;
    String title;
    String text;
    HelpFolder* parent = nullptr;  // not owned
};

}  // namespace IOLib
