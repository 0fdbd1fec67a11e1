#pragma once
// Shared reading steps of the clipboard and drag payloads.

#include <cstdint>

class CQVBlockArchive;

// Enters the block; a blob without it at this place is not a payload of
// ours, and raises the archive's read error so that the load is refused whole.
void EnterPayloadBlock(CQVBlockArchive& archive, uint8_t tag);
