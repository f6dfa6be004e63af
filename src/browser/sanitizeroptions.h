// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Included once by each program that runs the browser engine (the application and the
// window tests). In sanitizer builds: the engine's own code has sized-delete mismatches,
// and the display and font libraries keep allocations until exit; neither is ours to fix.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
#endif
