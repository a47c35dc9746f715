// The allocator's settings, read by jemalloc as the program starts. One arena: nearly every
// allocation is on the main thread. Freed pages go back to the system within about a second,
// so a quiet screen does not keep what a busy one used.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "narenas:1,dirty_decay_ms:1000,muzzy_decay_ms:0";
}
