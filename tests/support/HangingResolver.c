/* Preloaded into the game by the offline-exit test: every host name lookup blocks, as it does in
 * a resolver with no network, after touching the file named by TW_HANG_MARKER so the test knows
 * a lookup has begun. Numeric addresses and "localhost" still resolve at once. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*LookupFn)(const char*, const char*, const struct addrinfo*, struct addrinfo**);

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    LookupFn real;
    void* symbol = dlsym(RTLD_NEXT, "getaddrinfo");
    memcpy(&real, &symbol, sizeof real);
    if (node == NULL || strcmp(node, "localhost") == 0) return real(node, service, hints, res);
    struct addrinfo numeric = {0};
    if (hints != NULL) numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    if (real(node, service, &numeric, res) == 0) return 0;
    const char* marker = getenv("TW_HANG_MARKER");
    if (marker != NULL) {
        int fd = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd >= 0) close(fd);
    }
    for (;;) sleep(60);
}
