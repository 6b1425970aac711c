#pragma once
#include <QString>
#include <nlohmann/json.hpp>

// The outcome of one REST request of `Backend`.
struct RestResult {
    bool ok = false;      // a complete reply with status 200-299
    int code = 0;         // HTTP status; 0 when no request was made or no reply came
    nlohmann::json data;  // the parsed body; null for an empty or unparsable one
    QString error;        // empty on success, else the error kind
};
