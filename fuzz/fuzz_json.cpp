// Any bytes, as a file or a reply would arrive, through the one JSON reader: it must end quickly
// without a fault, agree with itself across its value types and with nlohmann's own parser, and
// let through only values that it writes back and reads again unchanged.
#include "engine/JsonFile.h"
#include "engine/JsonVariant.h"

#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    nlohmann::json plain;
    nlohmann::ordered_json ordered;
    QJsonDocument qt;
    const bool ok = JsonFile::parse(text, plain);
    if (JsonFile::parse(text, ordered) != ok) std::abort();
    (void)JsonFile::parse(text, qt);
    if (!ok) return 0;
    // The fast reader builds what nlohmann builds (dump tells doubles from integers).
    const nlohmann::json reference = nlohmann::json::parse(data, data + size, nullptr, false);
    if (reference.is_discarded() || reference.dump() != plain.dump()) std::abort();
    if (!JsonFile::nesting_within(plain) || !JsonFile::nesting_within(ordered)) std::abort();
    for (const QByteArray& written : {JsonFile::dump_compact(plain), JsonFile::dump_tabs(plain)}) {
        nlohmann::json again;
        if (!JsonFile::parse(written, again) || again != plain) std::abort();
    }
    (void)JsonVariant::from_variant(JsonVariant::to_variant(ordered));
    return 0;
}
