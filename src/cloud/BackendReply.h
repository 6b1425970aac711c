#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

// A caller's own continuation of one backend operation, besides the operation's global signal:
// every listener hears every signal, so a screen that wants only the answer to its own request
// passes one of these. It runs at most as long as its owner lives; without an owner it never runs.
template <class... Args>
class BackendReply {
public:
    BackendReply() = default;
    BackendReply(QObject* owner, std::function<void(Args...)> done) : _owner(owner), _done(std::move(done)) {}

    void operator()(Args... args) const {
        if (_owner && _done) _done(args...);
    }

private:
    QPointer<QObject> _owner;
    std::function<void(Args...)> _done;
};
