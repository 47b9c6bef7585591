// Resident memory of a process, as /proc/<pid>/status reports it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

// VmRSS in kB from a status file ("/proc/self/status", "/proc/123/status"); -1 if unreadable.
inline long residentKb(const char* statusPath) {
    std::FILE* f = std::fopen(statusPath, "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}
