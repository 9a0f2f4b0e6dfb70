/*
 * The C interface of the Tolvane core library.
 *
 * Texts are NUL-terminated UTF-8. A null pointer or a text that is not valid UTF-8 counts as absent and takes
 * the function's default, or makes it return its failure value. Every text a function returns belongs to the
 * caller, who hands it back to tolvane_string_free exactly once. Failures are reported as null, false, 0 or
 * -1; nothing unwinds across this interface. Every function may be called from any thread.
 */
#ifndef TOLVANE_CORE_H
#define TOLVANE_CORE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define TOLVANE_API __attribute__((visibility("default")))
#else
#define TOLVANE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Library version and memory. */

/* The library's version, "8.0.0". */
TOLVANE_API char *tolvane_core_version(void);

/* Releases a text returned by this library; null is ignored. */
TOLVANE_API void tolvane_string_free(char *text);

#ifdef __cplusplus
}
#endif

#endif /* TOLVANE_CORE_H */
