#pragma once
#include "support/AppFixture.h"

#include "cloud/BackendReply.h"

#include <optional>
#include <tuple>
#include <type_traits>

// Starts a backend operation with a reply owned by owner and waits for that reply.
template <class... A, class Start>
std::tuple<std::decay_t<A>...> wait_for_reply(QObject* owner, const std::function<bool(const std::function<bool()>&)>& wait,
                                              Start start) {
    std::optional<std::tuple<std::decay_t<A>...>> out;
    start(BackendReply<A...>(owner, [&out](A... args) { out.emplace(args...); }));
    EXPECT_TRUE(wait([&] { return out.has_value(); }));
    return out.value_or(std::tuple<std::decay_t<A>...>{});
}
