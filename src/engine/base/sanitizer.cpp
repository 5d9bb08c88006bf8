#if __has_feature(address_sanitizer)

// The GL driver keeps a few blocks in its globals. Unloaded, it would leave them looking like leaks of ours.
extern "C" int dlclose(void*) { return 0; }

#endif
