/* Default options of the sanitizer runtimes for every program of the sanitizer build, so a
 * test run by hand behaves as one run by CTest. Options given in ASAN_OPTIONS or
 * UBSAN_OPTIONS still win. */

const char* __asan_default_options(void);
const char* __ubsan_default_options(void);

const char* __asan_default_options(void)
{
    /* Leak reports stay off: Qt's plugins and global caches are never freed, which would
     * bury a real report in noise. */
    return "detect_leaks=0:strict_init_order=1:detect_stack_use_after_return=1";
}

const char* __ubsan_default_options(void)
{
    return "print_stacktrace=1:halt_on_error=1";
}
