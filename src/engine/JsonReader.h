#pragma once
#include <nlohmann/json_fwd.hpp>

// A reader of JSON text into nlohmann::json that takes and refuses exactly what nlohmann's own
// parser does (without comments), and builds the same value, at a few times its speed: strings
// are scanned a run at a time and made once. JsonFile::parse uses it; callers go through there,
// which also caps the size and depth first.
namespace JsonReader {

// False, with out discarded, on anything nlohmann would refuse.
bool parse(const char* begin, const char* end, nlohmann::json& out);

}  // namespace JsonReader
