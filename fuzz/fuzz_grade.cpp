// Any bytes as a typed answer, graded against a spec of every type, and (when the text holds a
// line feed) the first line read as an answer spec of its own: the normalisation, the reader and
// every comparison must end, quickly, without a fault.
#include "lessons/answers/AnswerExpression.h"
#include "lessons/answers/GlobalMathValidator.h"

#include <QCoreApplication>
#include <QString>
#include <nlohmann/json.hpp>
#include <cstddef>
#include <cstdint>

using json = nlohmann::json;

namespace {
const json& specs() {
    static const json all = json::parse(R"j([
        {"type":"number","value":0.75,"accepted":["0,75"]},
        {"type":"number","value":"6.02*10^23"},
        {"type":"fraction","value":"3/4","require_reduced":true},
        {"type":"fraction","value":-0.75},
        {"type":"expression","value":"sqrt(x)*ln(x)+x^2"},
        {"type":"set","value":[1,"1/2",-3]},
        {"type":"interval","value":"]-inf;2]"},
        {"type":"point","value":[1,2]},
        {"type":"vector","value":[]},
        {"type":"boolean","value":true},
        {"type":"other","accepted":[3,"x",true]}
    ])j");
    return all;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const json& spec : specs()) (void)GlobalMathValidator::grade(spec, text);
    (void)GlobalMathValidator::clean(text);
    const AnswerExpression e = AnswerExpression::parse(text, true);
    for (double x : GlobalMathValidator::SAMPLES) (void)e.evaluate(x);

    const qsizetype line = text.indexOf(u'\n');
    if (line > 0) {
        const QByteArray head = text.first(line).toUtf8();
        const json spec = json::parse(head.constData(), head.constData() + head.size(), nullptr, false);
        if (!spec.is_discarded()) (void)GlobalMathValidator::grade(spec, text.sliced(line + 1));
    }
    return 0;
}
