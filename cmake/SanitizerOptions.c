/* Default options of the sanitizer runtimes for every program of the sanitizer build, so a
 * test run by hand behaves as one run by CTest. Options given in ASAN_OPTIONS or
 * UBSAN_OPTIONS still win. */

const char* __asan_default_options(void);
const char* __ubsan_default_options(void);

const char* __asan_default_options(void)
{
    /* Leaks are reported too: a whole test run under this build leaves no report of Qt's
     * own allocations to bury a real one. Freed memory stays with the process instead of
     * going back to the system every few seconds: a program of this build lives for a
     * test group, and giving pages back and faulting them in again (thousands of madvise
     * calls, each flushing the address translations of every processor) cost more than
     * the test's own work when several tests run at once. What is checked is the same. */
    return "detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1:"
           "allocator_release_to_os_interval_ms=-1";
}

const char* __ubsan_default_options(void)
{
    return "print_stacktrace=1:halt_on_error=1";
}
