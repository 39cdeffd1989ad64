#pragma once

#include <fstream>
#include <unistd.h>

// Resident memory of this process, from the kernel's own count.
inline double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Whether resident memory says anything about our own allocations: AddressSanitizer keeps freed
// memory back on purpose, and its leak check covers that build instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kResidentMemoryIsOurs = false;
#else
inline constexpr bool kResidentMemoryIsOurs = true;
#endif
