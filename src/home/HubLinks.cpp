/*
 * Keeps one shared set of hooks, empty until each is assigned.
 */
#include "home/HubLinks.h"

namespace HubLinks {
Links& links() {
    static Links held;
    return held;
}

void reset() { links() = Links{}; }
}  // namespace HubLinks
