// SPDX-License-Identifier: MIT
// In a build with AddressSanitizer: libdbus keeps a buffer of its connection attempt until the
// process ends, which LeakSanitizer reports at exit. Only that library is excused.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELTA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QUELTA_ASAN 1
#endif

#ifdef QUELTA_ASAN
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
