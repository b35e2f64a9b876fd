// Bullet's memory: small blocks are kept in free lists by size and reused, so a step that
// forms new contact pairs (Bullet allocates per pair) takes no memory from the system once
// the game has warmed up. Installed before main; Bullet is used on the main thread only.
#pragma once

namespace engine {

struct BulletMemory {
    // How many times Bullet's allocator had to ask the system for memory; a steady step
    // leaves this unchanged.
    static long SystemAllocations();
};

}  // namespace engine
