#if __has_feature(address_sanitizer)

// The GL driver keeps a few blocks in its globals. Unloaded, it would leave them looking like leaks of ours.
extern "C" int dlclose(void*) { return 0; }

// The message bus library that the window system opens on a desktop keeps its connection's blocks until the process
// ends, by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

#endif
