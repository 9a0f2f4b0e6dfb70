/* What the C test programs share. CHECK counts every check, reports each failed one with its place and a
 * printf-style message, and lets the program go on; a program ends with CHECK_SUMMARY(). */
#ifndef CAPI_TEST_SUPPORT_H
#define CAPI_TEST_SUPPORT_H

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

static int failures = 0;
static int checks = 0;

#define CHECK(condition, ...)                               \
    do {                                                    \
        checks++;                                           \
        if (!(condition)) {                                 \
            failures++;                                     \
            fprintf(stderr, "%s:%d: ", __FILE__, __LINE__); \
            fprintf(stderr, __VA_ARGS__);                   \
            fputc('\n', stderr);                            \
        }                                                   \
    } while (0)

#define CHECK_SUMMARY() (printf("%d checks, %d failures\n", checks, failures), failures == 0 ? 0 : 1)

/* Makes a private home folder from the mkdtemp template `home` with a data folder in it, stored in `data`,
 * and points HOME, XDG_DATA_HOME and XDG_CONFIG_HOME there. False when the folder cannot be made. Needs
 * _POSIX_C_SOURCE 200809L before the first include. */
static inline int use_temporary_home(char* home, char* data, size_t size) {
    if (mkdtemp(home) == NULL) return 0;
    snprintf(data, size, "%s/data", home);
    mkdir(data, 0700);
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", data, 1);
    setenv("XDG_CONFIG_HOME", data, 1);
    return 1;
}

/* Writes the executable `name` into the emulation library's Engines folder under the data folder `data`,
 * making the folders it needs, and stores its path in `program`. False when it cannot be written. */
static inline int install_engine(const char* data, const char* name, const char* contents, char* program, size_t size) {
    snprintf(program, size, "%s/Zentaris", data);
    mkdir(program, 0700);
    snprintf(program, size, "%s/Zentaris/Engines", data);
    mkdir(program, 0700);
    snprintf(program, size, "%s/Zentaris/Engines/%s", data, name);
    FILE* file = fopen(program, "w");
    CHECK(file != NULL, "cannot write %s", program);
    if (file == NULL) return 0;
    fputs(contents, file);
    fclose(file);
    chmod(program, 0700);
    return 1;
}

#endif
