#pragma once
// The picture blips of a drawing group's blip store. The presentation's
// pictures are linked to their files, never embedded, so no blip is ever
// kept and the drawing group carries no blip store.

#include <cstdint>

class EscherGraphicProvider {
public:
    // The blip store's bytes in the drawing group: none without a blip.
    uint32_t BlipStoreSize() const { return 0; }

protected:
    ~EscherGraphicProvider() = default;
};
