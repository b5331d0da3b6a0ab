// Linked into every executable of a sanitized build: the sanitizer runtime's defaults, which
// ASAN_OPTIONS still overrides.
//
// intercept_tls_get_addr=0: the runtime notes each dynamic TLS block (of a library loaded
// later, such as the GL driver's) and guesses its size from the 16 bytes in front of it when it
// starts 16 bytes into a page. This glibc takes the blocks from malloc, so those bytes are the
// allocator's chunk header: whenever the heap happens to put a block there, the leak check at
// exit scans a range made up from them and dies ("Tracer caught signal 11"). Otherwise the guess
// fails and the note holds no size, so leaving it out loses nothing: the blocks are reached
// through each thread's DTV from its static TLS, and are the dynamic linker's allocations,
// which the leak check scans as reachable anyway.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
