// AddressSanitizer defaults for this test program. The leak checker's tracking of dynamic
// thread-local storage can read a stale entry left by the GL driver's threads and crash
// after every test has passed (a known sanitizer runtime bug); not intercepting
// __tls_get_addr avoids it. Leak checking itself stays on.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
