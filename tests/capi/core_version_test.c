/* The version text and the free function, called from C as any user of the library would. */
#include <stdio.h>
#include <string.h>

#include "core/capi/tolvane.h"

int main(void) {
    int failures = 0;

    char* first = tolvane_core_version();
    char* second = tolvane_core_version();
    if (first == NULL || strcmp(first, "8.0.0") != 0) {
        fprintf(stderr, "tolvane_core_version gave %s\n", first ? first : "(null)");
        failures++;
    }
    if (first == second) {
        fprintf(stderr, "tolvane_core_version must hand out a fresh copy on every call\n");
        failures++;
    }
    tolvane_string_free(first);
    tolvane_string_free(second);
    tolvane_string_free(NULL);

    if (failures == 0) puts("core version: 1 passed, 0 failed");
    return failures == 0 ? 0 : 1;
}
