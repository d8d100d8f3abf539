#pragma once

#include <cstdint>

#include "iolib/HelpFolder.h"

namespace IOLib {

// A whole help file: signature, number, root folder, and nothing after it.
class Help : public Serializable {
public:
    static constexpr uint32_t kSignature = 0x485A4803;  // bytes 03 48 5A 48

    Help() = default;
    ~Help() override;

    std::unique_ptr<SerializedData> Serialize() const override;
    unsigned Deserialize(const void* input, unsigned length) override;

    uint32_t number = 0;
    HelpFolder root;
};

}  // namespace IOLib
