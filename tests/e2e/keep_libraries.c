/* keep_libraries.c -- in sanitizer builds, preloaded into the program the e2e tests start and
 * linked into every test program: dlclose does nothing.
 *
 * At the end SDL unloads the GL library, and with it Mesa's driver and LLVM. LeakSanitizer
 * looks for leaks only after that, when those libraries' own variables are unmapped: what
 * they still pointed at is then reported as leaked, from "<unknown module>". Kept loaded,
 * their variables are scanned as in any running program. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
