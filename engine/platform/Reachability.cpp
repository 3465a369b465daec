/*
 * Answers whether the network can be reached, from the browser's online flag or the system's
 * interface list. It sends nothing, so an interface that is up counts even if no host answers.
 */
#include "engine/platform/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include "engine/core/Engine.h"

namespace rc {

bool Reachability::Reachable(const Engine& engine) {
    const Reachability* service = engine.Service<Reachability>();
    return !service || service->Reachable();
}

#ifdef __EMSCRIPTEN__
// A page knows only whether the browser is online.
NetworkReachability SystemReachability::Current() const {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#else
NetworkReachability SystemReachability::Current() const {
    ifaddrs* list = nullptr;
    // Without a list the answer is not reachable.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An entry may come without an address, so that is tested before sa_family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    // The loop ends early by its condition, not by a return, so the list is always freed here.
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}
#endif

} // namespace rc
