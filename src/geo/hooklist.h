#pragma once
// Hooks between subsystems are declared from one list per hooks struct, so that the wiring check
// enumerates exactly what is declared: a hook added to the list is checked without a second edit.
//
//   #define KELM_WEATHER_LINKS(X)   (one X per line, each line ending in a backslash)
//       X(connected, bool(), "")
//       X(download, void(), "the planned feature that will set it")
//   struct WeatherLinks { KELM_WEATHER_LINKS(KELM_HOOK_MEMBER) };
//   KELM_HOOK_VISITORS(WeatherLinks, KELM_WEATHER_LINKS)
//
// forEachHook(hooks, visit) then calls visit(name, hook, planned) for each, in declaration order;
// `planned` is empty for hooks of built features, which the wiring must set.
// (Kept at the bottom layer: every subsystem declares hooks, and geo is the one all may include.)
#include <functional>

#define KELM_HOOK_MEMBER(name, signature, planned) std::function<signature> name;
#define KELM_HOOK_VISIT(name, signature, planned) visit(#name, hooks.name, planned);
#define KELM_HOOK_VISITORS(Type, LIST)                                                                                 \
    template <class Visit>                                                                                             \
    void forEachHook(Type& hooks, Visit&& visit)                                                                       \
    {                                                                                                                  \
        LIST(KELM_HOOK_VISIT)                                                                                          \
    }                                                                                                                  \
    template <class Visit>                                                                                             \
    void forEachHook(const Type& hooks, Visit&& visit)                                                                 \
    {                                                                                                                  \
        LIST(KELM_HOOK_VISIT)                                                                                          \
    }
